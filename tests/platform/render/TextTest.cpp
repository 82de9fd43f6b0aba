// Text: measuring, glyph coverage, and the label node's drawing and image cache.
#include "RenderFixture.h"
#include "platform/render/Fonts.h"
#include "platform/render/Label.h"

namespace bftest {
namespace {

using pf::Color4B;

// A font for the Chinese, Japanese and Korean texts, which the default font cannot draw alone.
constexpr const char* kDroid = "Font/DroidSansFallback.ttf";

// The tests compare three views of a text: its measure in design units, the image a label makes of
// it, and the pixels on the frame. The frame normally has two pixels per unit, so image sizes are
// halved before they are compared with measures.
class TextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip during set-up keeps the test body from running, but the tear-down still runs.
        if (!pf::Fonts::getInstance().isReadable(pf::kDefaultFontFile))
            GTEST_SKIP() << "the default font is missing: run scripts/install-deps.sh";
    }
    void TearDown() override {
        // The fonts are a singleton that outlives the test; uncleared, fonts and measures made
        // here would be carried into the next one.
        pf::Fonts::getInstance().clear();
        RenderTest::TearDown();
    }
    /// Columns (in world units) where the frame has any bright pixel in the row band y0..y1.
    static std::pair<float, float> litSpan(const pf::PixelImage& img, float y0, float y1) {
        // With nothing lit, these starting values come back unchanged. Tests compare the first
        // with exactly 1e9f to mean that nothing was drawn, so it must not change without them.
        float lo = 1e9f, hi = -1e9f;
        // Half a unit is one pixel at two pixels per unit, so no column is skipped. Only the red
        // channel is read: white and red text count as lit, black text does not.
        for (float x = 0.f; x < 100.f; x += 0.5f)
            for (float y = y0; y <= y1; y += 0.5f)
                if (at(img, x, y).r > 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }
};

TEST_F(TextTest, MeasuresInDesignUnits) {
    // An empty font name stands for the default font.
    const pf::Size one = pf::measureText("", 20.f, "Play");
    EXPECT_GT(one.width, 20.f);
    EXPECT_GT(one.height, 20.f);
    EXPECT_LT(one.height, 30.f);

    const pf::Size twice = pf::measureText("", 40.f, "Play");
    // The tolerance is a tenth of the width, as glyph widths need not double exactly with the
    // size.
    EXPECT_NEAR(twice.width, 2.f * one.width, 0.1f * one.width) << "size scales the text";
    EXPECT_GT(pf::measureText("", 20.f, "Play again").width, one.width);

    // The measure is the same whatever the pixels per unit.
    director().setFrameSize(pf::Size(400.f, 800.f));
    // The larger frame has four pixels per unit instead of two, yet the result stays in design
    // units.
    EXPECT_NEAR(pf::measureText("", 20.f, "Play").width, one.width, 0.1f * one.width);
}

// Measures are remembered; one made at another pixel size is another measure.
TEST_F(TextTest, AMeasureIsMadeAtTheFramesPixelSize) {
    // Measured before the frame shrinks, wrapped and unwrapped, so that both results are already
    // remembered when the same questions are asked at the new pixel size.
    const pf::Size sharp = pf::measureText("", 20.f, "Play", 200.f);
    pf::measureText("", 20.f, "Play");
    // A tenth of a pixel per unit: size 20 comes to two pixels.
    director().setFrameSize(pf::Size(10.f, 20.f));  // a font of one or two pixels
    const pf::Size coarse = pf::measureText("", 20.f, "Play");
    const pf::Size coarseWrapped = pf::measureText("", 20.f, "Play", 200.f);
    // Forces the next two measures to be made afresh. Had the coarse ones been taken from those
    // remembered at the larger frame, they would differ here.
    pf::Fonts::getInstance().clear();
    EXPECT_EQ(coarse, pf::measureText("", 20.f, "Play"));
    EXPECT_EQ(coarseWrapped, pf::measureText("", 20.f, "Play", 200.f));
    // Guards the test itself: if both pixel sizes gave one width, a stale measure would go
    // unnoticed. The sharp one was wrapped at 200 units, far wider than the word, so it is a
    // single line too.
    EXPECT_NE(coarse.width, sharp.width) << "at one pixel a glyph measures another width";
}

TEST_F(TextTest, MeasuresLinesAndEmptyText) {
    const pf::Size line = pf::measureText("", 20.f, "Level");
    const pf::Size two = pf::measureText("", 20.f, "Level\nLevel 12");
    EXPECT_GT(two.height, 1.8f * line.height);
    EXPECT_GT(two.width, line.width) << "the widest line counts";
    // Only the width is compared, because the line break may still add to the height.
    EXPECT_EQ(pf::measureText("", 20.f, "Level\r\n").width, line.width) << "a CR line end is not a glyph";

    const pf::Size empty = pf::measureText("", 20.f, "");
    EXPECT_EQ(empty.width, 0.f);
    // Empty text has no width but keeps the height of one line, so a label does not collapse when
    // its text is cleared.
    EXPECT_FLOAT_EQ(empty.height, line.height);
    // A size of zero or less measures as nothing in both directions, unlike empty text.
    EXPECT_EQ(pf::measureText("", 0.f, "x"), pf::Size());
    EXPECT_EQ(pf::measureText("", -3.f, "x"), pf::Size());
}

TEST_F(TextTest, MissingOrBrokenFontsFallBackToTheDefault) {
    // This file exists but cannot be opened as a font, while the other name has no file at all;
    // both have to end at the default font's measure.
    writeText("Font/Broken.ttf", "not a font");
    const pf::Size def = pf::measureText("", 20.f, "Play");
    EXPECT_EQ(pf::measureText("Font/NoSuch.ttf", 20.f, "Play"), def);
    EXPECT_EQ(pf::measureText("Font/Broken.ttf", 20.f, "Play"), def);
    EXPECT_EQ(pf::measureText(pf::kDefaultFontFile, 20.f, "Play"), def);
    // The fallback serves measuring only. Asked about the file itself, the answer is still no.
    EXPECT_FALSE(pf::Fonts::getInstance().isReadable("Font/Broken.ttf"));
}

TEST_F(TextTest, TellsWhetherAFontCoversAText) {
    struct Case {
        const char* font;
        const char* text;
        bool covered;
    };
    // The three byte strings fail in different ways: C3 opens a two-byte sequence but 28 is no
    // continuation byte; C0 AF spells the slash, 2F, in two bytes where one is required; E5 BC
    // stops one byte short of three.
    const Case cases[] = {
        {"", "Play", true},
        {"", "Играть", true},                    // DejaVu has Cyrillic
        {"", "开始游戏", false},                 // but no Chinese
        {"", "Line one\nline two\r\n\t", true},  // line breaks are not glyphs
        {"", "", true},
        {"", "bad \xC3\x28 byte", false},  // invalid UTF-8
        {"", "overlong \xC0\xAF", false},
        {"", "cut \xE5\xBC", false},
        {"Font/NoSuch.ttf", "Play", false},  // no fallback for this question
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::fontHasGlyphs(c.font, c.text), c.covered) << c.font << " " << c.text;
    // This font may be absent, and a missing font covers nothing, so it is asked only when it can
    // be read.
    if (pf::Fonts::getInstance().isReadable(kDroid)) {
        EXPECT_TRUE(pf::fontHasGlyphs(kDroid, "开始游戏"));
        EXPECT_TRUE(pf::fontHasGlyphs(kDroid, "ゲーム 게임"));
    }
}

TEST_F(TextTest, LabelSizesToItsTextOrKeepsItsBox) {
    auto label = pf::Label::create("Play", "", 20.f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), pf::measureText("", 20.f, "Play"));
    label->setString("Play again");
    EXPECT_EQ(label->getContentSize(), pf::measureText("", 20.f, "Play again"));
    label->setDimensions(pf::Size(90.f, 40.f));
    EXPECT_EQ(label->getContentSize(), pf::Size(90.f, 40.f));
    // The box changes the label's content size but not the size of the text in it, which is still
    // the unwrapped measure as 90 units leave room for one line.
    EXPECT_EQ(label->getTextSize(), pf::measureText("", 20.f, "Play again"));
}

