// What widgets put in a frame: the cropped side of a loading bar, a button's
// pressed look, a panel's background and the clipping of a scroll view.
#include <gtest/gtest.h>

#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace {

using pf::Color4B;
using pf::Size;
using pf::Vec2;

// Builds small node trees, renders them offscreen into a 100 x 100 image and compares single
// pixels with expected colours. The fixture makes the renderer, an empty root and two named sprite
// frames; a test hangs widgets under the root, calls draw() and samples the result through at().
// The image is a snapshot, so a change to a widget shows up in at() after another draw(). This
// opaque black is what the frame is rendered over, so reading it back means that nothing was drawn
// at that point.
const Color4B kBlack(0, 0, 0, 255);

// A 2 x 1 image: red on the left, blue on the right.
pf::SpriteFramePtr twoColours() {
    const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    return pf::SpriteFrame::createWithTexture(pf::Texture::createFromRGBA(2, 1, px));
}

pf::SpriteFramePtr solid(Color4B c) {
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    return pf::SpriteFrame::createWithTexture(pf::Texture::createFromRGBA(1, 1, px));
}

class WidgetDraw : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = pf::Renderer::createOffscreen(100, 100);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to draw with
        // a null renderer.
        ASSERT_NE(renderer, nullptr);
        root = pf::Node::create();
        pf::SpriteFrameCache& frames = pf::SpriteFrameCache::getInstance();
        // The cache is a singleton shared by the tests; widgets pick these frames up by the name
        // passed to create().
        frames.addSpriteFrame(twoColours(), "ui_draw_two.png");
        frames.addSpriteFrame(solid(Color4B(200, 200, 200, 255)), "ui_draw_grey.png");
    }
    // One unit per pixel; y up in the world, rows down in the image.
    Color4B at(int x, int worldY) { return image.at(x, 99 - worldY); }
    // Refreshes the snapshot that at() reads. Without a call after the last change, the checks
    // would still see the previous frame.
    void draw() {
        renderer->renderTree(*root, 1.f, kBlack);
        image = renderer->readPixels();
    }

    std::unique_ptr<pf::Renderer> renderer;
    std::shared_ptr<pf::Node> root;
    pf::PixelImage image;
};

