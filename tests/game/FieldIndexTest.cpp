// The field's index of moving shapes against Chipmunk's own spatial hash: the
// game with either comes to the same field after 2,000 steps of 800 balls,
// and every query of the space (point, box, shape, segment, swept segment)
// finds the same shapes, with the static shapes in Chipmunk's hash or on the
// bricks' grid; shapes move between the lists when their filter changes and
// between the indexes when their body sleeps and wakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "game/FieldIndex.h"
#include "game/HastySpace.h"
#include "game/ItemFilters.h"
#include "game/SpaceStep.h"
#include "game/StaticGrid.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr cpBitmask kSwarm = item_filter::kBallCat | item_filter::kFireBallCat;

// 10 × 10: a grey floor, rows of bricks to break at the top and grey posts between.
std::string MixedField() {
    std::vector<std::string> items = test::GreyFloor(10);
    for (int c = 0; c < 10; ++c) items.push_back(test::Brick(c, 9, ITEM_BRICK, 1 + c % 5));
    for (int c = 1; c < 10; c += 3) items.push_back(test::Brick(c, 4, ITEM_GRAY_BRICK));
    return test::LevelJson(10, 10, items);
}

struct BallState {
    cpVect p, v;
};

}  // namespace

class FieldIndexGame : public GameFixture {
protected:
    /// Boots the mixed field with count balls flying, on the field's index or on Chipmunk's hash.
    void Fill(int count, bool stockIndex) {
        Boot(MixedField());
        cpSpace* space = Game().GetSpace();
        ASSERT_TRUE(field_index::IsInstalled(space));
        if (stockIndex) {
            cpSpaceUseSpatialHash(space, Data().szCell.width, 10 * Data().nBallMax);
            ASSERT_FALSE(field_index::IsInstalled(space));
        }
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
        GamePlayTest::tagData& d = Data();
        // The border above the bottom keeps the balls in play.
        d.pProtect->setVisible(true);
        d.pProtect->setPosition(d.v2Launch.x, d.v2Launch.y - 40.f);
        const float r = 0.5f * (d.szBall.width - d.v2Gap.x);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> x(r + 5.f, 720.f - r - 5.f), y(d.v2Launch.y + 20.f, 600.f),
            angle(0.f, 6.2831853f);
        for (int i = 0; i < count; ++i) {
            const float a = angle(rng);
            const pf::Vec2 at(x(rng), y(rng)), v = pf::Vec2(std::cos(a), std::sin(a)) * d.fBallSpeed;
            if (i == 0)
                driver->placeBall(0, at, v);
            else
                driver->addBall(at, v);
        }
    }

    std::vector<BallState> Balls() {
        std::vector<BallState> out;
        for (const GamePlayTest::ItemPtr& b : Data().vBall)
            out.push_back({cpBodyGetPosition(b->pBody), cpBodyGetVelocity(b->pBody)});
        return out;
    }
};

TEST_F(FieldIndexGame, EightHundredBallsEndWhereTheyEndOnChipmunksHash) {
    std::vector<BallState> ours, stock;
    size_t oursBricks = 0, stockBricks = 0;
    int oursLives = 0, stockLives = 0;
    for (bool useStock : {false, true}) {
        Fill(800, useStock);
        driver->step(1000);  // two steps a frame: 2,000 steps
        (useStock ? stock : ours) = Balls();
        (useStock ? stockBricks : oursBricks) = driver->bricks().size();
        (useStock ? stockLives : oursLives) = driver->lives();
        driver.reset();
    }
    ASSERT_EQ(ours.size(), stock.size());
    EXPECT_GT(ours.size(), 700u);
    EXPECT_LT(oursBricks, 17u) << "no brick broke: the run did not exercise the contact rules";
    EXPECT_EQ(oursBricks, stockBricks);
    EXPECT_EQ(oursLives, stockLives);
    double worst = 0.0;
    for (size_t i = 0; i < ours.size(); ++i) {
        worst = std::max({worst, cpvdist(ours[i].p, stock[i].p), cpvdist(ours[i].v, stock[i].v)});
        ASSERT_NEAR(ours[i].p.x, stock[i].p.x, 1e-6) << "ball " << i;
        ASSERT_NEAR(ours[i].p.y, stock[i].p.y, 1e-6) << "ball " << i;
        ASSERT_NEAR(ours[i].v.x, stock[i].v.x, 1e-6) << "ball " << i;
        ASSERT_NEAR(ours[i].v.y, stock[i].v.y, 1e-6) << "ball " << i;
    }
    std::printf("800 balls after 2,000 steps: largest difference %.3g\n", worst);
}

