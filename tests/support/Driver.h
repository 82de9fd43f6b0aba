#pragma once
// Boots the real game headless for scenario tests: a temporary save folder,
// a fixed seed and clock, frames stepped by hand, touches by point or by a
// widget's child path, and screenshots.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "data/ItemType.h"
#include "host/DesktopHostChannel.h"
#include "platform/app/Backend.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Geometry.h"
#include "platform/input/Events.h"
#include "platform/input/Gamepad.h"
#include "platform/render/Renderer.h"
#include "ui/UIType.h"

class GamePlayTest;
class PopDlgBase;
namespace pf {
class Node;
class PhysicsSprite;
class Scene;
}  // namespace pf

namespace test {

struct DriverOptions {
    int level = -1;  // start straight in this level
    std::string mode = "normal";
    int width = 450;  // frame size in pixels
    int height = 800;
    uint32_t seed = 1;
    double clockStart = 1798761600.0;  // 2027-01-01 00:00 UTC
    std::string saveDir;               // empty = a fresh temporary folder, removed afterwards
    std::string lang = "en";
    /// Asset folders searched before the shipped ones (level fixtures of a test).
    std::vector<std::string> extraAssetRoots;
    /// "sim" (the desktop stand-in) or "debug" (every host call returns its fallback).
    std::string host = "sim";
    /// Whether the stand-in host has a rewarded video ready; off so rounds end as without a host.
    bool hostVideo = false;
    /// Makes the host channel; empty = a fresh desktop stand-in (the JVM test passes the JNI one).
    std::function<std::unique_ptr<HostChannel>()> channel;
    /// Records the run as a replay file (brickfield --replay plays it); empty = no recording.
    std::string record;
    /// Opens this window (pf::createWindowBackend: the desktop one, on SDL's dummy video
    /// driver under ctest) instead of the headless frame, with real audio, so a test
    /// meets what a player's window does; every step first polls the window's events,
    /// as the game's loop does. The test links pf_window for it. Null = headless.
    pf::BackendFactory window = nullptr;
};

/// One ball of the field as the physics sees it.
struct BallView {
    eItemType type = ITEM_BALL;
    pf::Vec2 position;
    pf::Vec2 velocity;  // design units per second
    bool dead = false;
    bool touching = false;  // in an active contact right now
};

/// One level item.
struct BrickView {
    eItemType type = ITEM_BRICK;
    int col = 0;
    int row = 0;
    pf::Vec2 position;
    bool dead = false;
    bool visible = false;
    bool inSpace = false;  // its body is still in the physics space
};

class Driver {
public:
    explicit Driver(const DriverOptions& options = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    bool started() const { return started_; }
    const std::string& saveDir() const { return saveDir_; }

    /// Runs frames of dt seconds each.
    void step(int frames = 1, float dt = 1.f / 60.f);
    /// Runs whole frames of dt until at least seconds have passed.
    void run(float seconds, float dt = 1.f / 60.f);

    pf::Scene* scene() const;
    GamePlayTest* game() const;
    /// A node by child path from the scene ("Top/BtnPause"); the scene's layout
    /// root is tried as well, then a search by the last name anywhere below.
    pf::Node* find(const std::string& path) const;
    /// The world position of a node's centre.
    pf::Vec2 centreOf(const pf::Node* node) const;

    // Touches in world (design) coordinates; id 0 is the first finger.
    void touchDown(pf::Vec2 world, int id = 0);
    void touchMove(pf::Vec2 world, int id = 0);
    void touchUp(pf::Vec2 world, int id = 0);
    /// The mouse wheel turned notches at a world point (positive: away from the player,
    /// showing what is above), as the window hands it on.
    void wheel(pf::Vec2 world, float notches);
    /// Down and up on the centre of the node at path, a frame apart; false if absent.
    bool tap(const std::string& path);
    /// Down and up on the centre of node, a frame apart; false for null.
    bool tapNode(const pf::Node* node);
    /// The open dialog of a kind (registered with the UI manager), or null.
    PopDlgBase* dialog(eUIType type) const;
    /// A node by child path inside an open dialog's layout, or null.
    pf::Node* findIn(eUIType type, const std::string& path) const;
    /// Taps the node at path inside the open dialog of type; false if either is absent.
    bool tapIn(eUIType type, const std::string& path);
    void pressBack();
    /// The player drags the window to w × h points (headless: the frame gets that many
    /// pixels); the game is laid out again at that size before the next frame.
    void resizeWindow(int w, int h);
    /// A key pressed and released, a frame apart, as a keyboard sends it.
    void pressKey(pf::KeyCode key);
    void holdKey(pf::KeyCode key);
    void releaseKey(pf::KeyCode key);
    /// A gamepad plugged into the game: its buttons and stick go through the same
    /// translation as a real controller's; held directions repeat as the frames step.
    pf::GamepadInput& gamepad() { return gamepad_; }
    /// A gamepad button pressed and released, a frame apart.
    void pressPad(pf::GamepadButton button);
    /// The player switches to another app (the window loses focus) and comes back.
    void leaveApp();
    void returnToApp();
    /// Opens main levels 1 to u, as earlier wins would have, and builds the home scene anew.
    void unlockAndEnterHome(int u);

    bool screenshot(const std::string& pngPath);
    /// A documentation screenshot: dir/what-WxH.png at the frame's size, "wrote" or
    /// "FAILED" and the path on stdout.
    bool shoot(const std::string& dir, const std::string& what);
    /// The frame as drawn now (empty when it cannot be drawn).
    pf::PixelImage pixels();
    /// Draws the current frame offscreen, as the window would show it (benchmarks).
    bool render();
    /// Every call the game made to the (silent) audio engine since start or the last clear.
    const std::vector<pf::AudioCall>& audioLog() const;
    void clearAudioLog();
    /// How many times file was started since the last clear.
    int timesPlayed(const std::string& file) const;

    // --- The stand-in host (a fresh one per driver; not with DriverOptions::channel)
    DesktopHostChannel& host() const;
    void setHostVideo(bool ready);
    /// Ends the playing video as watched or aborted; false if none plays. The answer comes next frame.
    bool answerVideo(bool watched);
    /// Confirms or cancels purchase number; false if it is not pending. The answer comes next frame.
    bool answerPurchase(int number, bool ok);
    /// The host's video or purchase screen goes away unanswered, as a phone's ad
    /// closes before its answer comes; false if none is up.
    bool closeHostScreen();
    /// The host answers through the real native entry point ("videoOK", or
    /// "BuyCoinSuccessd" with number): on this thread it acts at once; from another
    /// thread it waits for the start of the next frame, on the main thread.
    void hostAnswersVideo(bool fromAnotherThread = false);
    void hostAnswersPurchase(int number, bool fromAnotherThread = false);
    /// Every host call since start or the last clear.
    const std::vector<HostCall>& hostLog() const;
    void clearHostLog();
    /// How many logged host calls have this method name.
    int hostCalls(const std::string& method) const;

    // --- The field of the running game scene (empty or false without one) ---
    std::vector<BallView> balls() const;
    /// Level items still in the round data, in file order.
    std::vector<BrickView> bricks() const;
    /// Destructible bricks not yet marked dead.
    int bricksLeft() const;
    int lives() const;
    /// Star markers lit from "1" upwards.
    int litStars() const;
    /// The time bar, in percent.
    float timeBar() const;
    bool won() const;
    bool lost() const;
    bool launched() const;
    /// World positions of the aim dots on screen; empty when the aim line is hidden.
    std::vector<pf::Vec2> aimDots() const;
    pf::Vec2 paddle() const;
    /// The paddle's rest point; touches above its height aim.
    pf::Vec2 launchPoint() const;
    /// The lower face of the ceiling (the top bar's lower edge).
    float ceiling() const;

    // --- Test hands on the field ---
    /// Adds a flying ball, as the props do.
    pf::PhysicsSprite* addBall(pf::Vec2 at, pf::Vec2 velocity);
    /// Moves ball i (in vBall order) and gives it a velocity.
    void placeBall(size_t index, pf::Vec2 at, pf::Vec2 velocity);
    /// Marks brick i dead as a skipped level does; it goes at the next removal pass.
    void killBrick(size_t index);

private:
    std::unique_ptr<AppDelegate> app_;
    pf::GamepadInput gamepad_;
    std::string saveDir_;
    bool ownsSaveDir_ = false;
    bool started_ = false;
    bool window_ = false;
};

}  // namespace test
