#pragma once
// Boots the real game headless for scenario tests: a temporary save folder,
// a fixed seed and clock, frames stepped by hand, touches by point or by a
// widget's child path, and screenshots.
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/core/Geometry.h"

class GamePlayTest;
namespace pf {
class Node;
class Scene;
}  // namespace pf

namespace test {

struct DriverOptions {
    int level = -1;              // start straight in this level
    std::string mode = "normal";
    int width = 450;             // frame size in pixels
    int height = 800;
    uint32_t seed = 1;
    double clockStart = 1798761600.0;  // 2027-01-01 00:00 UTC
    std::string saveDir;         // empty = a fresh temporary folder, removed afterwards
    std::string lang = "en";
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
    /// Down and up on the centre of the node at path, a frame apart; false if absent.
    bool tap(const std::string& path);
    void pressBack();

    bool screenshot(const std::string& pngPath);

private:
    std::unique_ptr<AppDelegate> app_;
    std::string saveDir_;
    bool ownsSaveDir_ = false;
    bool started_ = false;
};

}  // namespace test
