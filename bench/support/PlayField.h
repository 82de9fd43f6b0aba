#pragma once
// A game scene on a steady field for the benchmarks: a 10 x 10 level of grey
// bricks over many flying balls, launched, with the protect border just above
// the bottom so that no ball is lost.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/GamePlayTest.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"

namespace bench {

constexpr float kFrame = 1.f / 60.f;

/// The shipped effect files BM_EffectsCost switches off.
constexpr const char* kEffectFiles[] = {"plist/brick_break.plist", "plist/ball_lost.plist"};

/// A shipped particle file as it stands, or with its effect switched off; empty if unreadable.
std::string ParticleFile(const std::string& name, bool enabled);

/// A game scene on a steady field with count balls flying.
class Field {
public:
    /// breakable: the lowest row of bricks breaks (one brick walled in at the top
    /// keeps the round from being won); effects false: the break and lost-ball
    /// particle files are switched off. width × height: the frame in pixels.
    Field(int count, bool breakable, bool effects = true, int width = 450, int height = 800);

    GamePlayTest* game() const { return game_; }
    /// The lowest row's bricks, which the balls break.
    const std::vector<GamePlayTest::ItemPtr>& breakable() const { return breakable_; }
    test::Driver& driver() { return *driver_; }

    void AddBall(bool first = false);

private:
    test::LevelFiles files_;
    std::unique_ptr<test::Driver> driver_;
    GamePlayTest* game_ = nullptr;
    std::vector<GamePlayTest::ItemPtr> breakable_;
    std::mt19937 rng_{3};
    float radius_ = 0.f;
};

/// The balls not yet marked dead, which the next removal pass keeps.
int LiveBalls(const GamePlayTest& game);
/// The paddle stands aside, so falling props reach the bottom instead of changing the field.
void StandPaddleAside(GamePlayTest& game);
/// Between frames of a breakable field: the bricks that broke come back, one
/// live ball is lost and one more flies. Returns how many bricks came back.
int64_t Churn(Field& field);

}  // namespace bench
