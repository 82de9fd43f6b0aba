// Particle systems from our JSON files: emission over time and where the
// particles live when the emitter or its parent moves.
#include "RenderFixture.h"
#include "platform/render/ParticleSystem.h"

namespace bftest {
namespace {

// Still, long-lived, opaque white squares, so each shows where it was born.
constexpr const char* kStill = R"({
  "texture": "dot.png", "maxParticles": 50, "emissionRate": 100, "duration": -1,
  "life": 10, "lifeVar": 0, "speed": 0, "speedVar": 0, "posVar": [0, 0],
  "startSize": 6, "startSizeVar": 0, "endSize": -1,
  "startColor": [255, 255, 255, 255], "endColor": [255, 255, 255, 255],
  "blend": "alpha", "positionType": "free"
})";

class ParticleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolidPng("plist/dot.png", 4, 4, kWhite);
        writeText("plist/still.plist", kStill);
    }
    /// Runs frames of 1/60 s.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) director().mainLoop(1.f / 60.f);
    }
};

TEST_F(ParticleTest, ReadsTheFileAndTheImageBesideIt) {
    auto ps = pf::ParticleSystem::create("plist/still.plist");
    ASSERT_NE(ps, nullptr);
    const pf::ParticleConfig& c = ps->getConfig();
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.life, 10.f);
    EXPECT_EQ(c.positionType, pf::ParticlePositionType::FREE);
    EXPECT_EQ(c.blend, pf::BlendMode::ALPHA);
    EXPECT_FLOAT_EQ(c.startColor.a, 1.f);
}

TEST_F(ParticleTest, BadFilesGiveNoSystem) {
    EXPECT_EQ(pf::ParticleSystem::create("plist/none.plist"), nullptr);
    for (const char* text : {"", "garbage", "{\"maxParticles\": ", "[]"}) {
        writeText("plist/bad.plist", text);
        EXPECT_EQ(pf::ParticleSystem::create("plist/bad.plist"), nullptr) << text;
    }
    // Wrong types keep defaults; a missing image falls back to a built-in dot.
    writeText("plist/odd.plist",
              R"({"maxParticles": "many", "life": null, "startColor": [1], "texture": "nope.png"})");
    auto ps = pf::ParticleSystem::create("plist/odd.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getConfig().maxParticles, pf::ParticleConfig().maxParticles);
}

TEST_F(ParticleTest, EmitsContinuouslyUpToTheLimitAndStopsAfterItsDuration) {
    auto ps = pf::ParticleSystem::create("plist/still.plist");
    scene_->addChild(ps);
    run(15);  // 0.25 s at 100 per second
    EXPECT_NEAR(ps->getParticleCount(), 25, 1);
    run(60);
    EXPECT_EQ(ps->getParticleCount(), 50) << "capped at maxParticles";

    ps->resetSystem();
    ps->setDuration(0.1f);
    run(30);
    EXPECT_FALSE(ps->isActive());
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLife) {
    writeText("plist/short.plist", R"({"texture": "dot.png", "maxParticles": 20, "emissionRate": 60,
        "life": 0.5, "duration": 0.2})");
    auto ps = pf::ParticleSystem::create("plist/short.plist");
    ps->setAutoRemoveOnFinish(true);
    scene_->addChild(ps);
    run(6);
    EXPECT_GT(ps->getParticleCount(), 0);
    run(60);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr) << "removed itself once done";
}

TEST_F(ParticleTest, ParticlesLiveInTheSpaceTheirPositionTypeNames) {
    // Emit at A for a moment, stop, then move the emitter (or its parent) by 40 units.
    struct Case {
        const char* what;
        pf::ParticlePositionType type;
        bool moveParent;
        bool atOldPlace;  // true: the particles stayed behind
    };
    const Case cases[] = {
        {"free, emitter moves", pf::ParticlePositionType::FREE, false, true},
        {"free, parent moves", pf::ParticlePositionType::FREE, true, true},
        {"relative, emitter moves", pf::ParticlePositionType::RELATIVE, false, true},
        {"relative, parent moves", pf::ParticlePositionType::RELATIVE, true, false},
        {"grouped, emitter moves", pf::ParticlePositionType::GROUPED, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_->removeAllChildren();
        auto parent = pf::Node::create();
        parent->setPosition(20.f, 50.f);
        scene_->addChild(parent);
        auto ps = pf::ParticleSystem::create("plist/still.plist");
        ps->setPositionType(c.type);
        ps->setPosition(10.f, 50.f);  // world (30, 100)
        parent->addChild(ps);
        run(3);
        ps->stopSystem();
        ASSERT_GT(ps->getParticleCount(), 0);
        if (c.moveParent)
            parent->setPosition(60.f, 50.f);
        else
            ps->setPosition(50.f, 50.f);
        run(1);
        pf::PixelImage img = frame();
        EXPECT_EQ(at(img, 30.f, 100.f) == kWhite, c.atOldPlace);
        EXPECT_EQ(at(img, 70.f, 100.f) == kWhite, !c.atOldPlace);
    }
}

TEST_F(ParticleTest, ColourFadesOverLifeAndTheNodeTints) {
    writeText("plist/fade.plist", R"({"texture": "dot.png", "maxParticles": 1, "emissionRate": 1000,
        "life": 1, "startSize": 10, "startColor": [255, 255, 255, 255], "endColor": [255, 255, 255, 0]})");
    auto ps = pf::ParticleSystem::create("plist/fade.plist");
    ps->setPosition(50.f, 100.f);
    scene_->addChild(ps);
    run(1);
    EXPECT_RGB_NEAR(at(frame(), 50.f, 100.f), kWhite, 6);
    run(30);  // half its life
    EXPECT_RGB_NEAR(at(frame(), 50.f, 100.f), pf::Color4B(128, 128, 128, 255), 8);
    ps->setColor(pf::Color3B(255, 0, 0));
    EXPECT_RGB_NEAR(at(frame(), 50.f, 100.f), pf::Color4B(128, 0, 0, 255), 8);
}

// Rates no emitter can keep (found by fuzz_particles: 2.2e14 a second) fill the
// pool and go on; the count of particles due never overflows.
TEST_F(ParticleTest, AbsurdRatesFillThePoolAndNoMore) {
    for (const char* rate : {"221100000000000", "1e39", "3e38"}) {
        SCOPED_TRACE(rate);
        writeText("plist/fast.plist", std::string(R"({"texture": "dot.png", "maxParticles": 39, "life": 0.3,
                  "duration": -1, "emissionRate": )") +
                                          rate + "}");
        auto ps = pf::ParticleSystem::create("plist/fast.plist");
        ASSERT_NE(ps, nullptr);
        scene_->addChild(ps);
        run(10);
        EXPECT_EQ(ps->getParticleCount(), 39);
        ps->removeFromParent();
    }
    // A life of almost nothing makes the default rate (max / life) absurd as well.
    writeText("plist/brief.plist",
              R"({"texture": "dot.png", "maxParticles": 20, "life": 1e-40, "duration": -1})");
    auto brief = pf::ParticleSystem::create("plist/brief.plist");
    ASSERT_NE(brief, nullptr);
    scene_->addChild(brief);
    run(3);
    EXPECT_LE(brief->getParticleCount(), 20);
}

}  // namespace
}  // namespace bftest
