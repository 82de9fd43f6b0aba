// Sprite frames from our JSON atlases, including atlases that are broken.
#include "RenderFixture.h"
#include "platform/render/Sprite.h"

namespace bftest {
namespace {

// Each test writes its own atlas text, while the two images it may refer to are written anew
// before it. Frames go into a cache reached through a singleton, so checks on the cache's size
// compare with a count taken in the same test.
class AtlasTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A 16 × 8 sheet: red square on the left, blue on the right.
        writePng("img/img.png", 16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
        // No atlas names this image: one test passes it as an explicit texture path, another looks
        // it up as a plain file.
        writeSolidPng("img/other.png", 4, 4, kGreen);
    }
    pf::SpriteFrameCache& frames() { return pf::SpriteFrameCache::getInstance(); }
};

// The texture name has no directory, so it resolves only when the atlas is written into img/ next
// to the sheet. The two frames split the 16 pixel width at x = 8, matching the red and blue
// halves.
constexpr const char* kAtlas = R"({
  "texture": "img.png",
  "frames": {
    "SQUARE.png": { "x": 0, "y": 0, "w": 8, "h": 8 },
    "Ball3.png":  { "x": 8, "y": 0, "w": 8, "h": 8 }
  }
})";

TEST_F(AtlasTest, LoadsFramesWithTheSheetBesideTheAtlas) {
    writeText("img/img.plist", kAtlas);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("img/img.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("img/img.plist"));
    pf::SpriteFramePtr sq = frames().getSpriteFrameByName("SQUARE.png");
    ASSERT_NE(sq, nullptr);
    EXPECT_EQ(sq->originalSize, pf::Size(8.f, 8.f));
    EXPECT_EQ(sq->rect.origin, pf::Vec2(0.f, 0.f));
    EXPECT_EQ(frames().getSpriteFrameByName("Ball3.png")->texture, sq->texture) << "one sheet, one texture";

    auto brick = pf::Sprite::createWithSpriteFrameName("SQUARE.png");
    ASSERT_NE(brick, nullptr);
    brick->setContentSize(pf::Size(20.f, 20.f));
    brick->setPosition(30.f, 100.f);
    scene_->addChild(brick);
    auto ball = pf::Sprite::createWithSpriteFrameName("Ball3.png");
    ball->setPosition(70.f, 100.f);
    scene_->addChild(ball);
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 30.f, 100.f), kRed);
    // This point is 7 units from the brick's position on both axes. An 8 unit frame centred there
    // reaches only 4, so red here shows that the content size stretched the frame.
    EXPECT_EQ(at(img, 37.f, 107.f), kRed);
    EXPECT_EQ(at(img, 70.f, 100.f), kBlue);
    renderer_->setRectPaths(false);  // as geometry, as on a GPU
    // The scene is drawn again because the draw call count describes the latest frame, and the
    // first one was drawn before the switch.
    frame();
    EXPECT_EQ(renderer_->getLastDrawCalls(), 1) << "frames of one sheet batch together";
}

TEST_F(AtlasTest, TheGivenTexturePathWinsAndScaleShrinksFrames) {
    writeText("img/img.plist", R"({"texture": "missing.png", "scale": 2,
        "frames": {"G.png": {"x": 0, "y": 0, "w": 4, "h": 4}}})");
    // No missing.png is written, so loading succeeds only if the second argument replaces the
    // atlas's own texture entry. With scale 2, the 4 pixel frame becomes 2 units wide.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("img/img.plist", "img/other.png"));
    pf::SpriteFramePtr g = frames().getSpriteFrameByName("G.png");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->originalSize, pf::Size(2.f, 2.f));
    EXPECT_EQ(g->texture->getPixel(1, 1), kGreen);
}

