#pragma once
// One variant of one level played headless by the autopilot, watched for the
// ways a round can stop making progress: a ball that loops, a ball at rest, or
// no clear within the time limit.
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Geometry.h"

namespace test {
class Driver;
}

namespace levelsweep {

/// How a run ended.
enum class Ending {
    Cleared,  ///< every destructible brick gone
    Loop,     ///< no brick broken and no ball near the paddle for the loop time
    Wedged,   ///< a ball in flight stood still
    Timeout,  ///< not cleared within the time limit
    Lost,     ///< the autopilot lost every life
    NoRound,  ///< the level did not start (no game scene, no brick)
    Crashed,  ///< the process playing it died
};

const char* endingName(Ending e);
/// The ending of a name; false when it names none.
bool endingFromName(const std::string& name, Ending& out);

/// One way of playing a level: the seed of the game and of the autopilot, and the first launch angle.
struct Variant {
    int index = 0;
    uint32_t seed = 1;
    float angle = 1.2f;  ///< radians from +x; every other launch is mirrored
};

/// Variant i (from 0): five launch angles 0.9 … 1.5 rad in turn, a new seed every five.
Variant variantOf(int index);

/// When a run gives up, in seconds of game time.
struct Limits {
    float timeLimit = 900.f;
    float loopSeconds = 60.f;  ///< flight without a broken brick or a ball near the paddle
    float wedgeSeconds = 2.f;  ///< a ball in flight that moved less than a unit for this long
};

/// What one run asks for.
struct RunSetup {
    int level = 1;
    std::string mode = "normal";
    int variant = 0;
    std::string assetRoot;  ///< searched before the shipped assets; empty plays the shipped levels
    Limits limits;
    int width = 450;  ///< frame size in pixels
    int height = 800;
    std::string screenshot;  ///< when set, the last frame is written there
    /// When set, the run is recorded there (brickfield --replay plays it again exactly); the file is
    /// removed again when the level was cleared.
    std::string record;
};

/// What one run gives.
struct RunResult {
    Ending ending = Ending::NoRound;
    float seconds = 0.f;  ///< game time played
    int stars = 0;        ///< lit at the end (a win keeps them)
    int livesLost = 0;    ///< balls lost before the end
    int bricksLeft = 0;
    float stallSeconds = 0.f;  ///< longest flight with no brick broken and no ball back at the paddle
    pf::Vec2 ball;             ///< the ball that ended a loop or wedge (or the first ball), design units
    pf::Vec2 velocity;         ///< its velocity, design units per second
};

/// Watches a round frame by frame; only time in flight counts for loops and wedges.
class RoundWatch {
public:
    explicit RoundWatch(const Limits& limits) : limits_(limits) {}

    /// Call after each frame of dt seconds; true when the round stopped making progress
    /// (ending() then tells how).
    bool stalled(const test::Driver& driver, float dt);
    Ending ending() const { return ending_; }
    /// The longest stretch of flight so far with no brick broken and no ball near the paddle (s).
    float longestStall() const { return longestStall_; }
    /// The ball that stalled, and its velocity.
    pf::Vec2 ball() const { return ball_; }
    pf::Vec2 velocity() const { return velocity_; }

private:
    struct Still {
        pf::Vec2 anchor;  // where the ball was when it was last seen moving
        float seconds = 0.f;
        bool seen = false;
    };

    Limits limits_;
    float sinceProgress_ = 0.f;
    float longestStall_ = 0.f;
    int bricksLeft_ = -1;
    // Keyed by the ball's sprite only to follow each ball; nothing is ordered by it.
    std::map<const void*, Still> still_;
    Ending ending_ = Ending::Cleared;
    pf::Vec2 ball_, velocity_;
};

/// Boots the game on the level, plays it with the autopilot until it ends, and tells how.
RunResult playVariant(const RunSetup& setup);

}  // namespace levelsweep