TEST_F(TextTest, LabelImageIsMadeOnlyWhenTextFontOrSizeChange) {
    auto label = pf::Label::create("Score", "", 20.f);
    label->setPosition(50.f, 100.f);
    scene_->addChild(label);
    frame();
    EXPECT_EQ(label->getRenderCount(), 1);
    frame();
    // None of these goes into the image: the colour tints it, and place and opacity are applied
    // when it is drawn. Setting an equal string must not count as a change either.
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(40.f, 90.f);
    label->setOpacity(100);
    label->setString("Score");
    frame();
    EXPECT_EQ(label->getRenderCount(), 1) << "colour, place, opacity and the same text reuse the image";

    // A frame follows each change before the count is read, so each of text, size and font file is
    // shown to cost exactly one new image.
    label->setString("Score 2");
    frame();
    EXPECT_EQ(label->getRenderCount(), 2);
    label->setFontSize(22.f);
    frame();
    EXPECT_EQ(label->getRenderCount(), 3);
    label->setFontFile("Font/DejaVuSans-Bold.ttf");
    frame();
    EXPECT_EQ(label->getRenderCount(), 4);
}

TEST_F(TextTest, LabelDrawsInItsColourInsideItsBox) {
    auto label = pf::Label::create("IIII", "", 30.f, pf::Size(100.f, 40.f), pf::TextHAlignment::LEFT,
                                   pf::TextVAlignment::CENTER);
    // Puts the box at x 0..100 and y 80..120, the band that is searched. Four narrow letters
    // aligned left stay within its left half.
    label->setAnchorPoint(pf::Vec2(0.f, 0.f));
    label->setPosition(0.f, 80.f);
    label->setTextColor(Color4B(255, 0, 0, 255));
    scene_->addChild(label);
    pf::PixelImage img = frame();
    auto [lo, hi] = litSpan(img, 80.f, 120.f);
    ASSERT_LT(lo, hi) << "nothing drawn";
    EXPECT_LT(lo, 10.f);
    EXPECT_LT(hi, 50.f);
    // Edge pixels are blended with the background, so one pixel of nearly full red is enough to
    // prove the colour; the lit span alone would accept white as well.
    bool pureRed = false;
    for (float x = lo; x <= hi && !pureRed; x += 0.5f)
        for (float y = 80.f; y <= 120.f && !pureRed; y += 0.5f) {
            const Color4B c = at(img, x, y);
            pureRed = c.r > 200 && c.g < 20 && c.b < 20;
        }
    EXPECT_TRUE(pureRed) << "the text colour is the tint";
    EXPECT_EQ(litSpan(img, 0.f, 70.f).first, 1e9f) << "nothing below the box";

    // The label has been drawn once already, so this also shows that a changed alignment takes
    // effect on the next frame.
    label->setHorizontalAlignment(pf::TextHAlignment::RIGHT);
    img = frame();
    std::tie(lo, hi) = litSpan(img, 80.f, 120.f);
    EXPECT_GT(lo, 50.f);
    EXPECT_GT(hi, 90.f);
}

