// A sprite bound to a Chipmunk body: drawn where the body is, current inside
// the physics step, and moving the body when placed.
#include <chipmunk/chipmunk.h>
extern "C" {
#include <chipmunk/cpHastySpace.h>
}

#include <algorithm>
#include <random>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/PhysicsSprite.h"

namespace bftest {
namespace {

class PhysicsSpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Red on the left, blue on the right, so the angle shows.
        writePng("ball.png", 8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
    }
    std::shared_ptr<pf::PhysicsSprite> ballSprite() {
        auto s = pf::PhysicsSprite::create("ball.png");
        EXPECT_NE(s, nullptr);
        s->setContentSize(pf::Size(40.f, 8.f));
        scene_->addChild(s);
        return s;
    }
};

TEST_F(PhysicsSpriteTest, DrawsAtTheBodysPositionAndAngle) {
    cpBody* body = cpBodyNew(1, 1);
    cpBodySetPosition(body, cpv(30.0, 60.0));
    auto s = ballSprite();
    s->setBody(body);
    EXPECT_EQ(s->getPosition(), pf::Vec2(30.f, 60.f));
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 20.f, 61.f), kRed);
    EXPECT_EQ(at(img, 40.f, 61.f), kBlue);

    // A quarter turn counter-clockwise (Chipmunk's sense) lifts the right half up.
    cpBodySetPosition(body, cpv(50.0, 100.0));
    cpBodySetAngle(body, CP_PI / 2);
    img = frame();
    EXPECT_EQ(at(img, 51.f, 110.f), kBlue);
    EXPECT_EQ(at(img, 51.f, 90.f), kRed);
    EXPECT_NEAR(s->getRotation(), -90.f, 1e-3f);

    s->setBody(nullptr);
    cpBodyFree(body);
}

TEST_F(PhysicsSpriteTest, SettingThePositionMovesTheBody) {
    cpBody* body = cpBodyNewKinematic();
    auto s = ballSprite();
    s->setBody(body);
    s->setPosition(70.f, 20.f);
    EXPECT_EQ(cpBodyGetPosition(body).x, 70.0);
    EXPECT_EQ(cpBodyGetPosition(body).y, 20.0);
    s->setPositionY(s->getPositionY() - 5.f);  // how falling props move
    EXPECT_EQ(cpBodyGetPosition(body).y, 15.0);
    s->setRotation(90.f);
    EXPECT_NEAR(cpBodyGetAngle(body), -CP_PI / 2, 1e-6);
    s->setBody(nullptr);
    cpBodyFree(body);
}

TEST_F(PhysicsSpriteTest, StaticBodyShapesAreReindexedWhenMoved) {
    cpSpace* space = cpSpaceNew();
    cpBody* wall = cpBodyNewStatic();
    cpSpaceAddBody(space, wall);
    cpShape* box = cpSpaceAddShape(space, cpBoxShapeNew(wall, 10, 10, 0));
    auto s = ballSprite();
    s->setBody(wall);
    s->setPosition(200.f, 0.f);
    cpPointQueryInfo info;
    EXPECT_NE(cpSpacePointQueryNearest(space, cpv(200, 0), 0, CP_SHAPE_FILTER_ALL, &info), nullptr);
    EXPECT_EQ(cpSpacePointQueryNearest(space, cpv(0, 0), 0, CP_SHAPE_FILTER_ALL, &info), nullptr);
    s->setBody(nullptr);
    cpSpaceRemoveShape(space, box);
    cpShapeFree(box);
    cpSpaceRemoveBody(space, wall);
    cpBodyFree(wall);
    cpSpaceFree(space);
}

// What the game does in a contact callback: read the ball sprite's position
// while the threaded space is stepping, with no frame drawn in between.
struct Seen {
    pf::PhysicsSprite* sprite = nullptr;
    cpBody* body = nullptr;
    int contacts = 0;
    float spriteX = 0.f;
    double bodyX = 0.0;
};

cpBool recordBegin(cpArbiter*, cpSpace* space, cpDataPointer data) {
    auto* seen = static_cast<Seen*>(data);
    (void)space;
    ++seen->contacts;
    seen->spriteX = seen->sprite->getPositionX();
    seen->bodyX = cpBodyGetPosition(seen->body).x;
    return cpTrue;
}