TEST_F(AtlasTest, BrokenAtlasesLoadNothingAndNeverCrash) {
    writeText("img/good.plist", kAtlas);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("img/good.plist"));
    // The baseline is taken after a good load, so the loop can detect both frames lost and frames
    // added by a failed load.
    const size_t known = frames().getSpriteFrameCount();
    const std::string atlas = kAtlas;
    struct Case {
        const char* what;
        // A std::string, since the truncated case is cut from the good atlas at run time.
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"garbage", "\x89PNG\r\n\x1a\n not json at all"},
        {"truncated", atlas.substr(0, atlas.size() / 2)},
        {"not an object", "[1, 2, 3]"},
        {"no frames", R"({"texture": "img.png"})"},
        {"frames not an object", R"({"texture": "img.png", "frames": [1]})"},
        {"sheet missing",
         R"({"texture": "nope.png", "frames": {"X.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})"},
        {"sheet not an image",
         R"({"texture": "good.plist", "frames": {"X.png": {"x": 0, "y": 0, "w": 1, "h": 1}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases reuse one path, so a failed load must not leave that path marked as loaded for
        // the next case.
        writeText("img/broken.plist", c.text);
        EXPECT_FALSE(frames().addSpriteFramesWithFile("img/broken.plist"));
        EXPECT_EQ(frames().getSpriteFrameCount(), known) << "frames known before stay";
        // Only the two sheet cases define X.png. Their frame entries are valid, so this catches
        // frames registered although their texture failed to load.
        EXPECT_EQ(frames().getSpriteFrameByName("X.png"), nullptr);
    }
    EXPECT_FALSE(frames().addSpriteFramesWithFile("img/absent.plist"));
    EXPECT_NE(frames().getSpriteFrameByName("SQUARE.png"), nullptr);
}

TEST_F(AtlasTest, BadFramesAreSkippedAndTheRestLoad) {
    // The sheet is 16 pixels wide: ok.png ends exactly at 8 + 8 = 16 and is allowed, while
    // outside.png ends at 10 + 8 = 18. The value 1e300 is a valid double but exceeds the range of
    // int and float, so it has to be rejected before any narrowing.
    writeText("img/img.plist", R"({"texture": "img.png", "frames": {
        "ok.png":       {"x": 8, "y": 0, "w": 8, "h": 8},
        "outside.png":  {"x": 10, "y": 0, "w": 8, "h": 8},
        "negative.png": {"x": -1, "y": 0, "w": 4, "h": 4},
        "empty.png":    {"x": 0, "y": 0, "w": 0, "h": 4},
        "text.png":     {"x": "0", "y": 0, "w": 4, "h": 4},
        "missing.png":  {"x": 0, "y": 0, "w": 4},
        "huge.png":     {"x": 0, "y": 0, "w": 1e300, "h": 4},
        "number.png":   7
    }})");
    ASSERT_TRUE(frames().addSpriteFramesWithFile("img/img.plist"));
    EXPECT_NE(frames().getSpriteFrameByName("ok.png"), nullptr);
    for (const char* bad :
         {"outside.png", "negative.png", "empty.png", "text.png", "missing.png", "huge.png", "number.png"})
        EXPECT_EQ(frames().getSpriteFrameByName(bad), nullptr) << bad;
}

TEST_F(AtlasTest, ImageReferencesTryFramesThenFiles) {
    writeText("img/img.plist", kAtlas);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("img/img.plist"));
    pf::SpriteFramePtr byFrame = frames().findImage("Ball3.png");
    ASSERT_NE(byFrame, nullptr);
    // An x of 8 tells this frame from SQUARE.png, which starts at 0.
    EXPECT_EQ(byFrame->rect.origin.x, 8.f);
    // Unlike the atlas's texture entry, this path includes the directory, and the resulting frame
    // covers the whole 4 × 4 image.
    pf::SpriteFramePtr byFile = frames().findImage("img/other.png");
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->originalSize, pf::Size(4.f, 4.f));
    EXPECT_EQ(frames().findImage("neither.png"), nullptr);
    EXPECT_EQ(frames().findImage(""), nullptr);
}

}  // namespace
}  // namespace bftest
