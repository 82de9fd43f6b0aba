// The game's physics against stock Chipmunk, in one run.
//
// BM_PhysicsFrame/800 and /50: one frame of the game's physics
// (UpdatePhyWorld at 1/60 s: the removal pass and two steps on the field's
// index) with 800 or 50 balls flying under a 10 × 10 level of grey bricks, so
// the field never changes. Each iteration also steps the same space the way
// the game did before, as the reference: the same removal pass and contact
// functions, cpHastySpaceStep, and Chipmunk's spatial hash sized for 8000
// shapes for the moving shapes. "ratio" is the game's frame over that one.
//
// BM_GameFrame/800: a whole frame of the running game without drawing (the
// director's actions, timers and the game's update: physics, contact rules,
// removal, props, time bar), while bricks break every frame (they are put back
// between frames), a ball is lost every frame and props fall. "frame_ms" is the
// frame's time; "ratio" is the frame over its physics part (UpdatePhyWorld
// alone, measured in the same iterations), what the rest of the frame adds.
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "game/FieldIndex.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "game/ItemFilters.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr cpBitmask kSwarm = item_filter::kBallCat | item_filter::kFireBallCat;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A grid of grey bricks over the balls; with breakable, its lowest row breaks,
// and one brick walled in at the top keeps the round from being won.
std::string Level(bool breakable) {
    std::vector<std::string> items;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const bool breaks = breakable && (r == 0 || (r == 9 && c == 0));
            items.push_back(test::Brick(c, r, breaks ? ITEM_BRICK : ITEM_GRAY_BRICK, 1 + c % 7));
        }
    }
    return test::LevelJson(10, 10, items);
}

/// A game scene on a steady field with count balls flying.
class Field {
public:
    Field(int count, bool breakable) {
        files_.writeLevel(1, Level(breakable));
        test::DriverOptions options;
        options.level = 1;
        options.extraAssetRoots.push_back(files_.root());
        driver_ = std::make_unique<test::Driver>(options);
        game_ = driver_->game();
        if (!game_) return;
        GamePlayTest::tagData& d = game_->GetData();
        cpHastySpaceSetThreads(game_->GetSpace(), 1);
        // Launched, and the protect border just above the bottom keeps every ball in play.
        driver_->touchDown(driver_->launchPoint());
        driver_->touchUp(driver_->launchPoint());
        d.pProtect->setVisible(true);
        d.pProtect->setPosition(d.v2Launch.x, d.v2Launch.y - 40.f);
        radius_ = 0.5f * (d.szBall.width - d.v2Gap.x);
        for (const GamePlayTest::ItemPtr& b : d.vBrick)
            if (b->nType == ITEM_BRICK && b->nRow == 0) breakable_.push_back(b);
        for (int i = 0; i < count; ++i) AddBall(i == 0);
        for (int i = 0; i < 60; ++i) game_->UpdatePhyWorld(kFrame);  // settle into the steady state
    }

    GamePlayTest* game() const { return game_; }
    /// The lowest row's bricks, which the balls break.
    const std::vector<GamePlayTest::ItemPtr>& breakable() const { return breakable_; }
    test::Driver& driver() { return *driver_; }

    void AddBall(bool first = false) {
        GamePlayTest::tagData& d = game_->GetData();
        std::uniform_real_distribution<float> x(radius_ + 5.f, 720.f - radius_ - 5.f),
            y(d.v2Launch.y + 10.f + radius_ + 2.f, 340.f - radius_), angle(0.f, 6.2831853f);
        pf::Vec2 dir;
        do dir = pf::Vec2(std::cos(angle(rng_)), std::sin(angle(rng_))).getNormalized();
        while (std::fabs(dir.x) < 0.1f || std::fabs(dir.y) < 0.1f);
        if (first)
            driver_->placeBall(0, pf::Vec2(x(rng_), y(rng_)), dir * d.fBallSpeed);
        else
            driver_->addBall(pf::Vec2(x(rng_), y(rng_)), dir * d.fBallSpeed);
    }

private:
    test::LevelFiles files_;
    std::unique_ptr<test::Driver> driver_;
    GamePlayTest* game_ = nullptr;
    std::vector<GamePlayTest::ItemPtr> breakable_;
    std::mt19937 rng_{3};
    float radius_ = 0.f;
};

