// Code points a font lacks (Droid Sans Fallback has no ASCII digits) are drawn
// and measured with the default font, on the line of the text's own glyphs.
#include <SDL_ttf.h>

#include <optional>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Fonts.h"
#include "platform/render/Label.h"
#include "platform/render/Texture.h"

namespace bftest {
namespace {

using pf::Color4B;

constexpr const char* kDroid = "Font/DroidSansFallback.ttf";

/// The coverage (alpha) of a text image, row by row from the top.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
    int at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[static_cast<size_t>(y) * width + x];
    }
};

Coverage coverageOf(const pf::Texture* image) {
    Coverage c;
    if (!image) return c;
    c.width = image->getPixelsWide();
    c.height = image->getPixelsHigh();
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.alpha.push_back(image->getPixel(x, y).a);
    return c;
}

/// Where the inked part of small appears unchanged inside big: the offset of small's
/// origin, every pixel of small's inked bounding box equal to big's there.
std::optional<std::pair<int, int>> findIn(const Coverage& big, const Coverage& small) {
    int x0 = small.width, y0 = small.height, x1 = -1, y1 = -1;
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            if (small.at(x, y) > 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    for (int oy = -y0; oy + y1 < big.height; ++oy)
        for (int ox = -x0; ox + x1 < big.width; ++ox) {
            bool same = true;
            for (int y = y0; y <= y1 && same; ++y)
                for (int x = x0; x <= x1 && same; ++x) same = big.at(ox + x, oy + y) == small.at(x, y);
            if (same) return std::make_pair(ox, oy);
        }
    return std::nullopt;
}

class FallbackTextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        pf::Fonts& fonts = pf::Fonts::getInstance();
        if (!fonts.isReadable(pf::kDefaultFontFile) || !fonts.isReadable(kDroid))
            GTEST_SKIP() << "the fonts are missing: run scripts/install-deps.sh";
    }
    void TearDown() override {
        pf::Fonts::getInstance().clear();
        RenderTest::TearDown();
    }

    /// Draws a frame with only this label in it (two pixels per unit), its top-left
    /// corner at (5, 150); with an outline, the text is black and the outline white.
    pf::PixelImage drawLabel(const std::string& text, const std::string& font, float size,
                             float outline = 0.f) {
        label_ = pf::Label::create(text, font, size);
        label_->setAnchorPoint(pf::Vec2(0.f, 1.f));
        label_->setPosition(5.f, 150.f);
        if (outline > 0.f) {
            label_->setTextColor(Color4B(0, 0, 0, 255));
            label_->enableOutline(Color4B(255, 255, 255, 255), outline);
        }
        scene_->removeAllChildren();
        scene_->addChild(label_);
        return frame();
    }
    /// The image the label made for text.
    Coverage imageOf(const std::string& text, const std::string& font, float size) {
        drawLabel(text, font, size);
        return coverageOf(label_->getImage());
    }

    std::shared_ptr<pf::Label> label_;
};

TEST_F(FallbackTextTest, TellsWhetherTheFontAndItsFallbackCoverAText) {
    struct Case {
        const char* font;
        const char* text;
        bool own;       // fontHasGlyphs: the named font alone
        bool together;  // fontsCoverText: with the fallback
    };
    const Case cases[] = {
        {kDroid, "开始游戏", true, true},
        {kDroid, "第7天", false, true},
        {kDroid, "关卡 12", false, true},
        {kDroid, "7日目\n7일차", false, true},
        {"", "Play 12", true, true},
        {"", "开始", false, false},  // the default font has no fallback of its own
        {"Font/DejaVuSans-Bold.ttf", "开始", false, false},
        {"Font/NoSuch.ttf", "Play", false, true},  // drawn with the default font
        {kDroid, "第\xC3\x28天", false, false},    // invalid UTF-8
        {kDroid, "\xEE\x80\x80", false, false},    // U+E000: in neither font
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pf::fontHasGlyphs(c.font, c.text), c.own) << c.font << " " << c.text;
        EXPECT_EQ(pf::fontsCoverText(c.font, c.text), c.together) << c.font << " " << c.text;
    }

    pf::Fonts& fonts = pf::Fonts::getInstance();
    EXPECT_EQ(fonts.getFallback(kDroid, 20), fonts.get(pf::kDefaultFontFile, 20));
    EXPECT_EQ(fonts.getFallback(pf::kDefaultBoldFontFile, 20), fonts.get(pf::kDefaultBoldFontFile, 20))
        << "a bold font falls back to the bold default";
}

