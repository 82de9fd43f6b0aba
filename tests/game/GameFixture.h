#pragma once
// A game scene on a level of the test's own, booted headless through the driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GamePlayTest.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"

class GameFixture : public testing::Test {
protected:
    /// Writes json as level n of a five-level pack and starts that level.
    void Boot(const std::string& json, int n = 1, test::DriverOptions options = {}) {
        files.writeLevel(n, json);
        options.level = n;
        options.extraAssetRoots.push_back(files.root());
        driver = std::make_unique<test::Driver>(options);
        ASSERT_TRUE(driver->started());
        ASSERT_NE(driver->game(), nullptr) << "the first scene is not the game scene";
    }
    GamePlayTest& Game() { return *driver->game(); }
    GamePlayTest::tagData& Data() { return driver->game()->GetData(); }

    void TearDown() override { driver.reset(); }

    test::LevelFiles files;
    std::unique_ptr<test::Driver> driver;
};
