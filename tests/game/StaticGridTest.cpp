// The grid over the field's resting shapes: a box query finds exactly the
// shapes whose boxes meet it, each once, on a lattice of touching bricks (where
// every edge is shared), at its edges and corners, beyond the grid and for boxes
// of any size; it stays right as shapes come, go, move, sleep and wake; and in
// the game every brick stands in one cell of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/ChipmunkPrivate.h"
#include "game/HastySpace.h"
#include "game/SpaceStep.h"
#include "game/StaticGrid.h"
#include "tests/game/GameFixture.h"

namespace {

// Bricks as the game lays them out: centres computed in float from the column
// and row, boxes of cell + gap, so that neighbours' boxes touch.
constexpr float kSide = 51.f, kGap = 0.2f * kSide, kX0 = 30.3f, kY0 = 411.7f;
constexpr int kColumns = 12, kRows = 9;

pf::Vec2 CellCentre(int col, int row) {
    const float fi = static_cast<float>(row + 1), fj = static_cast<float>(col + 1);
    return {kX0 + fj * kSide - 0.5f * kSide + fj * kGap, kY0 + fi * kSide - 0.5f * kSide + fi * kGap};
}

// The upper right corner of a brick's cell, where it meets three others.
cpVect Corner(int col, int row) {
    const pf::Vec2 c = CellCentre(col, row);
    return cpv(c.x + 0.5 * (kSide + kGap), c.y + 0.5 * (kSide + kGap));
}

struct Lattice {
    cpSpace* space = nullptr;
    std::vector<cpShape*> shapes;  // every static shape, for the brute-force answer
    std::vector<cpBody*> bodies;

    Lattice() {
        space = cpHastySpaceNew();
        cpSpaceUseSpatialHash(space, kSide, 8000);
        const float pitch = kSide + kGap;
        const pf::Vec2 first = CellCentre(0, 0);
        static_grid::Install(space, cpv(first.x - 0.5 * pitch, first.y - 0.5 * pitch), pitch);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) AddBrick(CellCentre(c, r));
        // Walls around, as thick as the game's.
        AddWall(cpBBNew(-70, 300, 30, 1300));
        AddWall(cpBBNew(750, 300, 850, 1300));
        AddWall(cpBBNew(-70, 1200, 850, 1300));
    }
    ~Lattice() {
        for (cpShape* s : shapes) cpSpaceRemoveShape(space, s), cpShapeFree(s);
        for (cpBody* b : bodies) cpSpaceRemoveBody(space, b), cpBodyFree(b);
        cpHastySpaceFree(space);
    }
    cpShape* AddBrick(pf::Vec2 at) {
        cpBody* body = cpSpaceAddBody(space, cpBodyNewStatic());
        cpBodySetPosition(body, cpv(at.x, at.y));
        bodies.push_back(body);
        cpShape* s = cpSpaceAddShape(space, cpBoxShapeNew(body, kSide + kGap, kSide + kGap, 0));
        shapes.push_back(s);
        return s;
    }
    cpShape* AddWall(cpBB bb) {
        cpShape* s = cpSpaceAddShape(space, cpBoxShapeNew2(cpSpaceGetStaticBody(space), bb, 0));
        shapes.push_back(s);
        return s;
    }
    void Forget(cpShape* s) {
        cpSpaceRemoveShape(space, s);
        shapes.erase(std::find(shapes.begin(), shapes.end(), s));
        cpShapeFree(s);
    }

