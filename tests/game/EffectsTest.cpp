// What a hit and a lost ball leave on screen: a break effect in the brick's
// colour at its place that outlives the brick's body, a lost ball that falls
// on and fades, both gone again on their own, a bounded number of them however
// many balls go at once, and the switch in their particle files.
#include <string>
#include <vector>

#include "game/GameEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "tests/game/GameFixture.h"

namespace {

using test::Brick;
using test::LevelJson;

// One brick of palette colour 3 in the middle of an open field.
std::string OneBrick() {
    // The second brick, in a top corner, keeps the round from being won when the first one breaks.
    return LevelJson(9, 9, {Brick(4, 2, ITEM_BRICK, 3), Brick(0, 8)});
}

// Looks at direct children only and returns the first particle system, or null if there is none.
const pf::ParticleSystem* BurstOf(const pf::Node* effect) {
    for (const auto& child : effect->getChildren())
        if (auto* p = dynamic_cast<const pf::ParticleSystem*>(child.get())) return p;
    return nullptr;
}

// Each comparison adds 1 for a sprite and 0 for another node.
int SpritesIn(const pf::Node* effect) {
    int n = 0;
    for (const auto& child : effect->getChildren())
        n += dynamic_cast<const pf::Sprite*>(child.get()) != nullptr;
    return n;
}

}  // namespace

class EffectsTest : public GameFixture {
protected:
    // Valid only after Boot, and to be fetched anew after each Boot, as the layer belongs to the
    // current game scene.
    pf::Node& Layer() { return *Game().GetEffects()->GetLayer(); }
    void Launch() {
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
    }
};

TEST_F(EffectsTest, ABrokenBrickFlashesAndBurstsInItsColourWhereItStood) {
    Boot(OneBrick());
    Launch();
    // The copied handle keeps the item reachable after the field drops it, and the position is
    // saved now because pNode is null once the brick breaks.
    const auto brick = Data().vBrick.front();
    const pf::Vec2 at = brick->pNode->getPosition();
    // A real hit: the ball comes straight up under the brick.
    driver->placeBall(0, at - pf::Vec2(0.f, 2.f * Data().szCell.height), pf::Vec2(0.05f, 1.f) * 420.f);
    // Stops at the first frame without the brick, so the effect is examined while the flash is
    // still there. The 30 frames are only a limit for a miss.
    for (int i = 0; i < 30 && Data().vBrick.size() == 2; ++i) driver->step(1);
    ASSERT_EQ(Data().vBrick.size(), 1u) << "the brick was not hit";
    EXPECT_EQ(brick->pNode, nullptr) << "the brick's sprite and body are gone";

    ASSERT_EQ(Layer().getChildrenCount(), 1u);
    const pf::Node* effect = Layer().getChildren().front().get();
    EXPECT_EQ(effect->getPosition(), at);
    const pf::ParticleSystem* burst = BurstOf(effect);
    ASSERT_NE(burst, nullptr);
    const pf::Color3B colour = GamePlayTest::PaletteColor(3);
    // Palette channels run from 0 to 255, particle colours from 0 to 1. One palette step is about
    // 0.0039, so a tolerance of 0.001 still notices a channel that is off by one.
    EXPECT_NEAR(burst->getConfig().startColor.r, colour.r / 255.f, 1e-3);
    EXPECT_NEAR(burst->getConfig().startColor.g, colour.g / 255.f, 1e-3);
    EXPECT_NEAR(burst->getConfig().startColor.b, colour.b / 255.f, 1e-3);
    EXPECT_EQ(SpritesIn(effect), 1) << "the flash";
    driver->step(6);
    EXPECT_GT(burst->getParticleCount(), 0) << "chips fly";
    driver->run(0.2f);
    // The effect pointer is used again next, so this first makes sure the layer still holds it.
    ASSERT_EQ(Layer().getChildrenCount(), 1u);
    EXPECT_EQ(SpritesIn(effect), 0) << "the flash has faded and is drawn no more";

    driver->run(1.f);
    EXPECT_EQ(Layer().getChildrenCount(), 0u) << "the effect removes itself";
}

