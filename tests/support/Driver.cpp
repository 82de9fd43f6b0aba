#include "tests/support/Driver.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "game/GamePlayTest.h"
#include "platform/core/Clock.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/storage/KeyValueStore.h"

namespace test {

Driver::Driver(const DriverOptions& o) {
    saveDir_ = o.saveDir;
    if (saveDir_.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brickfield-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            saveDir_ = made;
            ownsSaveDir_ = true;
        }
    }
    pf::Clock::useVirtual(o.clockStart);
    pf::AppOptions options;
    options.headless = true;
    options.width = o.width;
    options.height = o.height;
    options.saveDir = saveDir_;
    options.assetRoots = {BF_ASSET_DIR, BF_BUILD_ASSET_DIR};
    options.lang = o.lang;
    options.seedSet = true;
    options.seed = o.seed;
    options.level = o.level;
    options.mode = o.mode;
    app_ = std::make_unique<AppDelegate>();
    std::string error;
    started_ = app_->start(options, error);
    // The first frame swaps the first scene in.
    if (started_) step(1);
}

Driver::~Driver() {
    app_.reset();
    pf::EventDispatcher::getInstance().removeAllEventListeners();
    pf::KeyValueStore::getInstance().close();
    pf::Clock::useSystem();
    if (ownsSaveDir_) {
        std::error_code ec;
        std::filesystem::remove_all(saveDir_, ec);
    }
}

void Driver::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) app_->stepFrame(dt);
}

void Driver::run(float seconds, float dt) {
    int frames = static_cast<int>(seconds / dt + 0.999f);
    step(frames, dt);
}

pf::Scene* Driver::scene() const { return pf::Director::getInstance().getRunningScene(); }

GamePlayTest* Driver::game() const { return dynamic_cast<GamePlayTest*>(scene()); }

pf::Node* Driver::find(const std::string& path) const {
    pf::Scene* s = scene();
    if (!s) return nullptr;
    if (pf::Node* n = s->getChildByPath(path)) return n;
    for (const auto& child : s->getChildren())
        if (pf::Node* n = child->getChildByPath(path)) return n;
    const std::string last = path.substr(path.find_last_of('/') + 1);
    return s->findDescendant(last);
}

pf::Vec2 Driver::centreOf(const pf::Node* node) const {
    const pf::Size& s = node->getContentSize();
    return node->convertToWorldSpace(pf::Vec2(s.width * 0.5f, s.height * 0.5f));
}

void Driver::touchDown(pf::Vec2 world, int id) { pf::EventDispatcher::getInstance().dispatchTouchBegan(id, world); }
void Driver::touchMove(pf::Vec2 world, int id) { pf::EventDispatcher::getInstance().dispatchTouchMoved(id, world); }
void Driver::touchUp(pf::Vec2 world, int id) { pf::EventDispatcher::getInstance().dispatchTouchEnded(id, world); }

bool Driver::tap(const std::string& path) {
    pf::Node* n = find(path);
    if (!n) return false;
    const pf::Vec2 at = centreOf(n);
    touchDown(at);
    step(1);
    touchUp(at);
    step(1);
    return true;
}

void Driver::pressBack() { pf::EventDispatcher::getInstance().dispatchKeyReleased(pf::KeyCode::KEY_BACK); }

bool Driver::screenshot(const std::string& pngPath) { return app_->renderFrame() && app_->saveScreenshot(pngPath); }

}  // namespace test
