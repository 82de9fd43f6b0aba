// Sprites on an offscreen frame: tint, opacity and their cascade, drawing
// order by local and global z, rotation, flips, scale, anchor and stretching.
#include "RenderFixture.h"
#include "platform/render/Sprite.h"

namespace bftest {
namespace {

using pf::Color4B;

// Each test builds sprites under the scene, draws a frame and probes single points of it in world
// units, where a larger y is higher up. The two images written before each test are plain enough
// that a probe's expected colour follows from the tint or the half it hits.
class SpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeSolidPng("white.png", 8, 8, kWhite);
        // Left half red, right half blue; top row green so flips in y show too.
        writePng("halves.png", 8, 8, [](int x, int y) { return y == 0 ? kGreen : x < 4 ? kRed : kBlue; });
    }
    // The size given replaces the file's 8 × 8, and the position is that of the sprite's centre:
    // at (50, 100) the default covers x 30..70 and y 80..120. The check is an EXPECT because an
    // ASSERT cannot stand in a function that returns a value.
    std::shared_ptr<pf::Sprite> add(const char* file, float x, float y, float w = 40.f, float h = 40.f) {
        auto s = pf::Sprite::create(file);
        EXPECT_NE(s, nullptr);
        s->setContentSize(pf::Size(w, h));
        s->setPosition(x, y);
        scene_->addChild(s);
        return s;
    }
};

// The texture is white, so the product is the tint itself: 255 × 200 / 255 = 200.
TEST_F(SpriteTest, TintMultipliesTheTexture) {
    auto s = add("white.png", 50.f, 100.f);
    s->setColor(pf::Color3B(200, 100, 50));
    EXPECT_RGB_NEAR(at(frame(), 50.f, 100.f), Color4B(200, 100, 50, 255), 1);
    s->setColor(pf::Color3B::gray());
    EXPECT_RGB_NEAR(at(frame(), 50.f, 100.f), Color4B(166, 166, 166, 255), 1);
}

TEST_F(SpriteTest, OpacityBlendsOverWhatIsBehind) {
    auto s = add("white.png", 50.f, 100.f);
    // White at 128 of 255 over black gives 255 × 128 / 255 = 128 in each channel.
    s->setOpacity(128);
    EXPECT_RGB_NEAR(at(frame(kBlack), 50.f, 100.f), Color4B(128, 128, 128, 255), 2);
    s->setOpacity(0);
    EXPECT_EQ(at(frame(kBlack), 50.f, 100.f), kBlack);
}

// White times the parent's tint is (255, 0, 255), and the parent's opacity over black halves that
// to (128, 0, 128). The child sets neither value itself, so both can only come from the parent.
TEST_F(SpriteTest, OpacityAndColourCascadeFromParents) {
    auto parent = pf::Node::create();
    parent->setOpacity(128);
    parent->setColor(pf::Color3B(255, 0, 255));
    scene_->addChild(parent);
    auto s = pf::Sprite::create("white.png");
    s->setContentSize(pf::Size(40.f, 40.f));
    s->setPosition(50.f, 100.f);
    parent->addChild(s);
    EXPECT_RGB_NEAR(at(frame(kBlack), 50.f, 100.f), Color4B(128, 0, 128, 255), 2);

    // With both cascades off the child falls back to its own white and full opacity, though the
    // parent keeps its values.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_RGB_NEAR(at(frame(kBlack), 50.f, 100.f), kWhite, 1);
}

TEST_F(SpriteTest, GlobalZDrawsAboveEverythingOfLowerZ) {
    // The coin sits deep in the tree and is added first, yet global z 10 puts it on top.
    auto holder = pf::Node::create();
    // Local z -5 puts the whole holder under its siblings, so tree order alone would hide the
    // coin.
    scene_->addChild(holder, -5);
    auto coin = pf::Sprite::create("white.png");
    coin->setContentSize(pf::Size(40.f, 40.f));
    coin->setPosition(50.f, 100.f);
    coin->setColor(pf::Color3B(0, 255, 0));
    coin->setGlobalZOrder(10.f);
    holder->addChild(coin);
    auto cover = add("white.png", 50.f, 100.f, 60.f, 60.f);
    cover->setColor(pf::Color3B(255, 0, 0));
    // Local z, however high, only orders nodes of equal global z; 100 here still loses to the
    // coin's global 10.
    cover->setLocalZOrder(100);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kGreen);

    // Back at global z 0 the tree decides again: the cover at 100 lies over the holder at -5, and
    // red shows.
    coin->setGlobalZOrder(0.f);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kRed);
}

