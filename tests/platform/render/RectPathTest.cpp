// On the software renderer, quads that are rectangles go out as rectangle
// copies and fills. Each case is drawn both ways and must look the same as
// its geometry (the same colours, in the same places, give or take the
// sampling of an edge pixel, where the copies, which are filtered, blend two
// neighbouring colours), including turned, mirrored, tinted, additive and
// clipped sprites and the quarter turn the software renderer's own rectangle
// detection gets wrong.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteFrame.h"

namespace bftest {
namespace {

// How far c is from the nearest blend of a and b, channel by channel.
int distanceToBlend(pf::Color4B c, pf::Color4B a, pf::Color4B b) {
    const float d[3] = {float(b.r - a.r), float(b.g - a.g), float(b.b - a.b)};
    const float e[3] = {float(c.r - a.r), float(c.g - a.g), float(c.b - a.b)};
    const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const float t = dd > 0.f ? std::clamp((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / dd, 0.f, 1.f) : 0.f;
    float worst = 0.f;
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(e[k] - t * d[k]));
    return static_cast<int>(worst + 0.5f);
}

struct Case {
    const char* name;
    std::function<void(pf::Sprite&)> setup;
    bool clipped = false;
};

class RectPathTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Four quadrants, so any turn or mirror shows: red, green / blue, white (top row first).
        writePng("quads.png", 16, 12, [](int x, int y) {
            if (y < 6) return x < 8 ? kRed : kGreen;
            return x < 8 ? kBlue : kWhite;
        });
        background_ = pf::LayerColor::create(pf::Color4B(40, 40, 60, 255), 100.f, 200.f);
        scene_->addChild(background_);
    }

    /// The frame both ways. covered: pixels the geometry drew; differing: pixels of
    /// the rectangle frame whose colour is neither one the geometry has within reach
    /// pixels nor a blend of two such. The software triangles sample their texture
    /// at the nearest texel, up to half a texel off; the copies are filtered, so an
    /// edge between two texels blends them over half a texel on either side.
    void BothWays(int reach, int& differing, int& covered) {
        renderer_->setRectPaths(false);
        const pf::PixelImage geometry = frame();
        EXPECT_EQ(renderer_->getLastRectCalls(), 0);
        renderer_->setRectPaths(true);
        const pf::PixelImage rects = frame();
        EXPECT_GT(renderer_->getLastRectCalls(), 0) << "the rectangle paths were not taken";
        differing = covered = 0;
        const pf::Color4B bg = geometry.at(0, 0);
        std::vector<pf::Color4B> around;
        for (int y = 0; y < geometry.height; ++y)
            for (int x = 0; x < geometry.width; ++x) {
                const pf::Color4B g = geometry.at(x, y), r = rects.at(x, y);
                covered += channelDistance(g, bg) > 0;
                if (channelDistance(g, r) <= 40) continue;
                around.clear();
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const pf::Color4B c = geometry.at(x + dx, y + dy);
                        if (std::find(around.begin(), around.end(), c) == around.end()) around.push_back(c);
                    }
                bool near = false;
                for (size_t i = 0; i < around.size() && !near; ++i)
                    for (size_t j = i; j < around.size() && !near; ++j)
                        near = distanceToBlend(r, around[i], around[j]) <= 40;
                differing += !near;
            }
    }

    void EveryKindLooksAsItsGeometryDoes();

    std::shared_ptr<pf::LayerColor> background_;
};

