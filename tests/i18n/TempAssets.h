#pragma once
// A throw-away asset root for one test: files written into it are found by
// relative name through pf::FileUtils, as the game finds its tables.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/FileUtils.h"

class TempAssets {
public:
    TempAssets() {
        std::string pattern = ::testing::TempDir() + "bf_i18n_XXXXXX";
        char* made = ::mkdtemp(&pattern[0]);
        EXPECT_NE(made, nullptr) << "could not make a temporary folder from " << pattern;
        dir_ = made ? made : ::testing::TempDir();
        pf::FileUtils::getInstance().reset();
        pf::FileUtils::getInstance().addAssetRoot(dir_);
    }
    ~TempAssets() {
        pf::FileUtils::getInstance().reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& dir() const { return dir_; }

    /// Writes bytes to name under the root, making its folder.
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path path = std::filesystem::path(dir_) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << "could not write " << path;
    }

private:
    std::string dir_;
};