    /// What the static index reports for bb, in the order it reports it.
    std::vector<cpShape*> Found(cpBB bb) const {
        std::vector<cpShape*> out;
        cpSpatialIndexQuery(
            space->staticShapes, nullptr, bb,
            [](void*, void* other, cpCollisionID id, void* data) {
                static_cast<std::vector<cpShape*>*>(data)->push_back(static_cast<cpShape*>(other));
                return id;
            },
            &out);
        return out;
    }
    /// Every static shape whose box meets bb.
    std::vector<cpShape*> Meeting(cpBB bb) const {
        std::vector<cpShape*> out;
        for (cpShape* s : shapes)
            if (cpSpaceContainsShape(space, s) && cpBBIntersects(bb, s->bb)) out.push_back(s);
        std::sort(out.begin(), out.end());
        return out;
    }
    /// Whether bb's answer holds exactly the shapes that meet it, each once.
    ::testing::AssertionResult AnswersExactly(cpBB bb) const {
        std::vector<cpShape*> found = Found(bb);
        std::sort(found.begin(), found.end());
        if (std::adjacent_find(found.begin(), found.end()) != found.end())
            return ::testing::AssertionFailure() << "a shape was reported twice";
        const std::vector<cpShape*> want = Meeting(bb);
        if (found != want)
            return ::testing::AssertionFailure()
                   << "found " << found.size() << " shapes, " << want.size() << " meet the box (" << bb.l
                   << ", " << bb.b << ", " << bb.r << ", " << bb.t << ")";
        return ::testing::AssertionSuccess();
    }
};

// Boxes that touch a shape's box from each side and at each corner, only along an edge or at a point.
std::vector<cpBB> Touching(cpBB s, cpFloat size) {
    std::vector<cpBB> out;
    const cpFloat mx = 0.5 * (s.l + s.r), my = 0.5 * (s.b + s.t);
    out.push_back(cpBBNew(s.l - size, my - 1, s.l, my + 1));  // left
    out.push_back(cpBBNew(s.r, my - 1, s.r + size, my + 1));  // right
    out.push_back(cpBBNew(mx - 1, s.b - size, mx + 1, s.b));  // below
    out.push_back(cpBBNew(mx - 1, s.t, mx + 1, s.t + size));  // above
    out.push_back(cpBBNew(s.l - size, s.b - size, s.l, s.b));
    out.push_back(cpBBNew(s.r, s.b - size, s.r + size, s.b));
    out.push_back(cpBBNew(s.l - size, s.t, s.l, s.t + size));
    out.push_back(cpBBNew(s.r, s.t, s.r + size, s.t + size));
    out.push_back(cpBBNew(s.l, s.b, s.l, s.b));  // a point on the corner
    return out;
}

}  // namespace

TEST(StaticGrid, BallSizedBoxesAnywhereFindExactlyTheShapesTheyMeet) {
    Lattice f;
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> x(-100.0, 880.0), y(250.0, 1350.0);
    const cpFloat radius = 0.5 * (kSide - kGap);
    size_t found = 0;
    for (int i = 0; i < 20000; ++i) {
        const cpBB bb = cpBBNewForCircle(cpv(x(rng), y(rng)), radius);
        ASSERT_TRUE(f.AnswersExactly(bb)) << "box " << i;
        found += f.Found(bb).size();
    }
    EXPECT_GT(found, 20000u) << "the boxes should mostly lie among the bricks";
}

TEST(StaticGrid, BoxesTouchingAnEdgeOrACornerFindTheShape) {
    Lattice f;
    for (cpShape* s : f.shapes) {
        for (cpFloat size : {0.25 * kSide, 0.8 * kSide, 3.5 * kSide}) {
            for (const cpBB& bb : Touching(s->bb, size)) {
                ASSERT_TRUE(f.AnswersExactly(bb));
                const std::vector<cpShape*> found = f.Found(bb);
                ASSERT_NE(std::find(found.begin(), found.end(), s), found.end())
                    << "a touching box missed it";
            }
        }
    }
}