TEST_F(WidgetDraw, LoadingBarCropsFromItsStartingSide) {
    auto bar = pf::LoadingBar::create("ui_draw_two.png", 25.f);
    bar->setContentSize(Size(80.f, 10.f));
    bar->setAnchorPoint(Vec2(0.f, 0.f));
    bar->setPosition(Vec2(10.f, 10.f));
    root->addChild(bar);

    draw();  // 25 % from the left: x 10-30, the red half of the image
    EXPECT_EQ(at(12, 15), Color4B(255, 0, 0, 255));
    // Tells cropping from squeezing: x 28 is 18 units into an 80 unit bar, so red. The whole image
    // squeezed into the 20 visible units would be blue here.
    EXPECT_EQ(at(28, 15), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(35, 15), kBlack);

    bar->setDirection(pf::LoadingBar::Direction::RIGHT);
    draw();  // 25 % from the right: x 70-90, the blue half
    EXPECT_EQ(at(65, 15), kBlack);
    EXPECT_EQ(at(72, 15), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(88, 15), Color4B(0, 0, 255, 255));

    bar->setPercent(0.f);
    draw();
    EXPECT_EQ(at(80, 15), kBlack);
    // Out-of-range input is clamped when stored, so the getter already reports 100 without a draw.
    bar->setPercent(250.f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
}

TEST_F(WidgetDraw, PressedButtonWithoutAPressedImageLooksDarker) {
    auto b = pf::Button::create("ui_draw_grey.png");
    b->setContentSize(Size(60.f, 60.f));
    b->setPosition(Vec2(50.f, 50.f));
    root->addChild(b);
    draw();
    const Color4B normal = at(50, 50);
    EXPECT_EQ(normal, Color4B(200, 200, 200, 255));
    // The button spans 20-80 on both axes, so (21, 21) is just inside its corner. The same pixel
    // turns black below once the pressed look shrinks.
    EXPECT_EQ(at(21, 21), normal) << "the normal look fills the whole button";

    b->setHighlighted(true);
    draw();
    EXPECT_LT(at(50, 50).r, normal.r) << "no pressed look";
    EXPECT_EQ(at(21, 21), kBlack) << "the pressed look is not smaller";

    // The highlight is cleared first, so that the darker pixel below can come from the disabled
    // state alone.
    b->setHighlighted(false);
    b->setBright(false);
    draw();
    EXPECT_LT(at(50, 50).r, normal.r) << "no disabled look";
}

TEST_F(WidgetDraw, PanelBackgroundHasItsOwnOpacity) {
    auto panel = pf::Layout::create();
    panel->setContentSize(Size(100.f, 100.f));
    panel->setBackgroundColor(pf::Color3B(255, 255, 255));
    panel->setBackgroundColorOpacity(128);
    auto child = pf::Button::create("ui_draw_grey.png");
    child->setContentSize(Size(20.f, 20.f));
    child->setPosition(Vec2(80.f, 80.f));
    panel->addChild(child);
    root->addChild(panel);
    draw();
    // White at opacity 128 over black gives about 255 x 128 / 255 = 128. The tolerance of 2 allows
    // for rounding in the blend.
    EXPECT_NEAR(at(10, 10).r, 128, 2) << "half-transparent white over black";
    // The child covers 70-90, clear of the sample at (10, 10). Faded by the same 128 it would
    // blend to about 164 instead of 200.
    EXPECT_EQ(at(80, 80), Color4B(200, 200, 200, 255)) << "the child was faded with the background";
}

TEST_F(WidgetDraw, ScrollViewClipsItsContent) {
    auto sv = pf::ScrollView::create();
    sv->setContentSize(Size(50.f, 50.f));
    sv->setPosition(Vec2(25.f, 25.f));  // the view covers 25-75
    sv->setInnerContainerSize(Size(50.f, 200.f));
    sv->jumpToTop();
    auto item = pf::Button::create("ui_draw_grey.png");
    item->setAnchorPoint(Vec2(0.f, 0.f));
    // As tall as the inner container. At the top the container sits at 50 - 200 = -150, so the
    // item spans world y -125 to 75, and the sample at y 20 lies on it but outside the view.
    item->setContentSize(Size(50.f, 200.f));
    sv->getInnerContainer()->addChild(item);
    root->addChild(sv);
    draw();
    EXPECT_EQ(at(50, 50), Color4B(200, 200, 200, 255));
    EXPECT_EQ(at(50, 20), kBlack) << "content drawn below the view";
    EXPECT_EQ(at(50, 80), kBlack) << "content drawn above the view";
    EXPECT_EQ(at(20, 50), kBlack);
}

TEST_F(WidgetDraw, TextDrawsInsideItsBox) {
    // Comes before the text is created, as the font is named by a relative path.
    pf::FileUtils::getInstance().addAssetRoot(BF_FONT_ROOT);
    auto t = pf::Text::create("MMM", "Font/DejaVuSans.ttf", 24.f);
    ASSERT_GT(t->getAutoRenderSize().width, 40.f);
    // Has to be checked before setTextAreaSize() gives the text a fixed box.
    EXPECT_EQ(t->getContentSize(), t->getAutoRenderSize()) << "a text without a box is as big as its text";
    t->setTextAreaSize(Size(90.f, 40.f));
    t->setPosition(Vec2(50.f, 50.f));
    t->setTextColor(Color4B(0, 255, 0, 255));
    root->addChild(t);
    draw();
    int green = 0, outside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Skips the background and the faint, blended edges of the glyphs, so both counters
            // see clearly green pixels.
            if (at(x, y).g < 128) continue;
            // A 90 x 40 box centred on (50, 50): 50 - 45 = 5 to 95 across, 50 - 20 = 30 to 70 up,
            // with the upper bounds excluded.
            const bool inBox = x >= 5 && x < 95 && y >= 30 && y < 70;
            (inBox ? green : outside)++;
        }
    }
    EXPECT_GT(green, 100) << "the text drew nothing";
    EXPECT_EQ(outside, 0) << "the text spilled out of its box";
}

}  // namespace