TEST_F(TextTest, LabelImageMatchesTheMeasure) {
    // A text fitted by its measure must fit when drawn.
    auto label = pf::Label::create("Wg", "", 40.f);
    label->setAnchorPoint(pf::Vec2(0.f, 0.f));
    label->setPosition(10.f, 50.f);
    label->setTextColor(Color4B(255, 255, 255, 255));
    scene_->addChild(label);
    pf::PixelImage img = frame();
    const pf::Size m = label->getContentSize();
    auto [lo, hi] = litSpan(img, 50.f, 50.f + m.height);
    // One unit, two pixels here, is allowed on each side for soft edges and rounding.
    EXPECT_GE(lo, 10.f - 1.f);
    EXPECT_LE(hi, 10.f + m.width + 1.f);
    // The rows above and below the measured box are searched to the ends of the frame, so a tail
    // such as that of the g cannot stick out unnoticed.
    EXPECT_EQ(litSpan(img, 50.f + m.height + 1.f, 199.f).first, 1e9f) << "nothing above the measured height";
    EXPECT_EQ(litSpan(img, 0.f, 49.f).first, 1e9f) << "nothing below it";
}

TEST_F(TextTest, OutlineDrawsAroundTheText) {
    auto label = pf::Label::create("O", "", 40.f);
    label->setAnchorPoint(pf::Vec2(0.f, 0.f));
    label->setPosition(20.f, 80.f);
    // Black text on black is invisible to the search, so whatever is lit after the outline is
    // enabled must be the outline.
    label->setTextColor(Color4B(0, 0, 0, 255));
    scene_->addChild(label);
    pf::PixelImage plain = frame(kBlack);
    EXPECT_EQ(litSpan(plain, 70.f, 140.f).first, 1e9f) << "black text on black";
    label->enableOutline(Color4B(255, 255, 255, 255), 2.f);
    pf::PixelImage outlined = frame(kBlack);
    EXPECT_LT(litSpan(outlined, 70.f, 140.f).first, 1e9f) << "the white outline shows";
}

