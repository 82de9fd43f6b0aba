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
    for (pf::Size size : {pf::Size(1e6f, 1e6f), pf::Size(nan, 30.f), pf::Size(INFINITY, 30.f)}) {
        auto far = pf::LayerColor::create(kRed, size.width, size.height);
        far->setPosition(pf::Vec2(-5e5f, -5e5f));
        scene_->addChild(far);
    }
    const pf::PixelImage img = frame();
    EXPECT_RGB_NEAR(at(img, 20.f, 20.f), kGreen, 0);
    EXPECT_EQ(renderer_->getLastVertexCount(), 4) << "only the near quad reaches SDL";
}

TEST_F(FarGeometryTest, ParticlesOfAMillionUnitsDrawNothingAndCrashNothing) {
    writeSolidPng("plist/dot.png", 4, 4, kWhite);
    writeText("plist/huge.plist", R"({
      "texture": "dot.png", "maxParticles": 45, "emissionRate": 220, "duration": -1,
      "life": 0.3, "lifeVar": 0.1, "startSize": 44, "endSize": 10, "endSizeVar": 1000004,
      "startColor": [255, 255, 255, 255], "endColor": [255, 255, 255, 255], "positionType": "free"})");
    auto ps = pf::ParticleSystem::create("plist/huge.plist");
    ASSERT_NE(ps, nullptr);
    ps->setPosition(pf::Vec2(50.f, 100.f));
    scene_->addChild(ps);
    for (int i = 0; i < 20; ++i) {
        director().mainLoop(1.f / 60.f);
        frame();
    }
    EXPECT_GT(ps->getParticleCount(), 0);
}

}  // namespace
}  // namespace bftest
