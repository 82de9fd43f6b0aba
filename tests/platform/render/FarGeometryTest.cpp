// Geometry far off the frame: SDL's software rasterizer overflowed on a quad a
// million pixels wide (a particle file with huge sizes brought the game down),
// so such a mesh is left out while everything else still draws.
#include <cmath>
#include <limits>

#include "RenderFixture.h"
#include "platform/render/LayerColor.h"
#include "platform/render/ParticleSystem.h"

namespace bftest {
namespace {

class FarGeometryTest : public RenderTest {};

TEST_F(FarGeometryTest, AHugeOrBrokenQuadIsLeftOutAndTheRestDraws) {
    auto near = pf::LayerColor::create(kGreen, 20.f, 20.f);
    near->setPosition(pf::Vec2(10.f, 10.f));
    scene_->addChild(near);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Turned, so that they go to the triangle rasterizer, not a rectangle copy.
    for (pf::Size size : {pf::Size(1e6f, 1e6f), pf::Size(nan, 30.f), pf::Size(INFINITY, 30.f)}) {
        auto far = pf::LayerColor::create(kRed, size.width, size.height);
        far->setPosition(pf::Vec2(-5e5f, -5e5f));
        far->setRotation(30.f);
        scene_->addChild(far);
    }
    const pf::PixelImage img = frame();
    EXPECT_RGB_NEAR(at(img, 20.f, 20.f), kGreen, 0);
    for (pf::Vec2 p : {pf::Vec2(80.f, 150.f), pf::Vec2(5.f, 190.f), pf::Vec2(95.f, 5.f)})
        EXPECT_RGB_NEAR(at(img, p.x, p.y), kBlack, 0);
}

// The file fuzz_particles found, on a phone-sized frame: sizes up to a million
// units put screen-covering quads 100,000 pixels out, and SDL wrote out of
// bounds (under AddressSanitizer the sixth seed brought it down).
TEST_F(FarGeometryTest, ParticlesOfAMillionUnitsCrashNothing) {
    director().setFrameSize(pf::Size(450.f, 800.f));
    director().setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_WIDTH);
    renderer_ = pf::Renderer::createOffscreen(450, 800);
    ASSERT_NE(renderer_, nullptr);
    writeSolidPng("plist/fire_ball.png", 4, 4, kWhite);
    writeText("plist/huge.plist", R"({
      "texture": "fire_ball.png", "maxParticles": 45, "emissionRate": 220, "duration": -1,
      "life": 0.3, "lifeVar": 0.1, "endSize": 10, "endSizeVar": 1000004})");
    for (uint32_t seed = 0; seed < 12; ++seed) {
        auto ps = pf::ParticleSystem::create("plist/huge.plist");
        ASSERT_NE(ps, nullptr);
        ps->setRandomSeed(seed);
        auto holder = pf::Node::create();
        holder->setPosition(pf::Vec2(360.f, 640.f));
        scene_->addChild(holder);
        holder->addChild(ps);
        for (int i = 0; i < 30; ++i) {
            holder->setPosition(holder->getPosition() + pf::Vec2(3.f, -2.f));
            director().mainLoop(1.f / 60.f);
            frame();
        }
        EXPECT_GT(ps->getParticleCount(), 0);
        holder->removeFromParent();
    }
}

}  // namespace
}  // namespace bftest