TEST_F(FallbackTextTest, DigitsInACjkTextAreTheDefaultFontsDigits) {
    struct Case {
        const char* text;
        const char* digits;
        const char* cjk;  // glyphs of the text's own font
        bool digitsFirst;
    };
    const Case cases[] = {
        {"第12天", "12", "第", false},
        {"关卡 12", "12", "关卡", false},
        {"7日目", "7", "日目", true},
        {"7일차", "7", "일차", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Coverage mixed = imageOf(c.text, kDroid, 24.f);
        const Coverage digits = imageOf(c.digits, "", 24.f);
        const Coverage own = imageOf(c.cjk, kDroid, 24.f);
        const auto d = findIn(mixed, digits);
        const auto k = findIn(mixed, own);
        ASSERT_TRUE(d.has_value()) << "the digits are not the default font's";
        ASSERT_TRUE(k.has_value()) << "the text's own glyphs changed";
        if (c.digitsFirst) {
            EXPECT_EQ(d->first, 0) << "the digits lead the text";
            EXPECT_GT(k->first, 20);
        } else {
            EXPECT_GE(d->first, 48) << "the digits follow the CJK glyphs";  // 48 pixels each
            EXPECT_EQ(k->first, 0);
        }
        // One baseline: the CJK glyphs keep their place and the default font's
        // smaller ascent sets its digits a little lower than in a line of their own.
        EXPECT_EQ(k->second, 0);
        EXPECT_GT(d->second, 0);
        EXPECT_LT(d->second, 12);
    }

    // And the frame shows them: lit pixels over the digits' part of the label.
    const pf::PixelImage img = drawLabel("第12天", kDroid, 24.f);
    const float digitsFrom = 5.f + 24.f, digitsTo = digitsFrom + pf::measureText("", 24.f, "12").width;
    int lit = 0;
    for (float x = digitsFrom + 1.f; x < digitsTo - 1.f; x += 0.5f)
        for (float y = 120.f; y < 150.f; y += 0.5f) lit += at(img, x, y).r > 128;
    EXPECT_GT(lit, 50);
}

TEST_F(FallbackTextTest, MeasureMatchesTheImage) {
    const char* texts[] = {"第7天", "关卡 12", "第1天\n第22天", "第7\xC3天", "12", "开始游戏"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        drawLabel(text, kDroid, 24.f);
        const pf::Size m = pf::measureText(kDroid, 24.f, text);
        ASSERT_NE(label_->getImage(), nullptr);
        EXPECT_EQ(label_->getContentSize(), m);
        // Two pixels per unit: the image is the measure.
        EXPECT_EQ(
            pf::Size(label_->getImage()->getPixelsWide() * 0.5f, label_->getImage()->getPixelsHigh() * 0.5f),
            m);
    }
    // The digits take their own width, not that of a missing glyph.
    const float pixel = 0.5f;
    const float cjk = pf::measureText(kDroid, 24.f, "第天").width;
    const float digits = pf::measureText("", 24.f, "12").width;
    EXPECT_NEAR(pf::measureText(kDroid, 24.f, "第12天").width, cjk + digits, 2.f * pixel);
    EXPECT_EQ(pf::measureText(kDroid, 24.f, "第12天").height, pf::measureText(kDroid, 24.f, "第天").height);
    EXPECT_GT(pf::measureText(kDroid, 24.f, "第1天\n第22天").height,
              1.8f * pf::measureText(kDroid, 24.f, "第1天").height);
}

TEST_F(FallbackTextTest, ACoveredTextDrawsAsItAlwaysDid) {
    struct Case {
        const char* text;
        float wrap;  // design units, 0 = none
    };
    const Case cases[] = {{"开始游戏", 0.f}, {"第天", 0.f}, {"开始游戏开始游戏", 50.f}, {"Play 12", 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string font = pf::fontHasGlyphs(kDroid, c.text) ? kDroid : "";
        // The image SDL_ttf makes of the whole text in one go.
        TTF_Font* ttf = pf::Fonts::getInstance().get(font, 48);
        ASSERT_NE(ttf, nullptr);
        TTF_SetFontWrappedAlign(ttf, TTF_WRAPPED_ALIGN_CENTER);
        const auto before =
            pf::Texture::adoptSurface(TTF_RenderUTF8_Blended_Wrapped(ttf, c.text, {255, 255, 255, 255},
                                                                     static_cast<uint32_t>(c.wrap * 2.f)),
                                      c.text);
        ASSERT_NE(before, nullptr);

        auto label = pf::Label::create(c.text, font, 24.f, pf::Size(c.wrap, 0.f), pf::TextHAlignment::CENTER,
                                       pf::TextVAlignment::TOP);
        scene_->removeAllChildren();
        scene_->addChild(label);
        frame();
        const Coverage now = coverageOf(label->getImage());
        const Coverage was = coverageOf(before.get());
        EXPECT_EQ(now.height, was.height);
        if (c.wrap == 0.f) {
            EXPECT_EQ(now.width, was.width);
            EXPECT_TRUE(now.alpha == was.alpha);
        } else {
            // The same lines of the same glyphs; the image is as wide as its widest
            // line, where SDL_ttf pads it to the wrap width.
            EXPECT_LE(now.width, was.width);
            EXPECT_TRUE(findIn(was, now).has_value());
        }
    }
}

TEST_F(FallbackTextTest, OutlineGoesRoundTheFallbackDigits) {
    // Black text, white outline: the lit ring of "7" drawn alone in the default font
    // is the ring drawn round the 7 of "第7天" (24 units of "第" to its right), not
    // the ring of a missing-glyph box. The frame is compared, so allow a pixel of play.
    const pf::PixelImage mixed = drawLabel("第7天", kDroid, 24.f, 2.f);
    const pf::PixelImage seven = drawLabel("7", "", 24.f, 2.f);
    const pf::Vec2 from = director().convertToPixel(pf::Vec2(3.f, 150.f));
    const int w = static_cast<int>(pf::measureText("", 24.f, "7").width * 2.f) + 8, h = 70;
    const int shift = 48;  // "第" in pixels
    double best = 0.0;
    for (int dy = -2; dy <= 14; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int px = static_cast<int>(from.x) + x, py = static_cast<int>(from.y) + y;
                    const bool a = seven.at(px, py).r > 128;
                    const bool b = mixed.at(px + shift + dx, py + dy).r > 128;
                    both += a && b;
                    either += a || b;
                }
            if (either > 0) best = std::max(best, static_cast<double>(both) / either);
        }
    EXPECT_GT(best, 0.6) << "the outline has the digit's shape";  // a box scores under 0.3
}

TEST_F(FallbackTextTest, WrappedMixedTextWrapsInsideItsBox) {
    struct Case {
        const char* text;
        float width;  // design units
    };
    const Case cases[] = {
        {"第1天 第2天 第3天", 45.f},     // at the spaces
        {"第1天第2天第3天第4天", 40.f},  // no spaces: between code points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = pf::Label::create(c.text, kDroid, 12.f, pf::Size(c.width, 0.f),
                                       pf::TextHAlignment::CENTER, pf::TextVAlignment::TOP);
        label->setAnchorPoint(pf::Vec2(0.f, 0.f));
        label->setPosition(0.f, 40.f);
        scene_->removeAllChildren();
        scene_->addChild(label);
        const pf::PixelImage img = frame();
        ASSERT_NE(label->getImage(), nullptr);
        const pf::Size line = pf::measureText(kDroid, 12.f, "第1天");
        EXPECT_LE(label->getImage()->getPixelsWide(), c.width * 2.f);
        EXPECT_GT(label->getImage()->getPixelsHigh() * 0.5f, 1.8f * line.height) << "several lines";
        bool outside = false;
        for (float x = c.width + 1.f; x < 100.f && !outside; x += 0.5f)
            for (float y = 40.f; y < 200.f && !outside; y += 0.5f) outside = at(img, x, y).r > 0;
        EXPECT_FALSE(outside) << "nothing drawn right of the box";
    }
}

}  // namespace
}  // namespace bftest