TEST_F(FieldIndexGame, BallsAreTheSwarmAndPaddleBorderAndPropsTheOthers) {
    Fill(50, false);
    cpSpace* space = Game().GetSpace();
    EXPECT_EQ(field_index::SwarmCount(space), 50);
    EXPECT_EQ(field_index::OtherCount(space), 2);  // paddle and border
    Game().ChangeBallType(0, 0, ITEM_FIRE_BALL);   // a fire ball is still never paired with a ball
    Game().CreateProp(pf::Vec2(360.f, 700.f));
    driver->step(1);
    EXPECT_EQ(field_index::SwarmCount(space), 50);
    EXPECT_EQ(field_index::OtherCount(space), 2 + static_cast<int>(Data().vProp.size()));
}

// --- A bare space, the same shapes on either index -----------------------

namespace {

struct Field {
    cpSpace* space = nullptr;
    std::vector<cpShape*> balls, others, statics;
    std::vector<cpBody*> bodies;

    /// ours: the field's index for the moving shapes; grid: the static shapes on the grid too.
    Field(bool ours, int ballCount, bool grid = false) {
        space = cpHastySpaceNew();
        cpSpaceUseSpatialHash(space, 60.0, 8000);
        if (grid) static_grid::Install(space, cpv(3.0, -7.0), 60.0);
        if (ours) field_index::Install(space, kSwarm);
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> x(0.0, 700.0), y(0.0, 1200.0);
        for (int i = 0; i < 12; ++i) {
            cpShape* s =
                cpSpaceAddShape(space, cpBoxShapeNew2(cpSpaceGetStaticBody(space),
                                                      cpBBNewForExtents(cpv(x(rng), y(rng)), 30, 30), 0));
            cpShapeSetFilter(s, item_filter::For(ITEM_GRAY_BRICK));
            statics.push_back(s);
        }
        for (int i = 0; i < ballCount + 3; ++i) {
            cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 12, cpvzero)));
            cpBodySetPosition(b, cpv(x(rng), y(rng)));
            bodies.push_back(b);
            const bool ball = i < ballCount;
            cpShape* s =
                cpSpaceAddShape(space, ball ? cpCircleShapeNew(b, 12, cpvzero) : cpBoxShapeNew(b, 90, 20, 0));
            cpShapeSetFilter(s, item_filter::For(ball ? ITEM_BALL : ITEM_CONTROL));
            (ball ? balls : others).push_back(s);
        }
        cpSpaceReindexStatic(space);
        cpSpaceStep(space, 0.001);  // boxes cached
    }
    ~Field() {
        for (cpShape* s : balls) cpSpaceRemoveShape(space, s), cpShapeFree(s);
        for (cpShape* s : others) cpSpaceRemoveShape(space, s), cpShapeFree(s);
        for (cpShape* s : statics) cpSpaceRemoveShape(space, s), cpShapeFree(s);
        for (cpBody* b : bodies) cpSpaceRemoveBody(space, b), cpBodyFree(b);
        cpHastySpaceFree(space);
    }
    /// Index of a shape among balls, others, statics.
    int Id(const cpShape* s) const {
        for (const std::vector<cpShape*>* list : {&balls, &others, &statics}) {
            auto it = std::find(list->begin(), list->end(), s);
            if (it != list->end())
                return static_cast<int>(it - list->begin()) + (list == &balls    ? 0
                                                               : list == &others ? 10000
                                                                                 : 20000);
        }
        return -1;
    }
};

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// What one query found: the shapes (sorted), or the first one and where along the segment.
struct Answer {
    bool swept = false;  // a segment with a radius
    std::vector<int> shapes;
    double alpha = -1.0;  // first-hit queries: where along the segment
};

