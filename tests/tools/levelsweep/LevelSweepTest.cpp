// The level sweep: how it tells a loop, a wedged ball and a timeout from a cleared round, the trap
// check's picture of the field against the real game's, the report, and a small sweep of the shipped
// levels through the tool itself, the way CI runs it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "game/GamePlayTest.h"
#include "tests/support/Driver.h"
#include "tests/support/Emulator.h"
#include "tests/support/LevelFiles.h"
#include "tools/levelcheck/FieldGeometry.h"
#include "tools/levelsweep/CurvePlot.h"
#include "tools/levelsweep/SweepReport.h"
#include "tools/levelsweep/VariantRun.h"

namespace {

using levelsweep::Ending;

// A grey floor from wall to wall with the only brick under it: a ball put above the floor meets
// grey bricks, walls and the ceiling for ever.
std::string ClosedLevel() {
    std::vector<std::string> items = test::GreyFloor(10, 1);
    // The grey floor alone would not do: a level without a brick starts no round at all, as
    // LevelWithoutABrickDoesNotStart shows.
    items.push_back(test::Brick(0, 0));
    return test::LevelJson(10, 10, items);
}

// Starts a round on the closed level and fires the ball, so that a test can put the flying ball
// where it likes with placeBall and then let a RoundWatch look on frame by frame.
class Watch : public testing::Test {
protected:
    void SetUp() override {
        // The level file is written before the driver is made, since the driver is told to open
        // level 1 with this folder among its asset roots.
        files.writeLevel(1, ClosedLevel());
        test::DriverOptions o;
        o.level = 1;
        o.extraAssetRoots.push_back(files.root());
        driver = std::make_unique<test::Driver>(o);
        ASSERT_NE(driver->game(), nullptr);
        // A press and release at the launch point sends the ball off. Without a launched ball the
        // tests would be timing a round that has not begun, hence the assertion below.
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
    }
    /// Frames until the watch gives up or `seconds` passed; the seconds it took (or -1).
    float WatchFor(levelsweep::RoundWatch& watch, float seconds) {
        // The watch is told the same 1/60 s for each frame stepped. The time returned is that
        // before the last frame, so a stall on the very first frame gives 0; callers must test for
        // a negative value, not for zero.
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
            driver->step(1);
            if (watch.stalled(*driver, 1.f / 60.f)) return t;
        }
        return -1.f;
    }
    // The cells are indexed row first, then column, so this is row 4, column 5: in the middle of
    // the field and clear of the floor.
    pf::Vec2 AboveTheFloor() const {
        const auto& cells = driver->game()->GetData().vCellPos;
        return cells[4][5];
    }

    // Declared before the driver so that it is destroyed after it: the level files' owner outlives
    // the game that was opened on them.
    test::LevelFiles files;
    std::unique_ptr<test::Driver> driver;
};

TEST_F(Watch, BallShutAboveGreyBricksIsALoopAfterAMinuteOfFlight) {
    // Both parts of the direction are non-zero, so the ball meets the side walls as well as floor
    // and ceiling; normalizing first makes its speed exactly 420.
    driver->placeBall(0, AboveTheFloor(), pf::Vec2(0.37f, 0.93f).getNormalized() * 420.f);
    levelsweep::RoundWatch watch(levelsweep::Limits{});
    const float at = WatchFor(watch, 90.f);
    ASSERT_GE(at, 0.f) << "no stall seen in 90 s";
    EXPECT_EQ(watch.ending(), Ending::Loop);
    // The minute is the default limit of Limits. The 90 s allowed above leave room to tell a late
    // stall from none at all.
    EXPECT_NEAR(at, 60.f, 0.1f);
    EXPECT_NEAR(watch.longestStall(), 60.f, 0.1f) << "the stall is the whole minute";
    // World y grows upwards. The check fails if the watch hands back the paddle's position or a
    // zero one instead of the ball's own.
    EXPECT_GT(watch.ball().y, driver->launchPoint().y + 100.f) << "the looping ball is reported where it is";
}