TEST_F(SpriteTest, LocalZOrdersSiblingsAndPutsNegativeChildrenUnderTheParent) {
    auto first = add("white.png", 50.f, 100.f);
    first->setColor(pf::Color3B(255, 0, 0));
    auto second = add("white.png", 50.f, 100.f);
    second->setColor(pf::Color3B(0, 0, 255));
    EXPECT_EQ(at(frame(), 50.f, 100.f), kBlue) << "later sibling on top at equal z";
    first->setLocalZOrder(1);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kRed);

    // A child at z -1 draws under its parent, one at z 0 over it.
    scene_->removeAllChildren();
    auto parent = add("white.png", 50.f, 100.f);
    parent->setColor(pf::Color3B(0, 255, 0));
    // Were the colour to cascade, the parent's green would multiply the child's red to black and
    // the probes for red would fail.
    parent->setCascadeColorEnabled(false);
    auto under = pf::Sprite::create("white.png");
    under->setColor(pf::Color3B(255, 0, 0));
    under->setContentSize(pf::Size(80.f, 80.f));
    // A child is placed from its parent's lower left corner, so (20, 20) is the middle of the
    // 40-unit parent. The child then covers y 60..140 in the world and the parent 80..120, which
    // leaves the probe at 135 on the child alone.
    under->setPosition(20.f, 20.f);
    parent->addChild(under, -1);
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 50.f, 100.f), kGreen);
    EXPECT_EQ(at(img, 50.f, 135.f), kRed) << "the part of the child outside its parent still shows";
    under->setLocalZOrder(0);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kRed);
}

TEST_F(SpriteTest, RotationFlipAndScaleMoveTheImage) {
    // Probes 12 units left, right, above and below the centre of a 40-unit sprite.
    struct Case {
        const char* what;
        float rotation;
        bool flipX, flipY;
        float scaleX, scaleY;
        Color4B left, right, above, below;
    };
    // Upright, the bar covers x 30..70 and y 96..104; turned by 90 it covers x 46..54 and y
    // 80..120, so the other pair of probes turns black. The green row is one unit thick at the
    // bar's edge, and probes one unit off the axis stay clear of it in each case.
    const Case cases[] = {
        {"plain", 0.f, false, false, 1.f, 1.f, kRed, kBlue, kBlack, kBlack},
        {"flipped x", 0.f, true, false, 1.f, 1.f, kBlue, kRed, kBlack, kBlack},
        {"turned 90 clockwise: the left half goes up", 90.f, false, false, 1.f, 1.f, kBlack, kBlack, kRed,
         kBlue},
        {"turned 180", 180.f, false, false, 1.f, 1.f, kBlue, kRed, kBlack, kBlack},
        {"mirrored by a negative scale", 0.f, false, false, -1.f, 1.f, kBlue, kRed, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the bar of the case before would still be drawn and colour probes that should
        // be black.
        scene_->removeAllChildren();
        auto s = add("halves.png", 50.f, 100.f, 40.f, 8.f);  // a thin bar: off-axis probes fall outside
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setScale(c.scaleX, c.scaleY);
        pf::PixelImage img = frame();
        EXPECT_EQ(at(img, 38.f, 101.f), c.left);
        EXPECT_EQ(at(img, 62.f, 101.f), c.right);
        EXPECT_EQ(at(img, 51.f, 112.f), c.above);
        EXPECT_EQ(at(img, 51.f, 88.f), c.below);
    }
}

TEST_F(SpriteTest, FlipYShowsTheTopRowAtTheBottom) {
    // 10 units a texture row; a scaled sprite is filtered, so a probe half a row
    // from the next row sees a trace of it.
    auto s = add("halves.png", 50.f, 100.f, 80.f, 80.f);
    // The sprite covers y 60..140, so 135 is the middle of the top texture row and 65 that of the
    // bottom one; x 30 lies in the red half.
    EXPECT_RGB_NEAR(at(frame(), 30.f, 135.f), kGreen, 16);
    EXPECT_RGB_NEAR(at(frame(), 30.f, 65.f), kRed, 16);
    s->setFlippedY(true);
    EXPECT_RGB_NEAR(at(frame(), 30.f, 65.f), kGreen, 16);
    EXPECT_RGB_NEAR(at(frame(), 30.f, 135.f), kRed, 16);
}

TEST_F(SpriteTest, ContentSizeStretchesAndAnchorPlaces) {
    auto s = add("white.png", 10.f, 10.f, 30.f, 50.f);
    // Anchored at its lower left corner, the sprite covers x 10..40 and y 10..60. The probes sit
    // one unit inside or outside those edges.
    s->setAnchorPoint(pf::Vec2(0.f, 0.f));
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 11.f, 11.f), kWhite);
    EXPECT_EQ(at(img, 39.f, 59.f), kWhite);
    EXPECT_EQ(at(img, 41.f, 30.f), kBlack);
    EXPECT_EQ(at(img, 20.f, 61.f), kBlack);
    EXPECT_EQ(at(img, 9.f, 30.f), kBlack);
}

