// An asset folder the player points the game at (--assets, or the folders a
// replay names) holding a file that asks for too much: the game starts, shows
// its screens without that file, and one line says which file and why.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Driver.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/LevelFiles.h"

namespace {

TEST(AssetFolder, AnImageOfTwentyThousandPixelsASideIsNotDecoded) {
    test::LevelFiles files;
    const std::vector<uint8_t> png = test::PngOfSize(20000, 20000);
    files.write("img/Gold.png", std::string(png.begin(), png.end()));
    test::DriverOptions o;
    o.extraAssetRoots.push_back(files.root());
    testing::internal::CaptureStderr();
    test::Driver driver(o);
    driver.run(0.5f);
    driver.render();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(driver.started());
    EXPECT_NE(driver.find("Top/BtnGold"), nullptr) << "the home screen is up";
    EXPECT_NE(said.find("the image img/Gold.png is not loaded: it is 20000 x 20000 pixels"),
              std::string::npos)
        << said;
}

}  // namespace