// Every kind of sprite the rectangle paths take, each drawn both ways.
void RectPathTest::EveryKindLooksAsItsGeometryDoes() {
    const std::vector<Case> cases = {
        {"upright", [](pf::Sprite&) {}},
        {"stretched", [](pf::Sprite& s) { s.setScaleX(1.7f); }},
        {"turned 30", [](pf::Sprite& s) { s.setRotation(30.f); }},
        {"quarter turn", [](pf::Sprite& s) { s.setRotation(90.f); }},
        {"half turn", [](pf::Sprite& s) { s.setRotation(180.f); }},
        {"three quarters", [](pf::Sprite& s) { s.setRotation(270.f); }},
        {"turned 333", [](pf::Sprite& s) { s.setRotation(333.f); }},
        {"mirrored", [](pf::Sprite& s) { s.setFlippedX(true); }},
        {"upside down", [](pf::Sprite& s) { s.setFlippedY(true); }},
        {"mirrored and turned",
         [](pf::Sprite& s) {
             s.setFlippedX(true);
             s.setRotation(60.f);
         }},
        {"tinted and faded",
         [](pf::Sprite& s) {
             s.setColor(pf::Color3B(255, 128, 0));
             s.setOpacity(140);
         }},
        {"additive", [](pf::Sprite& s) { s.setBlendMode(pf::BlendMode::ADDITIVE); }},
        {"clipped", [](pf::Sprite&) {}, true},
    };
    for (const Case& c : cases) {
        scene_->removeAllChildren();
        scene_->addChild(background_);
        auto sprite = pf::Sprite::create("quads.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setContentSize(pf::Size(40.f, 30.f));
        sprite->setPosition(50.f, 100.f);
        c.setup(*sprite);
        if (c.clipped) {
            auto clip = pf::Node::create();
            clip->setContentSize(pf::Size(30.f, 20.f));
            clip->setPosition(40.f, 95.f);
            clip->setClippingEnabled(true);
            sprite->setPosition(10.f, 5.f);
            clip->addChild(sprite);
            scene_->addChild(clip);
        } else {
            scene_->addChild(sprite);
        }
        // Half a texel of this sprite on screen for the triangles' sampling, as much
        // for the filter's, and a pixel more.
        const float texel =
            2.f * std::max(40.f * sprite->getScaleX() / 16.f, 30.f * sprite->getScaleY() / 12.f);
        int differing = 0, covered = 0;
        BothWays(static_cast<int>(std::ceil(texel)) + 1, differing, covered);
        EXPECT_GT(covered, 500) << c.name;
        // Where the four quadrants meet the filter blends all four, over a texel.
        const int meeting = static_cast<int>(std::ceil(texel * texel));
        EXPECT_LE(differing, covered / 200 + meeting)
            << c.name << ": " << differing << " of " << covered << " pixels differ";
    }
}

TEST_F(RectPathTest, EveryKindOfSpriteLooksAsItsGeometryDoes) {
    EveryKindLooksAsItsGeometryDoes();
}

// A window resized after start draws the same visible area into a view with bars:
// the rectangle paths must land where the geometry does (SDL's own viewport once
// moved turned copies by the bar's width times the scale less one).
TEST_F(RectPathTest, InAResizedFrameWithBarsTheyLandWhereTheGeometryDoes) {
    for (const pf::Size size : {pf::Size(500.f, 400.f), pf::Size(200.f, 700.f), pf::Size(613.f, 1000.f)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" +
                     std::to_string(static_cast<int>(size.height)));
        renderer_ =
            pf::Renderer::createOffscreen(static_cast<int>(size.width), static_cast<int>(size.height));
        ASSERT_NE(renderer_, nullptr);
        director().resizeFrame(size);
        ASSERT_TRUE(director().getViewRect().origin.x > 0.f || director().getViewRect().origin.y > 0.f);
        EveryKindLooksAsItsGeometryDoes();
        // The bars stay black round the view.
        const pf::PixelImage img = frame();
        const pf::Rect& view = director().getViewRect();
        EXPECT_EQ(view.origin.x > 0.f ? img.at(0, img.height / 2) : img.at(img.width / 2, 0), kBlack);
    }
}

TEST_F(RectPathTest, AQuarterTurnKeepsItsColoursWhereTheyBelong) {
    auto sprite = pf::Sprite::create("quads.png");
    sprite->setContentSize(pf::Size(40.f, 30.f));
    sprite->setPosition(50.f, 100.f);
    sprite->setRotation(90.f);  // clockwise: the red top-left corner goes to the top right
    scene_->addChild(sprite);
    const pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 50.f + 8.f, 100.f + 12.f), kRed);
    EXPECT_EQ(at(img, 50.f + 8.f, 100.f - 12.f), kGreen);
    EXPECT_EQ(at(img, 50.f - 8.f, 100.f + 12.f), kBlue);
    EXPECT_EQ(at(img, 50.f - 8.f, 100.f - 12.f), kWhite);
}

TEST_F(RectPathTest, SolidLayersAreFillsAndTextureCropsStayGeometry) {
    auto dim = pf::LayerColor::create(pf::Color4B(0, 0, 0, 128));
    scene_->addChild(dim);
    frame();
    EXPECT_EQ(renderer_->getLastRectCalls(), 2) << "the background and the dimmer are fills";
    // Half a texel across cannot be a rectangle copy: that quad stays triangles.
    auto sprite = pf::Sprite::createWithSpriteFrame(pf::SpriteFrame::create(
        pf::TextureCache::getInstance().addImage("quads.png"), pf::Rect(0.5f, 0.f, 8.f, 6.f)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50.f, 100.f);
    scene_->addChild(sprite);
    frame();
    EXPECT_EQ(renderer_->getLastRectCalls(), 2);
    EXPECT_EQ(renderer_->getLastDrawCalls(), 3);
}

}  // namespace
}  // namespace bftest
