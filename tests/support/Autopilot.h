#pragma once
// Plays a round the way a steady player would: launches a waiting ball at a
// chosen angle, then keeps the paddle under the lowest falling ball, hitting it
// off-centre so that it leaves on a path (off walls and grey bricks) that
// reaches a brick still standing.
#include <cstdint>
#include <random>

#include "platform/core/Geometry.h"

namespace test {

class Driver;
struct BallView;

class Autopilot {
public:
    /// launchAngle in radians from +x (π/2 is straight up); every other launch is mirrored.
    explicit Autopilot(Driver& driver, float launchAngle = 1.2f, uint32_t seed = 7);

    /// Starts a round that waits for the prop selection (from level 6 on) with no prop chosen.
    void begin();
    /// One frame: launch or steer with touches, then step the game by dt seconds.
    void frame(float dt = 1.f / 60.f);
    /// Frames until the round is won or lost or maxSeconds of game time passed; true if won.
    bool play(float maxSeconds, float dt = 1.f / 60.f);

    /// Game time played, in seconds.
    float seconds() const { return seconds_; }
    int launches() const { return launches_; }

private:
    void launch();
    void steer();
    /// Where ball will cross the paddle's top, folded between the walls.
    float landingX(const BallView& ball) const;
    /// Signed hit offset on the paddle (−1 … 1 of its half width) sending the ball to a brick;
    /// only offsets the paddle can reach for a ball landing at fromX.
    float chooseOffset(float fromX);

    Driver& d_;
    float angle_;
    std::mt19937 rng_;
    bool fingerDown_ = false;
    pf::Vec2 finger_;
    float offset_ = 0.f;
    float chosenAt_ = 0.f;  // the landing point offset_ was chosen for
    bool falling_ = false;
    int bricksAtLastReturn_ = -1;
    int fruitlessReturns_ = 0;  // descents in a row after which no brick had broken
    float seconds_ = 0.f;
    int launches_ = 0;
};

}  // namespace test