// Both sprites lie over the probed point, one without an image and one hidden, so black there
// means neither drew. A size alone gives a sprite nothing to show.
TEST_F(SpriteTest, EmptyAndInvisibleSpritesDrawNothing) {
    auto empty = pf::Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setContentSize(pf::Size(50.f, 50.f));
    empty->setPosition(50.f, 100.f);
    scene_->addChild(empty);
    auto hidden = add("white.png", 50.f, 100.f);
    hidden->setVisible(false);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kBlack);
    EXPECT_EQ(pf::Sprite::create("nothing-here.png"), nullptr);
    EXPECT_EQ(pf::Sprite::createWithSpriteFrameName("NoSuchFrame.png"), nullptr);
}

// An image file is one frame shared by every sprite that shows it, for as long as
// the cache keeps its texture; a texture dropped or replaced brings a new frame.
TEST_F(SpriteTest, AnImageFileIsOneFrameUntilItsTextureGoes) {
    writeSolidPng("face.png", 4, 4, kRed);
    auto first = pf::Sprite::create("face.png");
    auto again = pf::Sprite::create("face.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(again, nullptr);
    // Compares the frames themselves, not their contents: two sprites of one file share a single
    // frame.
    EXPECT_EQ(first->getSpriteFrame(), again->getSpriteFrame());
    EXPECT_EQ(first->getSpriteFrame()->texture, pf::TextureCache::getInstance().addImage("face.png"));

    // The file is rewritten under the same name with another size and colour, so the sizes tell
    // which texture a sprite got: 4 for the old one, 6 for the new.
    pf::TextureCache::getInstance().removeTextureForKey("face.png");
    writeSolidPng("face.png", 6, 6, kBlue);
    auto redrawn = pf::Sprite::create("face.png");
    ASSERT_NE(redrawn, nullptr);
    EXPECT_EQ(redrawn->getContentSize(), pf::Size(6.f, 6.f));
    EXPECT_EQ(first->getContentSize(), pf::Size(4.f, 4.f)) << "a sprite keeps the frame it was given";

    const uint8_t green[4 * 2 * 2] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // Replaces the texture under its key without dropping it first. The file on disk is still 6 ×
    // 6 and blue, so a 2 × 2 green sprite proves that the cached texture was used.
    pf::TextureCache::getInstance().addTexture("face.png", pf::Texture::createFromRGBA(2, 2, green, "made"));
    auto made = pf::Sprite::create("face.png");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getContentSize(), pf::Size(2.f, 2.f));
    made->setPosition(50.f, 100.f);
    made->setContentSize(pf::Size(20.f, 20.f));
    scene_->addChild(made);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kGreen);
}

TEST_F(SpriteTest, SetSpriteFrameTakesTheFramesSize) {
    pf::TexturePtr tex = pf::TextureCache::getInstance().addImage("halves.png");
    // Rectangles count texels from the top left: this one is the red half without the green top
    // row.
    auto frameA = pf::SpriteFrame::create(tex, pf::Rect(0, 1, 4, 7), 1.f, "a");
    auto s = pf::Sprite::createWithSpriteFrame(frameA);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), pf::Size(4.f, 7.f));
    // A size other than the frame's, so that the next check shows a new frame overriding it.
    s->setContentSize(pf::Size(40.f, 40.f));
    s->setSpriteFrame(pf::SpriteFrame::createWithTexture(tex));
    EXPECT_EQ(s->getContentSize(), pf::Size(8.f, 8.f));
    s->setSpriteFrame(std::string("unknown"));  // kept
    EXPECT_EQ(s->getSpriteFrame()->texture, tex);
    // Picks the blue half below the green row. Stretched over x 30..70 it is blue at both probes;
    // the whole image would show red at 35.
    s->setTextureRect(pf::Rect(4, 1, 4, 7));
    s->setContentSize(pf::Size(40.f, 40.f));
    s->setPosition(50.f, 100.f);
    scene_->addChild(s);
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 35.f, 100.f), kBlue);
    EXPECT_EQ(at(img, 65.f, 100.f), kBlue);
}

}  // namespace
}  // namespace bftest