TEST_F(Watch, BallAtRestInFlightIsWedged) {
    driver->placeBall(0, AboveTheFloor(), pf::Vec2());
    levelsweep::RoundWatch watch(levelsweep::Limits{});
    const float at = WatchFor(watch, 10.f);
    ASSERT_GE(at, 0.f) << "a ball at rest was not seen";
    EXPECT_EQ(watch.ending(), Ending::Wedged);
    // A ball that does not move is given up after 2 s by the default limits, long before the
    // minute a moving one gets, so the ending must be Wedged and not Loop.
    EXPECT_NEAR(at, 2.f, 0.1f);
}

TEST_F(Watch, BallThatComesBackToThePaddleIsNoLoop) {
    levelsweep::Limits limits;
    // Shorter than the default but longer than one 4 s stretch. Three stretches add up to 12 s, so
    // if coming back to the paddle did not restart the count, the second round would already end
    // as a loop.
    limits.loopSeconds = 5.f;
    levelsweep::RoundWatch watch(limits);
    for (int k = 0; k < 3; ++k) {
        // Every four seconds the ball is put back down near the paddle: the field is making progress.
        driver->placeBall(0, AboveTheFloor(), pf::Vec2(0.37f, 0.93f).getNormalized() * 420.f);
        EXPECT_LT(WatchFor(watch, 4.f), 0.f) << "round " << k;
        // A few frames, 60 units above the launch point, are enough for the watch to see the ball
        // back; at this speed it climbs only about 20 units in 0.05 s.
        driver->placeBall(0, driver->launchPoint() + pf::Vec2(0.f, 60.f), pf::Vec2(0.3f, 0.95f) * 420.f);
        EXPECT_LT(WatchFor(watch, 0.05f), 0.f);
    }
    // The same watch serves all three rounds, so this is the longest single stretch: near 4 s,
    // where a sum over the rounds would be about 12 s.
    EXPECT_GT(watch.longestStall(), 3.5f) << "four seconds up in the field";
    EXPECT_LT(watch.longestStall(), 4.1f) << "each stretch ends when the ball is back";
}

// One whole run of shipped level 1: the time it is allowed and the ending that must follow. The
// name becomes part of the test's name.
struct RunCase {
    const char* name;
    float timeLimit;
    Ending ending;
};

class Run : public testing::TestWithParam<RunCase> {};

TEST_P(Run, ShippedLevelOneEndsAsExpected) {
    levelsweep::RunSetup setup;
    setup.level = 1;
    // Only the time limit is changed; the loop and wedge limits keep their defaults, so a stuck
    // ball would still end the run under its own name.
    setup.limits.timeLimit = GetParam().timeLimit;
    const levelsweep::RunResult r = levelsweep::playVariant(setup);
    EXPECT_EQ(r.ending, GetParam().ending) << levelsweep::endingName(r.ending);
    // The tenth of a second of slack lets the run overshoot its limit by the frames it takes to
    // notice.
    EXPECT_LE(r.seconds, GetParam().timeLimit + 0.1f);
    if (r.ending == Ending::Cleared) {
        EXPECT_EQ(r.bricksLeft, 0);
        EXPECT_EQ(r.stars, 3) << "level 1 is cleared well within a minute";
        EXPECT_EQ(r.livesLost, 0);
        EXPECT_GT(r.stallSeconds, 0.f) << "every flight up to the bricks is a stretch without progress";
        EXPECT_LT(r.stallSeconds, 10.f);
    } else {
        EXPECT_GT(r.bricksLeft, 0);
    }
}