// Every query of the space, run at a few places.
std::vector<Answer> AskEverything(const Field& f) {
    std::vector<Answer> answers;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> x(0.0, 700.0), y(0.0, 1200.0);
    const cpShapeFilter all = CP_SHAPE_FILTER_ALL;
    struct Ctx {
        const Field* f;
        std::vector<int>* hits;
    };
    auto found = [&](bool swept, std::vector<int>& hits, double alpha = -1.0) {
        answers.push_back({swept, Sorted(hits), alpha});
        hits.clear();
    };
    for (int q = 0; q < 40; ++q) {
        const cpVect p = cpv(x(rng), y(rng)), p2 = cpv(x(rng), y(rng));
        std::vector<int> hits;
        Ctx ctx{&f, &hits};
        cpSpacePointQuery(
            f.space, p, 40.0, all,
            [](cpShape* s, cpVect, cpFloat, cpVect, void* d) {
                auto* c = static_cast<Ctx*>(d);
                c->hits->push_back(c->f->Id(s));
            },
            &ctx);
        found(false, hits);
        cpSpaceBBQuery(
            f.space, cpBBNewForExtents(p, 80, 50), all,
            [](cpShape* s, void* d) {
                auto* c = static_cast<Ctx*>(d);
                c->hits->push_back(c->f->Id(s));
            },
            &ctx);
        found(false, hits);
        for (cpFloat radius : {0.0, 12.0}) {
            cpSpaceSegmentQuery(
                f.space, p, p2, radius, all,
                [](cpShape* s, cpVect, cpVect, cpFloat, void* d) {
                    auto* c = static_cast<Ctx*>(d);
                    c->hits->push_back(c->f->Id(s));
                },
                &ctx);
            found(radius > 0.0, hits);
            cpSegmentQueryInfo first{};
            if (cpShape* s = cpSpaceSegmentQueryFirst(f.space, p, p2, radius, all, &first))
                hits.push_back(f.Id(s));
            found(radius > 0.0, hits, first.alpha);
        }
        cpPointQueryInfo nearest{};
        if (cpShape* n = cpSpacePointQueryNearest(f.space, p, 100.0, all, &nearest)) hits.push_back(f.Id(n));
        found(false, hits);
        cpShape* probe = f.balls[static_cast<size_t>(q) % f.balls.size()];
        cpSpaceShapeQuery(
            f.space, probe,
            [](cpShape* s, cpContactPointSet*, void* d) {
                auto* c = static_cast<Ctx*>(d);
                c->hits->push_back(c->f->Id(s));
            },
            &ctx);
        found(false, hits);
    }
    return answers;
}

}  // namespace

TEST(FieldIndex, EveryQueryFindsWhatChipmunksHashFinds) {
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "static shapes on the grid" : "static shapes in the hash");
        Field ours(true, 300, grid), stock(false, 300);
        const std::vector<Answer> a = AskEverything(ours), b = AskEverything(stock);
        ASSERT_EQ(a.size(), b.size());
        size_t nonEmpty = 0, more = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            nonEmpty += !a[i].shapes.empty();
            if (!a[i].swept) {
                EXPECT_EQ(a[i].shapes, b[i].shapes) << "query " << i;
                continue;
            }
            // The hash offers only the shapes in the cells the bare segment crosses, so a
            // swept query misses balls the sweep touches; ours offers them all.
            if (a[i].alpha >= 0.0)
                EXPECT_LE(a[i].alpha, b[i].alpha) << "query " << i << ": a nearer hit, never a farther one";
            else
                EXPECT_TRUE(std::includes(a[i].shapes.begin(), a[i].shapes.end(), b[i].shapes.begin(),
                                          b[i].shapes.end()))
                    << "query " << i;
            more += a[i].shapes != b[i].shapes;
        }
        EXPECT_GT(nonEmpty, a.size() / 3) << "the queries should find something";
        std::printf("swept queries where the field's index found more than the hash: %zu of %zu\n", more,
                    a.size() / 2);
    }
}