TEST(StaticGrid, AnyBoxFindsExactlyWhatItMeets) {
    Lattice f;
    const cpFloat inf = std::numeric_limits<cpFloat>::infinity(), nan = std::nan("");
    struct Case {
        const char* name;
        cpBB bb;
    };
    const Case cases[] = {
        {"the whole field", cpBBNew(-100, 200, 900, 1400)},
        {"a row of bricks", cpBBNew(0, 600, 800, 601)},
        {"three cells each way", cpBBNew(200, 600, 390, 790)},
        {"beyond the grid's lower left", cpBBNew(-5000, -5000, -4000, -4000)},
        {"beyond it and over its corner", cpBBNew(-5000, -5000, 40, 450)},
        {"far away", cpBBNew(1e12, 1e12, 1e12 + 1, 1e12 + 1)},
        {"endless", cpBBNew(-inf, -inf, inf, inf)},
        {"a speck over a corner four bricks share", cpBBNewForExtents(Corner(3, 3), 0.5, 0.5)},
    };
    for (const Case& c : cases) EXPECT_TRUE(f.AnswersExactly(c.bb)) << c.name;
    EXPECT_EQ(f.Found(cases[7].bb).size(), 4u);
    // Boxes no shape has: they cover no cell, as in Chipmunk's hash.
    EXPECT_TRUE(f.Found(cpBBNew(nan, nan, nan, nan)).empty()) << "not a number";
    EXPECT_TRUE(f.Found(cpBBNew(450, 1290, 300, 1210)).empty()) << "inside out, within the top wall";
}

TEST(StaticGrid, ShapesThatComeGoAndMoveAreFoundWhereTheyAre) {
    Lattice f;
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> x(-100.0, 880.0), y(250.0, 1350.0);
    auto checkAll = [&](const char* after) {
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(f.AnswersExactly(cpBBNewForCircle(cpv(x(rng), y(rng)), 20.0))) << after;
        for (cpShape* s : f.shapes)
            for (const cpBB& bb : Touching(s->bb, 20.0)) ASSERT_TRUE(f.AnswersExactly(bb)) << after;
    };

    // Bricks broken, as the removal pass takes them out.
    for (int i = 0; i < 40; i += 3) f.Forget(f.shapes[static_cast<size_t>(i)]);
    checkAll("bricks were removed");

    // A brick moved and reindexed alone, then several moved and the static shapes reindexed.
    cpShape* brick = f.shapes[50];
    const cpBB before = brick->bb;
    cpBodySetPosition(cpShapeGetBody(brick), cpv(400.3, 333.3));
    cpSpaceReindexShapesForBody(f.space, cpShapeGetBody(brick));
    checkAll("a brick moved");
    const std::vector<cpShape*> atOldPlace = f.Found(cpBBNewForExtents(cpBBCenter(before), 5, 5));
    EXPECT_EQ(std::find(atOldPlace.begin(), atOldPlace.end(), brick), atOldPlace.end());
    for (size_t i = 60; i < 70; ++i) {
        cpBody* b = cpShapeGetBody(f.shapes[i]);
        cpBodySetPosition(b, cpvadd(cpBodyGetPosition(b), cpv(7.7, -31.9)));
    }
    cpSpaceReindexStatic(f.space);
    checkAll("bricks moved and the static shapes were reindexed");

    // A shape beyond the grid makes it grow; one far beyond is kept at its edge.
    const int columns = static_grid::Columns(f.space), rows = static_grid::Rows(f.space);
    f.AddWall(cpBBNew(900, 300, 1000, 400));
    EXPECT_GT(static_grid::Columns(f.space), columns);
    EXPECT_EQ(static_grid::Rows(f.space), rows);
    const int grown = static_grid::Columns(f.space);
    f.AddWall(cpBBNew(-99999, -99999, -99000, -99989));  // where the game parks the border
    EXPECT_EQ(static_grid::Columns(f.space), grown) << "a shape far away made the grid huge";
    EXPECT_EQ(static_grid::Rows(f.space), rows);
    checkAll("shapes came beyond the grid");
    EXPECT_TRUE(f.AnswersExactly(cpBBNew(-99999.5, -99999.5, -99998, -99998)));
}

