#pragma once
// A fresh install for every test: an empty save folder, an asset root holding
// only what the test writes, a virtual clock in UTC and the released package name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "data/DataManager.h"
#include "host/KeshAdSDK.h"
#include "platform/core/Clock.h"
#include "platform/files/FileUtils.h"
#include "platform/storage/KeyValueStore.h"

class DataFixture : public testing::Test {
protected:
    /// 2023-12-25 00:00:00 UTC, a multiple of 128 s (exact as a float).
    static constexpr double kChristmas = 1703462400.0;
    static constexpr double kDay = 86400.0;

    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "bf-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "assets/data");
        pf::KeyValueStore::setDefaultDirectory((dir_ / "save").string());
        pf::FileUtils::getInstance().reset();
        pf::FileUtils::getInstance().addAssetRoot((dir_ / "assets").string());
        pf::Clock::useVirtual(kChristmas + 10 * 3600.0);
        KeshAdSDK::setPackName("com.vantrel.brickfield");
        dm = DataManager::GetInstance();
        dm->SetGameMode(MODE_NORMAL);
        dm->SetCurLevel(1);
        WriteConfig(R"({"levels_ct": [300]})");
        dm->InitLevelData();
    }

    void TearDown() override {
        store().close();
        pf::FileUtils::getInstance().reset();
        pf::Clock::useSystem();
        std::filesystem::remove_all(dir_);
    }

    void WriteConfig(const std::string& text) {
        std::ofstream(dir_ / "assets/data/Config.json", std::ios::binary | std::ios::trunc) << text;
    }
    void RemoveConfig() { std::filesystem::remove(dir_ / "assets/data/Config.json"); }

    /// Closes the save file; the next use opens it again, as a new start of the app would.
    void Restart() {
        store().close();
        dm->InitLevelData();
    }

    static pf::KeyValueStore& store() { return pf::KeyValueStore::getInstance(); }

    std::filesystem::path dir_;
    DataManager* dm = nullptr;
};