TEST(FieldIndex, InsertRemoveContainsAndSleepKeepTheShapesWhereTheyBelong) {
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "static shapes on the grid" : "static shapes in the hash");
        Field f(true, 20, grid);
        cpSpace* space = f.space;
        EXPECT_EQ(field_index::SwarmCount(space), 20);
        EXPECT_EQ(field_index::OtherCount(space), 3);
        EXPECT_TRUE(cpSpaceContainsShape(space, f.balls[4]));
        cpSpaceRemoveShape(space, f.balls[4]);
        EXPECT_FALSE(cpSpaceContainsShape(space, f.balls[4]));
        EXPECT_EQ(field_index::SwarmCount(space), 19);
        cpSpaceAddShape(space, f.balls[4]);
        EXPECT_EQ(field_index::SwarmCount(space), 20);

        // A ball whose filter now meets balls leaves the swarm at the next step, and comes back.
        cpShapeSetFilter(f.balls[0], cpShapeFilterNew(0, item_filter::kBallCat, CP_ALL_CATEGORIES));
        space_step::Step(space, 1.0 / 80.0);
        EXPECT_EQ(field_index::SwarmCount(space), 19);
        EXPECT_EQ(field_index::OtherCount(space), 4);
        cpShapeSetFilter(f.balls[0], item_filter::For(ITEM_BALL));
        space_step::Step(space, 1.0 / 80.0);
        EXPECT_EQ(field_index::SwarmCount(space), 20);

        // Bodies at rest fall asleep into the static index and wake back into ours.
        cpSpaceSetSleepTimeThreshold(space, 0.05);
        for (cpBody* b : f.bodies) cpBodySetVelocity(b, cpvzero);
        for (int i = 0; i < 40; ++i) space_step::Step(space, 1.0 / 80.0);
        EXPECT_TRUE(cpBodyIsSleeping(f.bodies[0]));
        EXPECT_LT(field_index::SwarmCount(space) + field_index::OtherCount(space), 23);
        for (cpBody* b : f.bodies) cpBodyActivate(b);
        space_step::Step(space, 1.0 / 80.0);
        EXPECT_EQ(field_index::SwarmCount(space), 20);
        EXPECT_EQ(field_index::OtherCount(space), 3);
    }
}

TEST(FieldIndex, ContactsBetweenOthersAndWithStaticShapesAreFound) {
    // Two boxes overlapping each other and a static box; balls overlapping both.
    for (int setup : {0, 1, 2}) {
        const bool ours = setup > 0, grid = setup == 2;
        cpSpace* space = cpSpaceNew();
        cpSpaceUseSpatialHash(space, 60.0, 100);
        if (grid) static_grid::Install(space, cpvzero, 60.0);
        if (ours) field_index::Install(space, kSwarm);
        std::vector<cpBody*> bodies;
        std::vector<cpShape*> shapes;
        auto add = [&](cpVect at, bool ball) {
            cpBody* b = cpSpaceAddBody(space, cpBodyNew(1, 1));
            cpBodySetPosition(b, at);
            cpShape* s =
                cpSpaceAddShape(space, ball ? cpCircleShapeNew(b, 10, cpvzero) : cpBoxShapeNew(b, 40, 40, 0));
            cpShapeSetFilter(s, ball ? item_filter::For(ITEM_BALL)
                                     : cpShapeFilterNew(0, item_filter::kControlCat, CP_ALL_CATEGORIES));
            bodies.push_back(b);
            shapes.push_back(s);
        };
        add(cpv(0, 0), false);
        add(cpv(30, 0), false);
        add(cpv(0, 25), true);
        add(cpv(5, 25), true);  // overlaps the other ball: never a contact
        cpShape* wall = cpSpaceAddShape(
            space, cpBoxShapeNew2(cpSpaceGetStaticBody(space), cpBBNew(-100, -60, 100, -15), 0));
        cpShapeSetFilter(wall, cpShapeFilterNew(0, item_filter::kWallCat, CP_ALL_CATEGORIES));
        int contacts = 0;
        cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space);
        h->userData = &contacts;
        h->beginFunc = [](cpArbiter*, cpSpace*, cpDataPointer d) -> cpBool {
            ++*static_cast<int*>(d);
            return cpFalse;
        };
        space_step::Step(space, 1.0 / 80.0);
        // box–box, each box with the wall, each ball with box 1, the second ball with box 2;
        // never ball–ball (their filters)
        EXPECT_EQ(contacts, 6) << (grid   ? "the field's index and the grid"
                                   : ours ? "the field's index"
                                          : "Chipmunk's hash");
        cpSpaceRemoveShape(space, wall);
        cpShapeFree(wall);
        for (cpShape* s : shapes) cpSpaceRemoveShape(space, s), cpShapeFree(s);
        for (cpBody* b : bodies) cpSpaceRemoveBody(space, b), cpBodyFree(b);
        cpSpaceFree(space);
    }
}
