// Images whose header asks for more pixels than the game decodes are refused
// before any decoding, whatever their format; every shipped image passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/ImageLimits.h"
#include "platform/render/Texture.h"
#include "tests/support/ImageFiles.h"

namespace {

// Feeds headers with chosen sizes to imageSizeAllowed(), then the shipped files, and last an
// oversized PNG to the texture loader. The table pairs each header with a piece of the refusal it
// must give, or null when the image is to pass. The other two tests look at the effects: shipped
// images stay within the limits, and a refused one yields no texture and one exact line on stderr.
struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* refusal;  // null when the image is decoded
};

TEST(ImageLimits, HeadersThatAskForTooMuchAreRefused) {
    const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 0};
    std::vector<uint8_t> pixelsFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
    // Both limits are inclusive and tested one step over: 8193 x 1 breaks only the side limit of
    // 8192, and 4097 x 4097 = 16,785,409 only the total of 16,777,216, which 4096 x 4096 meets
    // exactly. A BMP height below zero is reported without its sign.
    const Case cases[] = {
        {"Png20000Square", test::PngOfSize(20000, 20000), "it is 20000 x 20000 pixels"},
        {"PngTooWide", test::PngOfSize(8193, 1), "it is 8193 x 1 pixels"},
        {"PngTooManyPixels", test::PngOfSize(4097, 4097), "it is 4097 x 4097 pixels"},
        {"PngWithoutSize", test::PngOfSize(0, 10), "it names no size"},
        {"PngAtTheBound", test::PngOfSize(4096, 4096), nullptr},
        {"JpegHuge", test::JpegOfSize(65535, 65535), "it is 65535 x 65535 pixels"},
        {"JpegSmall", test::JpegOfSize(640, 480), nullptr},
        {"JpegPixelsBeforeItsSize", pixelsFirst, "a JPEG file without a frame header"},
        {"GifHuge", test::GifOfSize(65535, 65535), "it is 65535 x 65535 pixels"},
        {"GifSmall", test::GifOfSize(16, 16), nullptr},
        {"BmpHugeTopDown", test::BmpOfSize(30000, -30000), "it is 30000 x 30000 pixels"},
        {"BmpSmall", test::BmpOfSize(16, 16), nullptr},
        {"TargaHasNoHeaderToTrust", tga, "not a PNG, JPEG, GIF or BMP file"},
        {"Nothing", {}, "not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(pf::imageSizeAllowed(c.bytes.data(), c.bytes.size(), why), c.refusal == nullptr) << why;
        if (c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        }
    }
}

TEST(ImageLimits, EveryShippedImagePasses) {
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(BF_ASSET_DIR)) {
        if (e.path().extension() != ".png") continue;
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        std::string why;
        EXPECT_TRUE(pf::imageSizeAllowed(bytes.data(), bytes.size(), why)) << e.path() << ": " << why;
        ++seen;
    }
    // A folder without PNG files would otherwise pass with nothing checked.
    EXPECT_GT(seen, 0);
}

TEST(ImageLimits, TheTextureIsNotMadeAndOneLineSaysWhy) {
    auto small = pf::Texture::createFromEncoded(test::PngOfSize(16, 1), "small.png");
    ASSERT_NE(small, nullptr) << "the test's PNG is a real one";
    EXPECT_EQ(small->getPixelsWide(), 16);
    // Capture starts after the small image, so the text compared below comes from the refused one
    // alone; the exact match also rules out a second line.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pf::Texture::createFromEncoded(test::PngOfSize(20000, 20000), "img/Gold.png"), nullptr);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "brickfield: the image img/Gold.png is not loaded: it is 20000 x 20000 pixels; the game decodes "
        "images of up to 8192 pixels a side and 16777216 pixels in all.\n");
}

}  // namespace
