// Pieces every dialog test shares: the frame step, a bare scene to show
// dialogs over, lookups and taps into a dialog's content, and a fixture
// that boots the game on that scene.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace dlgtest {

constexpr float kFrame = 1.f / 64.f;  // exact in binary, so frame sums are exact

// A scene with nothing on it, so only the dialog under test takes touches.
class PlainScene : public SceneBase {
public:
    static std::shared_ptr<PlainScene> create() { return pf::make<PlainScene>(); }
};

/// Where a test's screenshots go: BF_SCREENS_DIR when set (docs/screens), else a
/// folder of this process's own, so parallel runs never remove each other's files.
inline std::filesystem::path ScreensDir() {
    if (const char* keep = std::getenv("BF_SCREENS_DIR")) return keep;
    // Removed with everything in it when the test program ends.
    static const struct OwnDir {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("bf-screens-" + std::to_string(::getpid()));
        OwnDir() { std::filesystem::create_directories(path); }
        ~OwnDir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } own;
    return own.path;
}

/// The string of the Text at `path`, or a marker naming the missing path.
inline std::string TextOf(const PopDlgBase* dlg, const std::string& path) {
    auto* text = dynamic_cast<pf::Text*>(dlg->GetContentRoot()->getChildByPath(path));
    return text ? text->getString() : std::string("<missing " + path + ">");
}

/// True when the node at `path` exists and is visible.
inline bool Shown(const PopDlgBase* dlg, const std::string& path) {
    const pf::Node* node = dlg->GetContentRoot()->getChildByPath(path);
    return node && node->isVisible();
}

/// Touches the centre of the node at `path` and lifts, one frame of `dt` seconds each.
inline void Tap(test::Driver& driver, const PopDlgBase* dlg, const std::string& path, float dt = kFrame) {
    const pf::Node* node = dlg->GetContentRoot()->getChildByPath(path);
    ASSERT_NE(node, nullptr) << path;
    const pf::Vec2 at = driver.centreOf(node);
    driver.touchDown(at);
    driver.step(1, dt);
    driver.touchUp(at);
    driver.step(1, dt);
}

// A fresh game on a plain scene; the codes every dialog reports land in `codes`.
class DialogTest : public testing::Test {
protected:
    void TearDown() override {
        UIManager::GetInstance()->ResetUI();
        driver.reset();
    }
    // A fresh game on its own first scene (home, or options.level), dropping any
    // earlier one, so a test may start again with other options. False when it did not start.
    bool StartGame(const test::DriverOptions& options) {
        UIManager::GetInstance()->ResetUI();
        driver.reset();
        driver = std::make_unique<test::Driver>(options);
        return driver->started();
    }
    // StartGame, then the plain scene in place of the first one.
    void Boot(const test::DriverOptions& options) {
        ASSERT_TRUE(StartGame(options));
        auto s = PlainScene::create();
        scene = s.get();
        SwitchScene(s);
        driver->step(1);
        ASSERT_EQ(driver->scene(), scene);
    }

    std::unique_ptr<test::Driver> driver;
    PlainScene* scene = nullptr;
    std::vector<int> codes;
};

}  // namespace dlgtest
