/*
 * Runs the game inside the test process and plays it from code. The constructor sets the clock,
 * the seed, the save folder and the host channel, then starts the app; after that time moves only
 * through step(), one frame at a time. Input goes in through the event dispatcher or the gamepad,
 * and queries read the running scene's round data directly, so they show the state after the
 * latest call. The dispatcher, the key-value store, the clock and the host channel are shared by
 * the whole process, so one driver must be gone before the next is made.
 */
#include "tests/support/Driver.h"

#include <chipmunk/chipmunk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "host/KeshAdSDK.h"
#include "host/NativeEntry.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/render/Sprite.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/LoadingBar.h"
#include "scenes/HelloWorld.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace test {

// A failed start does not throw: the reason goes to stderr and started() stays false, so a test
// has to check it before using the game.
Driver::Driver(const DriverOptions& o) {
    saveDir_ = o.saveDir;
    if (saveDir_.empty()) {
        // mkdtemp overwrites the six X's in place and returns a pointer into tmpl, hence the
        // writable string and the copy into saveDir_. If it fails, saveDir_ stays empty and
        // ownsSaveDir_ false, so the destructor deletes nothing.
        std::string tmpl = (std::filesystem::temp_directory_path() / "brickfield-test-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) {
            saveDir_ = made;
            ownsSaveDir_ = true;
        }
    }
    // Comes before the app starts, so that times read during the start already count from
    // clockStart.
    pf::Clock::useVirtual(o.clockStart);
    pf::AppOptions options;
    options.headless = o.window == nullptr;
    window_ = o.window != nullptr;
    options.width = o.width;
    options.height = o.height;
    options.sizeGiven = true;  // a window opens at the test's size, not a remembered one
    options.saveDir = saveDir_;
    options.assetRoots = o.extraAssetRoots;
    options.assetRoots.push_back(BF_ASSET_DIR);
    options.assetRoots.push_back(BF_BUILD_ASSET_DIR);
    options.lang = o.lang;
    options.seedSet = true;
    options.seed = o.seed;
    options.level = o.level;
    options.mode = o.mode;
    // The host option says whether the stand-in has videos, so a recording of this run replays with the same
    // host.
    options.host = o.host == "sim" && !o.hostVideo ? "novideo" : o.host;
    options.record = o.record;
    // A fresh stand-in host and no callbacks left from an earlier game in this process.
    if (o.channel) {
        KeshAdSDK::setChannel(o.channel());
    } else {
        auto channel = std::make_unique<DesktopHostChannel>();
        channel->setVideoReady(o.hostVideo);
        // A quit request that reaches this handler does nothing, which keeps the test process
        // running.
        channel->setExitHandler([]() {});
        KeshAdSDK::setChannel(std::move(channel));
    }
    // Has to happen before start(), since clearing later would also drop whatever callbacks are
    // registered while the game starts.
    EventManager::_obj().Clear();
    app_ = std::make_unique<AppDelegate>();
    std::string error;
    started_ = app_->start(options, error, o.window);
    if (!started_) std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
    // The first frame swaps the first scene in.
    if (started_) step(1);
}

// The order matters: held buttons are let go while the app can still react, and the store is
// closed before its folder is deleted. A folder the test named itself is kept, so another driver
// can start from the same saves.
Driver::~Driver() {
    gamepad_.releaseAll();
    // Shut down while the game is whole: a recording ends with the field as it is.
    if (app_) app_->shutdown();
    app_.reset();
    pf::EventDispatcher::getInstance().removeAllEventListeners();
    pf::KeyValueStore::getInstance().close();
    pf::Clock::useSystem();
    if (ownsSaveDir_) {
        // With an error code, a folder that cannot be removed is ignored; the throwing form would
        // end the process from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(saveDir_, ec);
    }
}

void Driver::resizeWindow(int w, int h) {
    if (pf::AppBackend* backend = app_->getBackend()) backend->resizeWindow(w, h, *app_);
}

// Window events and gamepad repeats go in ahead of the frame, so that same frame acts on them.
// Zero or fewer frames do nothing.
void Driver::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        if (window_ && app_->getBackend()) app_->getBackend()->pollEvents(*app_);
        gamepad_.update(dt);
        app_->stepFrame(dt);
    }
}

void Driver::run(float seconds, float dt) {
    // Rounds up to whole frames: 0.51 s at 1/60 s is 30.6 frames, plus 0.999 gives 31.599, so 31
    // run. Adding 0.999 rather than 1 keeps an exact 0.5 s at 30 frames instead of 31.
    int frames = static_cast<int>(seconds / dt + 0.999f);
    step(frames, dt);
}

pf::Scene* Driver::scene() const {
    return pf::Director::getInstance().getRunningScene();
}