// 900 s is far more than the level needs, so that run stops because the field is empty; 5 s is too
// short to break every brick, so the other must stop with some left.
INSTANTIATE_TEST_SUITE_P(Limits, Run,
                         testing::Values(RunCase{"Cleared", 900.f, Ending::Cleared},
                                         RunCase{"OutOfTime", 5.f, Ending::Timeout}),
                         [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// A plain TEST can share the name Run with the parameterized suite, because gtest registers the
// latter under its prefix, as Limits/Run.
TEST(Run, LevelWithoutABrickDoesNotStart) {
    test::LevelFiles files;
    files.writeLevel(1, test::LevelJson(6, 6, test::GreyFloor(6, 2)));
    levelsweep::RunSetup setup;
    setup.level = 1;
    setup.assetRoot = files.root();
    EXPECT_EQ(levelsweep::playVariant(setup).ending, Ending::NoRound);
}

// levelcheck lays a level out without the game; its cells, ball and ceiling must be the game's.
struct Grid {
    int width, height;
};

class Geometry : public testing::TestWithParam<Grid> {};

TEST_P(Geometry, TrapCheckSeesTheGamesField) {
    test::LevelFiles files;
    const Grid g = GetParam();
    // One brick is enough to make the level start. What it holds does not matter here, since the
    // geometry under test is worked out from width and height alone.
    files.writeLevel(1, test::LevelJson(g.width, g.height, {test::Brick(0, 0)}));
    // One screen shape, then a taller and a wider one. The expected geometry is the same for all
    // three, so the field must keep its size in world units and only its origin may move.
    for (const auto& [w, h] : {std::pair{450, 800}, {450, 975}, {600, 800}}) {
        test::DriverOptions o;
        o.level = 1;
        o.width = w;
        o.height = h;
        o.extraAssetRoots.push_back(files.root());
        test::Driver driver(o);
        ASSERT_NE(driver.game(), nullptr);
        const GamePlayTest::tagData& d = driver.game()->GetData();
        // These positions count from the band's lower left corner while the game's are in world
        // units, so the corner is subtracted from each game position before comparing.
        const levelcheck::FieldGeometry f = levelcheck::fieldGeometry(g.width, g.height);
        // The band's lower left corner in the world: the band is 720 high and its top 205 below the screen's.
        const pf::Vec2 band(g_v2Origin.x, g_szScreen.height - 205.f - 720.f);
        const std::string where = std::to_string(g.width) + " x " + std::to_string(g.height) + " at " +
                                  std::to_string(w) + "x" + std::to_string(h);
        EXPECT_NEAR(f.cellX(0), d.vCellPos[0][0].x - band.x, 1e-2) << where;
        EXPECT_NEAR(f.cellX(g.width - 1), d.vCellPos[0][g.width - 1].x - band.x, 1e-2) << where;
        EXPECT_NEAR(f.cellY(0), d.vCellPos[0][0].y - band.y, 1e-2) << where;
        EXPECT_NEAR(f.cellY(g.height - 1), d.vCellPos[g.height - 1][0].y - band.y, 1e-2) << where;
        // The pitch is the distance from one cell to the next, so it is the cell's width plus the
        // gap, not the width alone.
        EXPECT_NEAR(f.pitch, d.szCell.width + d.v2Gap.x, 1e-3) << where;
        EXPECT_NEAR(f.ball, d.szBall.width - d.v2Gap.x, 1e-3) << where;
        EXPECT_NEAR(f.ceiling(), driver.ceiling() - band.y, 1e-2) << where << ": the top bar moved";
        // Taking the left margin off twice assumes equal margins on both sides, so this also fails
        // if the field is no longer centred.
        EXPECT_NEAR(levelcheck::kBandSide, g_szScreen.width - 2 * g_v2Origin.x, 1e-2)
            << where << ": the walls moved";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, Geometry,
                         testing::Values(Grid{10, 10}, Grid{17, 16}, Grid{11, 15}, Grid{26, 13}),
                         [](const testing::TestParamInfo<Grid>& i) {
                             // gtest allows only letters, digits and underscores in such names, so
                             // a grid is written like 17x16.
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

// Builds one finished run for the report tests. By default it is a flawless one, three stars and
// no life lost; fields without a parameter keep their initial values until a test sets them.
levelsweep::JobResult Result(int level, const char* mode, int variant, Ending e, float seconds, int stars = 3,
                             int livesLost = 0) {
    levelsweep::JobResult r;
    r.job = {level, mode, variant};
    r.result.ending = e;
    r.result.seconds = seconds;
    r.result.stars = stars;
    r.result.livesLost = livesLost;
    return r;
}

TEST(Report, RowsCountClearsTimesStarsLivesAndFailures) {
    const std::vector<levelsweep::LevelRow> rows = levelsweep::tabulate({
        Result(2, "hard", 0, Ending::Cleared, 50.f),
        Result(1, "normal", 1, Ending::Cleared, 30.f, 3, 1),
        Result(1, "normal", 0, Ending::Cleared, 70.f, 2),
        Result(1, "normal", 2, Ending::Loop, 400.f, 1, 2),
        Result(1, "hard", 0, Ending::Cleared, 40.f),
    });
    // Five runs handed over out of order fall into three rows, one per level and mode: 1 normal, 1
    // hard, 2 hard.
    ASSERT_EQ(rows.size(), 3u);
    // Sorting by name would put hard first, so this pins the order of the modes.
    EXPECT_EQ(rows[0].mode, "normal") << "normal before hard";
    EXPECT_EQ(rows[0].runs, 3);
    EXPECT_EQ(rows[0].cleared, 2);
    // The cleared runs took 30 s and 70 s, and with an even count the median is the mean of the
    // middle two: 50. The looped run's 400 s counts neither here nor as the worst time.
    EXPECT_FLOAT_EQ(rows[0].medianSeconds, 50.f) << "the middle of the cleared runs";
    EXPECT_FLOAT_EQ(rows[0].worstSeconds, 70.f);
    // Stars come from cleared runs too: the looped run had 1, yet the minimum is 2.
    EXPECT_EQ(rows[0].minStars, 2);
    EXPECT_EQ(rows[0].maxStars, 3);
    EXPECT_EQ(rows[0].threeStars, 1);
    // Lives, unlike times and stars, are counted over all runs: 1 + 0 + 2 = 3, and the worst 2
    // belong to the run that looped.
    EXPECT_EQ(rows[0].livesLost, 3);
    EXPECT_EQ(rows[0].worstLivesLost, 2);
    ASSERT_EQ(rows[0].failures.size(), 1u);
    EXPECT_EQ(rows[0].failures[0].job.variant, 2);
    EXPECT_EQ(rows[1].mode, "hard");
    EXPECT_EQ(rows[2].level, 2);
}

// Each row's median is the middle of that row's own cleared runs, whatever
// order the workers report in and wherever the row falls in the table (the
// first, one in the middle, the very last); failed runs take no part.
TEST(Report, EveryRowsMedianIsTheMiddleOfItsOwnClearedRuns) {
    struct Row {
        int level;
        const char* mode;
        std::vector<float> cleared;
        float median;
    };
    // The rows have odd and even numbers of cleared runs, with times out of order. For 20, 100, 80
    // and 60 the middle two are 60 and 80, so the median is 70.
    const std::vector<Row> table = {
        {1, "normal", {30.f, 70.f, 50.f}, 50.f},
        {1, "hard", {40.f, 10.f}, 25.f},
        {3, "normal", {90.f}, 90.f},
        {4, "normal", {12.f, 14.f, 11.f, 13.f, 15.f}, 13.f},
        {4, "hard", {20.f, 100.f, 80.f, 60.f}, 70.f},
    };
    std::vector<levelsweep::JobResult> results;
    for (const Row& r : table) {
        int variant = 0;
        for (float t : r.cleared) results.push_back(Result(r.level, r.mode, variant++, Ending::Cleared, t));
        // One failed run per row, slow enough to show if it were counted: the first row's median
        // would go from 50 to 60.
        results.push_back(Result(r.level, r.mode, variant, Ending::Timeout, 999.f));
    }
    // Workers finish in any order: the last level's runs first.
    std::reverse(results.begin(), results.end());
    // After the reversal the last row's five runs lead. Moving three of them to the end splits
    // that row over both ends of the list, so tabulate cannot rely on a row's runs lying together.
    std::rotate(results.begin(), results.begin() + 3, results.end());
    const std::vector<levelsweep::LevelRow> rows = levelsweep::tabulate(results);
    ASSERT_EQ(rows.size(), table.size());
    const std::string printed = levelsweep::levelTable(rows);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(std::to_string(table[i].level) + " " + table[i].mode);
        EXPECT_EQ(rows[i].level, table[i].level);
        EXPECT_EQ(rows[i].mode, table[i].mode);
        EXPECT_FLOAT_EQ(rows[i].medianSeconds, table[i].median);
        char line[64];
        // Must match the columns of levelTable to the space. The second count is one higher than
        // the first because of the row's timed-out run; the medians are whole or lose nothing the
        // test needs when printed without decimals.
        std::snprintf(line, sizeof line, "%5d  %-6s  %3zu/%-3zu  %8.0f", table[i].level, table[i].mode,
                      table[i].cleared.size(), table[i].cleared.size() + 1,
                      static_cast<double>(table[i].median));
        EXPECT_NE(printed.find(line), std::string::npos) << "the table prints it:\n" << printed;
    }
}

TEST(Report, SpikeIsALevelFarSlowerThanItsNeighbours) {
    std::vector<levelsweep::JobResult> runs;
    for (int n = 1; n <= 30; ++n)
        runs.push_back(Result(n, "normal", 0, Ending::Cleared, n == 15 ? 200.f : n == 16 ? 120.f : 50.f));
    // With a factor of 3 the bar is 150 s over neighbours at 50 s: level 15's 200 s passes it,
    // level 16's 120 s does not.
    const std::vector<levelsweep::Spike> spikes = levelsweep::findSpikes(levelsweep::tabulate(runs), 3.f, 10);
    ASSERT_EQ(spikes.size(), 1u) << "120 s is less than three times 50 s";
    EXPECT_EQ(spikes[0].level, 15);
    // Level 16 is a neighbour as well, but its 120 s does not shift a median as it would a mean.
    EXPECT_FLOAT_EQ(spikes[0].around, 50.f);
}

// Thirty levels of 20 runs each: level 15 is changed per case, its neighbours clear in 80 s with
// stretches of 10 s without progress.
struct BreachCase {
    const char* name;
    float median;   // of level 15's runs
    float slowest;  // its slowest run
    float stall;    // its longest stretch without progress
    Ending last;    // how its last run ended
    int lives;      // lives its first five runs lost each
    // What findBreaches must report for level 15, in the order it reports it.
    std::vector<levelsweep::Breach::Kind> kinds;
};

class Breaches : public testing::TestWithParam<BreachCase> {};

TEST_P(Breaches, LevelBreaksTheRulesItShould) {
    const BreachCase& c = GetParam();
    std::vector<levelsweep::JobResult> runs;
    for (int n = 1; n <= 30; ++n) {
        for (int v = 0; v < 20; ++v) {
            const bool odd = n == 15;
            // Run 19 carries the slowest time and the ending under test, the other nineteen the
            // median, so one odd run leaves level 15's median as given. The other levels cycle
            // through 80, 81 and 82 s, which makes their median 81.
            levelsweep::JobResult r =
                Result(n, "normal", v, odd && v == 19 ? c.last : Ending::Cleared,
                       odd ? (v == 19 ? c.slowest : c.median) : 80.f + static_cast<float>(v % 3));
            // The long stall sits in run 7 alone, so the stall message can be checked for naming
            // that variant.
            r.result.stallSeconds = odd && v == 7 ? c.stall : 10.f;
            // Read as two nested choices: level 15's first five runs lose the case's lives;
            // otherwise the first run of an odd level loses one. Half the neighbours thus lose 1
            // in 20 runs, or 0.025 a run on average.
            r.result.livesLost = odd && v < 5 ? c.lives : n % 2 && v == 0 ? 1 : 0;
            runs.push_back(r);
        }
    }
    const std::vector<levelsweep::Breach> found =
        levelsweep::findBreaches(levelsweep::tabulate(runs), levelsweep::LevelRules{});
    std::vector<levelsweep::Breach::Kind> kinds;
    for (const levelsweep::Breach& b : found) {
        // The other 29 levels are within the rules, so a breach reported on one of them is a
        // failure in itself.
        EXPECT_EQ(b.level, 15) << levelsweep::breachList({b});
        kinds.push_back(b.kind);
    }
    EXPECT_EQ(kinds, c.kinds) << levelsweep::breachList(found);
    if (c.kinds.size() == 1 && c.kinds[0] == levelsweep::Breach::Stall) {
        EXPECT_NE(found[0].what.find("variant 7"), std::string::npos) << found[0].what;
    }
}

using K = levelsweep::Breach::Kind;
// The neighbours' median is 81 s: 90 is in line, 48 is about 0.6 of it and 135 about 1.7 times it.
// For unevenness 271 is just over three times 90, and 700 is over three times 200. Two lives in
// five of 20 runs make 0.5 a run.
INSTANTIATE_TEST_SUITE_P(
    Report, Breaches,
    testing::Values(
        BreachCase{"InLine", 90.f, 200.f, 40.f, Ending::Cleared, 0, {}},
        BreachCase{"LongStall", 90.f, 200.f, 61.f, Ending::Cleared, 0, {K::Stall}},
        BreachCase{"SlowestRunFarFromTheMedian", 90.f, 271.f, 40.f, Ending::Cleared, 0, {K::Uneven}},
        BreachCase{"NotCleared", 90.f, 90.f, 40.f, Ending::Loop, 0, {K::Failed}},
        BreachCase{"Dip", 48.f, 60.f, 40.f, Ending::Cleared, 0, {K::Dip}},
        BreachCase{"Bump", 135.f, 200.f, 40.f, Ending::Cleared, 0, {K::Bump}},
        // Level 15 loses 0.25 of a life per run, its neighbours 0.025: within the band.
        BreachCase{"SomeLivesLost", 90.f, 200.f, 40.f, Ending::Cleared, 1, {}},
        BreachCase{"ManyLivesLost", 90.f, 200.f, 40.f, Ending::Cleared, 2, {K::Deadly}},
        BreachCase{"BumpAndUneven", 200.f, 700.f, 40.f, Ending::Cleared, 0, {K::Uneven, K::Bump}}),
    [](const testing::TestParamInfo<BreachCase>& i) { return std::string(i.param.name); });

TEST(Report, CurveGivesEachLevelItsNeighboursMedianAndLivesPerRun) {
    std::vector<levelsweep::JobResult> runs;
    // Level n clears in 10n seconds, so each expected median can be read off the level numbers.
    // Two lives in one run of four give 0.5 per run.
    for (int n = 1; n <= 12; ++n) {
        for (int v = 0; v < 4; ++v)
            runs.push_back(
                Result(n, "normal", v, Ending::Cleared, 10.f * static_cast<float>(n), 3, v == 0 ? 2 : 0));
    }
    // A run in another mode, which must neither add a point to the normal curve nor change level
    // 3's.
    runs.push_back(Result(3, "hard", 0, Ending::Cleared, 99.f));
    const std::vector<levelsweep::CurvePoint> curve =
        levelsweep::difficultyCurve(levelsweep::tabulate(runs), "normal", 4);
    ASSERT_EQ(curve.size(), 12u) << "one point per level of the mode";
    EXPECT_EQ(curve[5].level, 6);
    EXPECT_FLOAT_EQ(curve[5].median, 60.f);
    EXPECT_FLOAT_EQ(curve[5].around, 60.f) << "levels 4, 5, 7 and 8";
    // Level 1 has no neighbours below it, so the window of four takes 20, 30, 40 and 50 s, whose
    // median is 35.
    EXPECT_FLOAT_EQ(curve[0].around, 35.f) << "shifted inwards at the end: levels 2 to 5";
    EXPECT_FLOAT_EQ(curve[5].livesPerRun, 0.5f);
    EXPECT_TRUE(levelsweep::difficultyCurve(levelsweep::tabulate(runs), "easy", 4).empty());
}

TEST(Report, CurvePlotIsAPictureOfTheCurve) {
    std::vector<levelsweep::JobResult> runs;
    for (int n = 1; n <= 60; ++n)
        runs.push_back(
            Result(n, "normal", 0, Ending::Cleared, n == 30 ? 200.f : 40.f + static_cast<float>(n)));
    const std::vector<levelsweep::LevelRow> rows = levelsweep::tabulate(runs);
    const std::string font = std::string(BF_FONT_ROOT) + "/Font/DejaVuSans.ttf";
    const std::string png = testing::TempDir() + "/curve.png";
    std::string error;
    ASSERT_TRUE(levelsweep::writeCurvePlot(rows, "normal", levelsweep::LevelRules{}, font, png, error))
        << error;
    SDL_Surface* picture = IMG_Load(png.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 1200);
    EXPECT_EQ(picture->h, 700);
    SDL_FreeSurface(picture);
    // A mode without rows must fail with a message that names it, not leave an empty picture; a
    // font that cannot be opened must fail as well.
    EXPECT_FALSE(levelsweep::writeCurvePlot(rows, "hard", levelsweep::LevelRules{}, font, png, error));
    EXPECT_NE(error.find("hard"), std::string::npos) << error;
    EXPECT_FALSE(
        levelsweep::writeCurvePlot(rows, "normal", levelsweep::LevelRules{}, font + ".missing", png, error));
}

TEST(Report, ResultLineReadsBackAndNonsenseDoesNot) {
    levelsweep::JobResult r = Result(182, "hard", 11, Ending::Wedged, 22.5f, 2, 1);
    // Set to values other than the initial ones, so that a field lost on the way through the text
    // line shows.
    r.result.bricksLeft = 44;
    r.result.stallSeconds = 12.25f;
    r.result.ball = {90.f, 1064.f};
    levelsweep::JobResult back;
    ASSERT_TRUE(levelsweep::decodeResult(levelsweep::encodeResult(r), back));
    EXPECT_EQ(back.job.level, 182);
    EXPECT_EQ(back.job.mode, "hard");
    EXPECT_EQ(back.result.ending, Ending::Wedged);
    EXPECT_EQ(back.result.bricksLeft, 44);
    EXPECT_FLOAT_EQ(back.result.stallSeconds, 12.25f);
    // The position is compared loosely, as the line may carry it rounded; 12.25 above has an exact
    // binary value and must come back unchanged.
    EXPECT_NEAR(back.result.ball.y, 1064.f, 0.1f);
    // An empty line, one cut short, an unknown ending, words for numbers, and a known ending
    // followed by eight numbers where the melted line has nine.
    for (const char* bad : {"", "182 hard", "182 hard 11 melted 1 2 3 4 5 6 7 8 9", "x y z",
                            "182 hard 11 wedged 22.5 2 1 44 90 1064 0 0"})
        EXPECT_FALSE(levelsweep::decodeResult(bad, back)) << '"' << bad << '"';
}

// The sample CI sweeps: the first ten levels and three that used to catch balls, three variants each,
// in worker processes. Every run must clear.
TEST(Sweep, SampleOfShippedLevelsClearsInWorkerProcesses) {
    // Standard error is folded into the pipe, so what the tool or its workers complain about
    // appears in the failure message.
    const std::string command =
        test::EmulatorPrefix() + std::string(BF_BINARY_DIR) +
        "/tools/levelsweep/levelsweep --levels 1-10,90,182,260 --modes normal --variants 3 "
        "-j 2 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // The output is read to its end before this, so the tool cannot block on a full pipe while
    // pclose waits for it. The result is a wait status, whose exit code means something only after
    // a normal exit.
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Levels 1 to 10 and three more make 13, times one mode and three variants: 39 runs. This line
    // proves that the whole sample was run, which a zero failure count alone would not.
    EXPECT_NE(out.find("13 levels x 1 modes x 3 variants = 39 runs in 2 processes"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Failures: 0 of 39 runs"), std::string::npos) << out;
}

}  // namespace