TEST(StaticGrid, ABodyAsleepIsFoundAmongTheRestingShapesUntilItWakes) {
    Lattice f;
    cpSpaceSetSleepTimeThreshold(f.space, 0.05);
    cpBody* body = cpSpaceAddBody(f.space, cpBodyNew(1, 1));
    cpBodySetPosition(body, cpv(400, 350));
    cpShape* shape = cpSpaceAddShape(f.space, cpCircleShapeNew(body, 10, cpvzero));
    const cpBB around = cpBBNewForCircle(cpv(400, 350), 12);
    auto onGrid = [&] {
        const std::vector<cpShape*> found = f.Found(around);
        return std::find(found.begin(), found.end(), shape) != found.end();
    };
    EXPECT_FALSE(onGrid());
    for (int i = 0; i < 40; ++i) space_step::Step(f.space, 1.0 / 80.0);
    ASSERT_TRUE(cpBodyIsSleeping(body));
    EXPECT_TRUE(onGrid());
    cpBodyActivate(body);
    EXPECT_FALSE(onGrid());
    cpSpaceRemoveShape(f.space, shape);
    cpShapeFree(shape);
    cpSpaceRemoveBody(f.space, body);
    cpBodyFree(body);
}

TEST(StaticGrid, PutInPlaceAgainOrReplacedByTheHashItStaysRight) {
    Lattice f;
    const float pitch = kSide + kGap;
    static_grid::Install(f.space, cpv(5.5, 7.25), 0.5 * pitch);  // a second grid over the same hash
    EXPECT_TRUE(static_grid::IsInstalled(f.space));
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> x(-100.0, 880.0), y(250.0, 1350.0);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(f.AnswersExactly(cpBBNewForCircle(cpv(x(rng), y(rng)), 20.0)));
    cpSpaceUseSpatialHash(f.space, kSide, 8000);  // frees the grid, keeps the shapes
    EXPECT_FALSE(static_grid::IsInstalled(f.space));
    EXPECT_EQ(static_grid::Columns(f.space), 0);
    static_grid::Install(f.space, cpvzero, pitch);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(f.AnswersExactly(cpBBNewForCircle(cpv(x(rng), y(rng)), 20.0)));
}

// --- In the game --------------------------------------------------------------

class StaticGridGame : public GameFixture {};

TEST_F(StaticGridGame, EveryBrickStandsInOneCellOfTheGrid) {
    struct Size {
        int width, height;
        int screenHeight;  // pixels, 450 wide
        size_t every;      // bricks looked at: every n-th
    };
    // Up to the largest level the loader takes, on a tall screen: a grid of some 40,000 cells.
    for (const Size& size : {Size{5, 5, 800, 1}, Size{10, 10, 800, 1}, Size{12, 7, 975, 1},
                             Size{20, 20, 800, 1}, Size{120, 120, 975, 97}}) {
        std::vector<std::string> items;
        for (int r = 0; r < size.height; ++r)
            for (int c = 0; c < size.width; ++c)
                items.push_back(test::Brick(c, r, (r + c) % 4 ? ITEM_BRICK : ITEM_GRAY_BRICK, 1 + c % 5));
        test::DriverOptions options;
        options.height = size.screenHeight;
        Boot(test::LevelJson(size.width, size.height, items), 1, options);
        cpSpace* space = Game().GetSpace();
        ASSERT_TRUE(static_grid::IsInstalled(space));
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        ASSERT_EQ(Data().vBrick.size(), static_cast<size_t>(size.width * size.height));
        for (size_t i = 0; i < Data().vBrick.size(); i += size.every) {
            const GamePlayTest::ItemPtr& brick = Data().vBrick[i];
            ASSERT_EQ(static_grid::CellsHolding(space, GamePlayTest::FirstShape(brick->pBody)), 1)
                << "brick at column " << brick->nCol << ", row " << brick->nRow;
        }
        // The walls lie on the grid too, over many cells.
        for (const GamePlayTest::ItemPtr& wall : Data().vBody) {
            if (wall->nType < ITEM_WALL_LEFT || wall->nType > ITEM_WALL_BOTTOM) continue;
            EXPECT_GT(static_grid::CellsHolding(space, GamePlayTest::FirstShape(wall->pBody)), 1);
        }
        driver.reset();
    }
}