// Null both when no scene runs and when the running one is not the game, so the field queries test
// it first. The pointer should not be kept across a scene change.
GamePlayTest* Driver::game() const {
    return dynamic_cast<GamePlayTest*>(scene());
}

pf::Node* Driver::find(const std::string& path) const {
    pf::Scene* s = scene();
    if (!s) return nullptr;
    if (pf::Node* n = s->getChildByPath(path)) return n;
    for (const auto& child : s->getChildren())
        if (pf::Node* n = child->getChildByPath(path)) return n;
    // The last resort drops the parents: "Top/BtnPause" becomes "BtnPause", and a node of that
    // name under another parent can match. Without a slash, npos + 1 wraps to 0 and the whole path
    // is the name.
    const std::string last = path.substr(path.find_last_of('/') + 1);
    return s->findDescendant(last);
}

// Works from the content size in the node's own space: 100 × 40 gives the local point (50, 20),
// which the node's transform turns into a world point. The node must not be null.
pf::Vec2 Driver::centreOf(const pf::Node* node) const {
    const pf::Size& s = node->getContentSize();
    return node->convertToWorldSpace(pf::Vec2(s.width * 0.5f, s.height * 0.5f));
}

void Driver::touchDown(pf::Vec2 world, int id) {
    pf::EventDispatcher::getInstance().dispatchTouchBegan(id, world);
}
void Driver::touchMove(pf::Vec2 world, int id) {
    pf::EventDispatcher::getInstance().dispatchTouchMoved(id, world);
}
void Driver::touchUp(pf::Vec2 world, int id) {
    pf::EventDispatcher::getInstance().dispatchTouchEnded(id, world);
}

void Driver::wheel(pf::Vec2 world, float notches) {
    // The sign is flipped for the dispatcher: 2 notches away from the player become a y scroll of
    // −2 × kScrollPerNotch.
    pf::EventDispatcher::getInstance().dispatchScroll(world, pf::Vec2(0.f, -notches * pf::kScrollPerNotch));
}

bool Driver::tap(const std::string& path) {
    return tapNode(find(path));
}

bool Driver::tapNode(const pf::Node* n) {
    if (!n) return false;
    // Taken once, before the touch: the frame in between may move or delete the node, so n is not
    // read again and the finger lifts where it came down.
    const pf::Vec2 at = centreOf(n);
    touchDown(at);
    step(1);
    touchUp(at);
    step(1);
    return true;
}

// Also null when the node registered under this type is not a PopDlgBase.
PopDlgBase* Driver::dialog(eUIType type) const {
    return dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(type));
}

// Unlike find(), this takes the exact path only, with no search by the last name.
pf::Node* Driver::findIn(eUIType type, const std::string& path) const {
    PopDlgBase* dlg = dialog(type);
    pf::Node* root = dlg ? dlg->GetContentRoot() : nullptr;
    return root ? root->getChildByPath(path) : nullptr;
}

bool Driver::tapIn(eUIType type, const std::string& path) {
    return tapNode(findIn(type, path));
}

// Sends just the release, with no press before it, and runs no frame; the caller steps the game to
// see the effect.
void Driver::pressBack() {
    pf::EventDispatcher::getInstance().dispatchKeyReleased(pf::KeyCode::KEY_BACK);
}

void Driver::pressKey(pf::KeyCode key) {
    holdKey(key);
    step(1);
    releaseKey(key);
    step(1);
}

void Driver::holdKey(pf::KeyCode key) {
    pf::EventDispatcher::getInstance().dispatchKeyPressed(key);
}

void Driver::releaseKey(pf::KeyCode key) {
    pf::EventDispatcher::getInstance().dispatchKeyReleased(key);
}

// The frame between down and up lets gamepad_.update() run once with the button held.
void Driver::pressPad(pf::GamepadButton button) {
    gamepad_.buttonDown(0, button);
    step(1);
    gamepad_.buttonUp(0, button);
    step(1);
}

void Driver::leaveApp() {
    app_->enterBackground();
}

void Driver::returnToApp() {
    app_->enterForeground();
}

void Driver::unlockAndEnterHome(int u) {
    DataManager* dm = DataManager::GetInstance();
    dm->SetGameMode(MODE_NORMAL);
    dm->SetCurLevel(1);
    // Level u itself is left open but not won: u = 6 passes 5 on. The data is set before the scene
    // is created, so the scene is built from the new values.
    dm->UpdateUnlockLevel(u - 1);
    SwitchScene(HelloWorld::create());
    step(2);
}

bool Driver::screenshot(const std::string& pngPath) {
    // The frame is drawn first, and no file is written if drawing fails.
    return app_->renderFrame() && app_->saveScreenshot(pngPath);
}