/// One frame the way the game stepped before: removal pass, then cpHastySpaceStep.
void StockFrame(GamePlayTest& game, float dt) {
    GamePlayTest::tagData& d = game.GetData();
    d.fRemoveTm += dt;
    if (d.fRemoveTm >= 0.04f) {
        d.fRemoveTm = 0.f;
        game.RemoveBodys();
    }
    const int n = static_cast<int>(std::ceil(80.f / (1.f / dt)));
    for (int i = 0; i < n; ++i) cpHastySpaceStep(game.GetSpace(), dt / static_cast<float>(n));
}

void BM_PhysicsFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    Field field(balls, false);
    GamePlayTest* game = field.game();
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    cpSpace* space = game->GetSpace();
    const float cell = game->GetData().szCell.width;
    double oursSeconds = 0.0, stockSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game->UpdatePhyWorld(kFrame);
        const auto t1 = Clock::now();
        // The stock configuration on the same space; the swap is not timed.
        cpSpaceUseSpatialHash(space, cell, 8000);
        const auto t2 = Clock::now();
        StockFrame(*game, kFrame);
        const auto t3 = Clock::now();
        cpSpaceUseSpatialHash(space, cell, 8000);
        field_index::Install(space, kSwarm);
        const double ours = Seconds(t0, t1);
        oursSeconds += ours;
        stockSeconds += Seconds(t2, t3);
        state.SetIterationTime(ours);
    }
    if (game->GetData().vBall.size() != static_cast<size_t>(balls))
        state.SkipWithError("balls were lost: the field changed");
    state.counters["ratio"] = stockSeconds > 0.0 ? oursSeconds / stockSeconds : 0.0;
    state.counters["stock_ms"] = benchmark::Counter(stockSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_GameFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    Field field(balls, true);
    GamePlayTest* game = field.game();
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    GamePlayTest::tagData& d = game->GetData();
    // The paddle stands aside, so falling props reach the bottom instead of changing the field.
    d.pControl->setPosition(-2000.f, d.v2Launch.y);
    const std::vector<GamePlayTest::ItemPtr>& row = field.breakable();
    double frameSeconds = 0.0, physicsSeconds = 0.0;
    int64_t broken = 0, props = 0;
    for (auto _ : state) {
        // Between frames: the bricks that broke come back, one ball is lost and one more flies.
        for (const GamePlayTest::ItemPtr& brick : row) {
            if (std::find(d.vBrick.begin(), d.vBrick.end(), brick) != d.vBrick.end()) continue;
            brick->bDead = false;
            d.vBrick.push_back(brick);
            game->CreateBrick(brick);
            ++broken;
        }
        d.vBall.front()->bDead = true;
        field.AddBall();
        props += static_cast<int64_t>(d.vProp.size());
        const auto t0 = Clock::now();
        field.driver().step(1, kFrame);
        const auto t1 = Clock::now();
        game->UpdatePhyWorld(kFrame);
        const auto t2 = Clock::now();
        const double frame = Seconds(t0, t1);
        frameSeconds += frame;
        physicsSeconds += Seconds(t1, t2);
        state.SetIterationTime(frame);
    }
    if (d.bWin || d.bLose) state.SkipWithError("the round ended: the field changed");
    state.counters["ratio"] = physicsSeconds > 0.0 ? frameSeconds / physicsSeconds : 0.0;
    state.counters["frame_ms"] = benchmark::Counter(frameSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["bricks_broken"] = benchmark::Counter(static_cast<double>(broken), benchmark::Counter::kAvgIterations);
    state.counters["props_falling"] = benchmark::Counter(static_cast<double>(props), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PhysicsFrame)->Arg(800)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