TEST_F(TextTest, WrappedMeasureIsTheImageAndItsPlace) {
    struct Case {
        const char* text;
        const char* font;
        float width;  // of the box, design units
    };
    const Case cases[] = {
        {"Play", "", 60.f},                          // fits on one line
        {"Schwerer Modus", "", 60.f},                // breaks at the space
        {"Überspringen", "", 40.f},                  // no space: between letters
        {"第12关 开始游戏", kDroid, 50.f},           // mixed fonts
        {"ステージを選んでください", kDroid, 45.f},  // no spaces at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = pf::Label::create(c.text, c.font, 12.f, pf::Size(c.width, 90.f),
                                       pf::TextHAlignment::CENTER, pf::TextVAlignment::CENTER);
        scene_->removeAllChildren();
        scene_->addChild(label);
        frame();
        ASSERT_NE(label->getImage(), nullptr);
        const pf::Size measured = pf::measureText(c.font, 12.f, c.text, c.width);
        // The image is in pixels and the measure in units: an image 80 pixels wide has to measure
        // 40.
        EXPECT_FLOAT_EQ(measured.width, label->getImage()->getPixelsWide() * 0.5f);
        EXPECT_FLOAT_EQ(measured.height, label->getImage()->getPixelsHigh() * 0.5f);
        EXPECT_LE(measured.width, c.width);
        // The rectangle is in the label's own space, starting at the box's lower left corner; the
        // middle of a box 90 high is therefore 45.
        const pf::Rect at = label->getTextRect();
        EXPECT_FLOAT_EQ(at.size.width, measured.width);
        EXPECT_FLOAT_EQ(at.getMidX(), c.width * 0.5f) << "centred in the box";
        EXPECT_FLOAT_EQ(at.getMidY(), 45.f);
    }
    // At 60 units the two words take two lines, hence nearly twice the height of the unwrapped
    // text.
    EXPECT_GT(pf::measureText("", 12.f, "Schwerer Modus", 60.f).height,
              1.8f * pf::measureText("", 12.f, "Schwerer Modus").height);
    EXPECT_EQ(pf::measureText("", 12.f, "Play", 0.f), pf::measureText("", 12.f, "Play")) << "0 does not wrap";
}

TEST_F(TextTest, OutlineHasTheLinesOfTheFillInAnyBox) {
    // A text that just fills its box once drew its outline, two units wider, broken
    // onto a second line above the text.
    struct Case {
        const char* text;
        const char* font;
        float slack;  // box width beyond the one-line measure; below 0: no box
    };
    // The slack of 0.5 is the telling case: the fill just fits, but an outline two units wider on
    // each side would not if it were wrapped by its own width. With -30 the box is narrower than
    // the line and the fill itself has to break.
    const Case cases[] = {
        {"Level verloren", "", -1.f},   {"Level verloren", "", 0.5f},   {"Level verloren", "", -30.f},
        {"Уровень провален", "", 0.5f}, {"ステージ失敗", kDroid, 0.5f}, {"第12关", kDroid, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " slack " + std::to_string(c.slack));
        const pf::Size line = pf::measureText(c.font, 16.f, c.text);
        // Only exactly -1 means no box, passed on as width 0. Other negative slacks make a real
        // box: -30 is 30 units narrower than the line.
        const float width = c.slack == -1.f ? 0.f : line.width + c.slack;
        auto label = pf::Label::create(c.text, c.font, 16.f, pf::Size(width, 0.f), pf::TextHAlignment::CENTER,
                                       pf::TextVAlignment::CENTER);
        label->enableOutline(Color4B(0, 0, 0, 255), 2.f);
        scene_->removeAllChildren();
        scene_->addChild(label);
        frame();
        const pf::Texture* fill = label->getImage();
        const pf::Texture* ring = label->getOutlineImage();
        ASSERT_NE(fill, nullptr);
        ASSERT_NE(ring, nullptr);
        const int pad = 4;  // two units at two pixels per unit
        // The ring may exceed the fill by its padding alone, 2 × 4 = 8 pixels each way. A line
        // broken differently would change the height by a whole line.
        EXPECT_EQ(ring->getPixelsWide(), fill->getPixelsWide() + 2 * pad);
        EXPECT_EQ(ring->getPixelsHigh(), fill->getPixelsHigh() + 2 * pad);
        // Without a box, or in one too narrow, only the match of ring and fill is checked; the
        // count of lines matters where the text was given room.
        if (c.slack >= 0.f) {
            EXPECT_EQ(fill->getPixelsHigh() * 0.5f, line.height) << "one line";
        }
    }
}

}  // namespace
}  // namespace bftest