bool Driver::shoot(const std::string& dir, const std::string& what) {
    // Named by the frame's size now, which a resized window no longer shares with its options.
    const pf::Size& frame = pf::Director::getInstance().getFrameSize();
    const std::string path = dir + "/" + what + "-" + std::to_string(static_cast<int>(frame.width)) + "x" +
                             std::to_string(static_cast<int>(frame.height)) + ".png";
    const bool ok = screenshot(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

bool Driver::render() {
    return app_->renderFrame();
}

pf::PixelImage Driver::pixels() {
    pf::Renderer* renderer = app_->getBackend() ? app_->getBackend()->renderer() : nullptr;
    if (!renderer || !app_->renderFrame()) return {};
    return renderer->readPixels();
}

// --- The field -------------------------------------------------------------

namespace {

pf::Vec2 ToVec(cpVect v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// Chipmunk calls the function once for each active contact pair of the body and not at all without
// one, so the flag stays false for a ball in free flight. The lambda captures nothing because a C
// callback is needed; the flag travels through the data pointer.
bool HasContact(cpBody* body) {
    bool any = false;
    cpBodyEachArbiter(
        body, [](cpBody*, cpArbiter*, void* data) { *static_cast<bool*>(data) = true; }, &any);
    return any;
}

}  // namespace

// Every entry of vBall gives one view, dead ones included, so an index here fits placeBall() until
// the list changes. A ball without a body gets its node's position and keeps zero velocity and no
// contact.
std::vector<BallView> Driver::balls() const {
    std::vector<BallView> out;
    const GamePlayTest* g = game();
    if (!g) return out;
    for (const auto& item : g->GetData().vBall) {
        BallView b;
        b.type = item->nType;
        b.dead = item->bDead;
        if (item->pBody) {
            b.position = ToVec(cpBodyGetPosition(item->pBody));
            b.velocity = ToVec(cpBodyGetVelocity(item->pBody));
            b.touching = HasContact(item->pBody);
        } else if (item->pNode) {
            b.position = item->pNode->getPosition();
        }
        out.push_back(b);
    }
    return out;
}

// Keeps the order and length of vBrick, so an index found here can go straight to killBrick().
std::vector<BrickView> Driver::bricks() const {
    std::vector<BrickView> out;
    const GamePlayTest* g = game();
    if (!g) return out;
    for (const auto& item : g->GetData().vBrick) {
        BrickView b;
        b.type = item->nType;
        b.col = item->nCol;
        b.row = item->nRow;
        b.dead = item->bDead;
        if (item->pNode) {
            b.position = item->pNode->getPosition();
            b.visible = item->pNode->isVisible();
        }
        // Read separately from dead, because a brick marked dead can still have its body in the
        // space. The null checks come first, as Chipmunk needs both pointers.
        b.inSpace = item->pBody && g->GetSpace() && cpSpaceContainsBody(g->GetSpace(), item->pBody);
        out.push_back(b);
    }
    return out;
}

// Other item types in vBrick are left out, and a brick stops counting as soon as it is marked
// dead, even while it is still in the list.
int Driver::bricksLeft() const {
    int n = 0;
    for (const BrickView& b : bricks())
        if (b.type == ITEM_BRICK && !b.dead) ++n;
    return n;
}

int Driver::lives() const {
    return game() ? game()->GetData().nLives : 0;
}
int Driver::litStars() const {
    return game() ? game()->GetLitStars() : 0;
}
float Driver::timeBar() const {
    const GamePlayTest* g = game();
    return g && g->GetTimeBar() ? g->GetTimeBar()->getPercent() : 0.f;
}
bool Driver::won() const {
    return game() && game()->GetData().bWin;
}
bool Driver::lost() const {
    return game() && game()->GetData().bLose;
}
bool Driver::launched() const {
    return game() && game()->GetData().bLaunched;
}

std::vector<pf::Vec2> Driver::aimDots() const {
    std::vector<pf::Vec2> out;
    const GamePlayTest* g = game();
    if (!g || !g->GetAimNode() || !g->GetAimNode()->isVisible()) return out;
    for (const pf::Sprite* dot : g->GetAimDots())
        if (dot->isVisible()) out.push_back(dot->getParent()->convertToWorldSpace(dot->getPosition()));
    return out;
}

pf::Vec2 Driver::paddle() const {
    const GamePlayTest* g = game();
    return g && g->GetData().pControl ? g->GetData().pControl->getPosition() : pf::Vec2();
}

pf::Vec2 Driver::launchPoint() const {
    return game() ? game()->GetData().v2Launch : pf::Vec2();
}

float Driver::ceiling() const {
    const GamePlayTest* g = game();
    if (!g) return 0.f;
    for (const auto& item : g->GetData().vBody) {
        if (item->nType != ITEM_WALL_TOP || !item->pBody) continue;
        // The bottom of the shape's bounding box is the face a ball hits: a box from y 760 to 800
        // gives 760. The first top wall with a body decides.
        const cpShape* shape = GamePlayTest::FirstShape(item->pBody);
        return shape ? static_cast<float>(cpShapeGetBB(shape).b) : 0.f;
    }
    return 0.f;
}

// The ball gets the round's own ball size, and its velocity is set once the body exists. Null
// without a running game.
pf::PhysicsSprite* Driver::addBall(pf::Vec2 at, pf::Vec2 velocity) {
    GamePlayTest* g = game();
    if (!g) return nullptr;
    pf::PhysicsSprite* ball = g->CreateBall(at, g->GetData().szBall);
    if (ball && ball->getBody()) cpBodySetVelocity(ball->getBody(), cpv(velocity.x, velocity.y));
    return ball;
}

// An index past the end is ignored without a report, so a test should take it from a fresh balls()
// call.
void Driver::placeBall(size_t index, pf::Vec2 at, pf::Vec2 velocity) {
    GamePlayTest* g = game();
    if (!g || index >= g->GetData().vBall.size()) return;
    const auto& item = g->GetData().vBall[index];
    if (item->pNode) item->pNode->setPosition(at);
    if (item->pBody) cpBodySetVelocity(item->pBody, cpv(velocity.x, velocity.y));
}

// Sets the flag and hides the node but leaves the entry in vBrick, so other indices hold until a
// removal pass runs.
void Driver::killBrick(size_t index) {
    GamePlayTest* g = game();
    if (!g || index >= g->GetData().vBrick.size()) return;
    const auto& item = g->GetData().vBrick[index];
    item->bDead = true;
    if (item->pNode) item->pNode->setVisible(false);
}

}  // namespace test

namespace test {

const std::vector<pf::AudioCall>& Driver::audioLog() const {
    return pf::AudioEngine::getLog();
}

void Driver::clearAudioLog() {
    pf::AudioEngine::clearLog();
}

// Counts only PLAY entries whose file name matches exactly, as the game passed it.
int Driver::timesPlayed(const std::string& file) const {
    int n = 0;
    for (const pf::AudioCall& c : pf::AudioEngine::getLog())
        if (c.kind == pf::AudioCallKind::PLAY && c.file == file) ++n;
    return n;
}

}  // namespace test

namespace test {

// Looks the channel up at each call, since it can be replaced at run time. It returns a reference
// and so has no null to give; a channel of another class ends the process with a message.
DesktopHostChannel& Driver::host() const {
    auto* standIn = dynamic_cast<DesktopHostChannel*>(&KeshAdSDK::getChannel());
    if (!standIn) {
        std::fprintf(
            stderr,
            "Driver: the host is not the desktop stand-in; its log and answers are the channel's own\n");
        std::abort();
    }
    return *standIn;
}

void Driver::setHostVideo(bool ready) {
    host().setVideoReady(ready);
}

bool Driver::answerVideo(bool watched) {
    return host().answerVideo(watched);
}

bool Driver::answerPurchase(int number, bool ok) {
    return host().answerPurchase(number, ok);
}

// Closes one screen per call: a video comes first, answered as not watched, then the first pending
// purchase in the order listed, answered as cancelled.
bool Driver::closeHostScreen() {
    DesktopHostChannel& h = host();
    if (h.isVideoPlaying()) return h.answerVideo(false);
    for (int number : {EVENT_NOVICE_GIFT, EVENT_GOLD_1, EVENT_GOLD_2, EVENT_GOLD_3, EVENT_GOLD_4,
                       EVENT_GOLD_5, EVENT_GOLD_6})
        if (h.isPurchasePending(number)) return h.answerPurchase(number, false);
    return false;
}

namespace {
// The join means the answer has been fully handed over before this returns, so the test's next
// step() cannot race with it. The answer must not wait for the calling thread, which is blocked
// here.
void FromHost(std::function<void()> answer, bool fromAnotherThread) {
    if (!fromAnotherThread) {
        answer();
        return;
    }
    std::thread host(std::move(answer));
    host.join();
}
}  // namespace

void Driver::hostAnswersVideo(bool fromAnotherThread) {
    FromHost([] { native_entry::VideoOK(); }, fromAnotherThread);
}

void Driver::hostAnswersPurchase(int number, bool fromAnotherThread) {
    FromHost([number] { native_entry::BuyCoinSuccessd(number); }, fromAnotherThread);
}

const std::vector<HostCall>& Driver::hostLog() const {
    return host().calls();
}

void Driver::clearHostLog() {
    host().clearCalls();
}

int Driver::hostCalls(const std::string& method) const {
    int n = 0;
    for (const HostCall& call : host().calls()) n += call.method == method ? 1 : 0;
    return n;
}

}  // namespace test