TEST_F(PhysicsSpriteTest, PositionIsCurrentInsideTheThreadedStep) {
    cpSpace* space = cpHastySpaceNew();
    cpHastySpaceSetThreads(space, 0);
    cpBody* ball = cpSpaceAddBody(space, cpBodyNew(1, cpMomentForCircle(1, 0, 2, cpvzero)));
    cpBodySetPosition(ball, cpv(0, 0));
    cpBodySetVelocity(ball, cpv(600, 0));
    cpShape* circle = cpSpaceAddShape(space, cpCircleShapeNew(ball, 2, cpvzero));
    cpBody* wallBody = cpSpaceGetStaticBody(space);
    cpShape* wall = cpSpaceAddShape(space, cpSegmentShapeNew(wallBody, cpv(50, -50), cpv(50, 50), 1));
    cpShapeSetElasticity(circle, 1);
    cpShapeSetElasticity(wall, 1);

    auto s = ballSprite();
    s->setBody(ball);
    Seen seen{s.get(), ball};
    cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space);
    h->beginFunc = recordBegin;
    h->userData = &seen;

    for (int i = 0; i < 10; ++i) {
        cpHastySpaceStep(space, 1.0 / 80.0);
        EXPECT_FLOAT_EQ(s->getPositionX(), static_cast<float>(cpBodyGetPosition(ball).x))
            << "after step " << i;
    }
    ASSERT_GT(seen.contacts, 0);
    EXPECT_FLOAT_EQ(seen.spriteX, static_cast<float>(seen.bodyX));
    EXPECT_GT(seen.spriteX, 40.f);

    // The game frees the space and its bodies before the sprites die, then unbinds.
    s->setBody(nullptr);
    cpSpaceRemoveShape(space, circle);
    cpSpaceRemoveShape(space, wall);
    cpSpaceRemoveBody(space, ball);
    cpShapeFree(circle);
    cpShapeFree(wall);
    cpBodyFree(ball);
    cpHastySpaceFree(space);
}

TEST_F(PhysicsSpriteTest, UnbindingAfterTheBodyIsFreedTouchesNothing) {
    cpBody* first = cpBodyNew(1, 1);
    auto s = ballSprite();
    s->setBody(first);
    cpBodyFree(first);  // the order the game's scene exit uses
    s->setBody(nullptr);
    s->setPosition(10.f, 10.f);
    EXPECT_EQ(s->getPosition(), pf::Vec2(10.f, 10.f));

    // A sprite that dies bound leaves no stale follower behind for a new body.
    cpBody* second = cpBodyNew(1, 1);
    {
        auto other = pf::PhysicsSprite::create("ball.png");
        other->setBody(second);
    }
    cpBodySetVelocity(second, cpv(10, 0));
    cpSpace* space = cpSpaceNew();
    cpSpaceAddBody(space, second);
    cpSpaceStep(space, 0.1);  // would call into the dead sprite if it were still followed
    cpSpaceRemoveBody(space, second);
    cpBodyFree(second);
    cpSpaceFree(space);
}

TEST_F(PhysicsSpriteTest, ThousandsOfSpritesEachFollowTheirOwnBody) {
    // Bound and unbound in a shuffled order, as balls come and go in a round.
    cpSpace* space = cpSpaceNew();
    std::vector<cpBody*> bodies;
    std::vector<std::shared_ptr<pf::PhysicsSprite>> sprites;
    for (int i = 0; i < 3000; ++i) {
        bodies.push_back(cpSpaceAddBody(space, cpBodyNew(1, 1)));
        cpBodySetVelocity(bodies.back(), cpv(i, -i));
        sprites.push_back(pf::PhysicsSprite::create());
        sprites.back()->setBody(bodies.back());
    }
    std::mt19937 rng(4);
    std::vector<size_t> order(bodies.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t k = 0; k < order.size() / 2; ++k) sprites[order[k]]->setBody(nullptr);
    for (size_t k = 0; k < order.size() / 4; ++k) sprites[order[k]]->setBody(bodies[order[k]]);
    cpSpaceStep(space, 1.0);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        const bool bound = k < order.size() / 4 || k >= order.size() / 2;
        ASSERT_EQ(sprites[i]->getBody(), bound ? bodies[i] : nullptr) << i;
        EXPECT_EQ(sprites[i]->getPositionX(), bound ? static_cast<float>(i) : 0.f) << "sprite " << i;
    }
    for (auto& s : sprites) s->setBody(nullptr);
    for (cpBody* b : bodies) cpSpaceRemoveBody(space, b), cpBodyFree(b);
    cpSpaceFree(space);
}

}  // namespace
}  // namespace bftest