TEST_F(EffectsTest, ALostBallFallsOnAndFadesWhereItLeft) {
    Boot(OneBrick());
    Launch();
    const pf::Vec2 exit(300.f, Data().v2Launch.y - 40.f);
    driver->placeBall(0, exit, pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
    for (int i = 0; i < 10 && Layer().getChildrenCount() == 0; ++i) driver->step(1);
    ASSERT_EQ(Layer().getChildrenCount(), 1u);
    const pf::Node* effect = Layer().getChildren().front().get();
    EXPECT_LT(effect->getPosition().y, Data().v2Launch.y - 40.f) << "where the ball went out";
    const pf::Sprite* ghost = nullptr;
    for (const auto& child : effect->getChildren())
        if (auto* s = dynamic_cast<const pf::Sprite*>(child.get())) ghost = s;
    ASSERT_NE(ghost, nullptr);
    const float y0 = ghost->getPositionY();
    driver->run(0.2f);
    EXPECT_LT(ghost->getPositionY(), y0) << "it goes on falling";
    EXPECT_LT(ghost->getOpacity(), 255) << "and fades";
    // By now 0.5 s have passed since the ghost was found. Its sprite may be gone, so the sprites
    // are counted and the ghost pointer is not touched again.
    driver->run(0.3f);
    ASSERT_EQ(Layer().getChildrenCount(), 1u);
    EXPECT_EQ(SpritesIn(effect), 0) << "faded out, it is drawn no more";
    driver->run(1.f);
    EXPECT_EQ(Layer().getChildrenCount(), 0u);
}

TEST_F(EffectsTest, EightHundredLostBallsLeaveNoNodeBehind) {
    Boot(OneBrick());
    Launch();
    // Taken with one ball in the scene. One fresh ball is there at the end as well, so the counts
    // must match exactly.
    const size_t sceneChildren = Game().getChildrenCount();
    const pf::Vec2 low(360.f, Data().v2Launch.y - 30.f);
    // With the launched ball this makes 800. The offsets run from -160 at i = 0 to 152 at i = 39
    // and then repeat, so the balls start between x = 200 and 512, twenty to a place.
    for (int i = 0; i < 799; ++i)
        driver->addBall(low + pf::Vec2(static_cast<float>(i % 40) * 8.f - 160.f, 0.f),
                        pf::Vec2(0.2f, -1.f).getNormalized() * 420.f);
    driver->placeBall(0, low, pf::Vec2(-0.2f, -1.f).getNormalized() * 420.f);
    ASSERT_EQ(Data().vBall.size(), 800u);
    size_t most = 0;
    for (int i = 0; i < 120; ++i) {
        driver->step(1);
        // The peak is taken frame by frame, since the layer is empty again by the end and would
        // hide an overrun.
        most = std::max(most, Layer().getChildrenCount());
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, static_cast<size_t>(GameEffects::kMaxRunning));
    EXPECT_EQ(Data().vBall.size(), 1u) << "a fresh ball waits on the paddle";
    EXPECT_EQ(Layer().getChildrenCount(), 0u);
    EXPECT_EQ(Game().getChildrenCount(), sceneChildren) << "every lost ball's sprite is gone";
}

TEST_F(EffectsTest, ASwitchedOffEffectFileShowsNothing) {
    // Covers two ways to have no effect: a readable file that is switched off and one that cannot
    // be parsed. Both are written before Boot.
    files.write("plist/brick_break.plist", R"({ "enabled": false, "maxParticles": 10 })");
    files.write("plist/ball_lost.plist", "not a particle file");
    Boot(OneBrick());
    Launch();
    driver->killBrick(0);
    driver->placeBall(0, pf::Vec2(300.f, Data().v2Launch.y - 40.f), pf::Vec2(0.f, -420.f));
    // Working effects are still in the layer after 0.3 s, so an empty layer here means they never
    // appeared, not that they have ended.
    driver->run(0.3f);
    EXPECT_EQ(Data().vBrick.size(), 1u);
    EXPECT_EQ(Layer().getChildrenCount(), 0u);
}
