// The widget side of the language manager: the only part that needs the UI toolkit.
#include "i18n/LanguageManager.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/Fonts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
const char* const kFontFolder = "Font/";
// Halvings between kMinFontSize and the largest size: well under a tenth of a unit.
constexpr int kWrapSearchSteps = 12;
// Rounds of stepping a fitted size down to what its whole-pixel glyphs allow, and the step's nudge.
constexpr int kSettleSteps = 4;
constexpr float kSettleNudge = 0.05f;
}  // namespace

float LanguageManager::FitWrappedFontSize(const std::string& font, const std::string& text,
                                          const pf::Size& box, float maxSize) {
    auto fits = [&](float size) {
        const pf::Size need = pf::measureText(font, size, text, box.width);
        return need.width > 0.f && need.width <= box.width - kFitMargin && need.height <= box.height;
    };
    if (text.empty() || box.width <= kFitMargin || !fits(kMinFontSize)) return kMinFontSize;
    if (maxSize <= kMinFontSize || fits(maxSize)) return maxSize > kMinFontSize ? maxSize : kMinFontSize;
    // Line breaks move as the size grows, so the fit is not strictly monotone; the
    // search keeps a size that was measured to fit.
    float lo = kMinFontSize, hi = maxSize;
    for (int i = 0; i < kWrapSearchSteps; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void LanguageManager::SetLocalText(pf::Text* textWidget, std::string key, std::string text, bool clearText) {
    if (!textWidget) return;
    if (text.empty()) text = GetStringByKey(key);
    std::string fontName = GetFontNameByKey(key);
    int size = FontSizeFromCell(GetFontSizeByKey(key), textWidget->getFontSize());
    if (!fontName.empty()) fontName = kFontFolder + fontName;
    if (clearText) text.clear();

    textWidget->setString(text);
    textWidget->setFontName(fontName);
    textWidget->setFontSize(static_cast<float>(size));

    const pf::Size box = textWidget->getContentSize();
    const pf::Size needed = textWidget->getAutoRenderSize();
    float fitted = FitFontSize(static_cast<float>(size), box, needed);
    const bool fixedBox = !textWidget->isIgnoreContentAdaptWithSize();
    if (!text.empty() && fitted < kMinFontSize) {
        // Shrinking further would make it unreadable: a fixed box takes it on more
        // lines if it is tall enough; a text sized to itself just keeps the minimum.
        const float oneLineByHeight = needed.height > 0.f ? size * box.height / needed.height : kMinFontSize;
        fitted = fixedBox ? FitWrappedFontSize(fontName, text, box, oneLineByHeight) : kMinFontSize;
    } else if (!text.empty() && fixedBox && fitted > kMinFontSize) {
        // Glyph metrics are whole pixels and do not scale exactly: a size scaled to fill
        // the box may come out a pixel taller or wider. Step down until the text fits on
        // one line: measured wrapped, a text a pixel too wide broke in two and its
        // doubled height halved the size ("Nivel no superado" drawn at 25 in a box for 50).
        for (int i = 0; i < kSettleSteps; ++i) {
            const pf::Size drawn = pf::measureText(fontName, fitted, text);
            const float over = std::max(drawn.height / box.height, drawn.width / (box.width - kFitMargin));
            if (over <= 1.f || fitted <= kMinFontSize) break;
            fitted = std::max(kMinFontSize, fitted / over - kSettleNudge);
        }
    }
    textWidget->setFontSize(fitted);
}

void LanguageManager::SetLocalMessage(pf::Text* textWidget, const std::string& key) {
    if (!textWidget) return;
    const float widgetSize = textWidget->getFontSize();
    SetLocalText(textWidget, key);
    if (textWidget->isIgnoreContentAdaptWithSize() || textWidget->getString().empty()) return;
    // The widget wraps at its box's width: a line may use all of it.
    const pf::Size box = textWidget->getContentSize();
    const std::string& font = textWidget->getFontName();
    const std::string& text = textWidget->getString();
    const float tableSize = static_cast<float>(FontSizeFromCell(GetFontSizeByKey(key), widgetSize));
    for (float size = tableSize; size >= kMinFontSize; size -= 1.f) {
        const pf::Size need = pf::measureText(font, size, text, box.width);
        if (need.width > 0.f && need.width <= box.width && need.height <= box.height) {
            textWidget->setFontSize(size);
            return;
        }
    }
}

std::vector<std::vector<pf::Text*>> LanguageManager::CaptionGroups(pf::Node* root) {
    std::vector<std::vector<pf::Text*>> groups;
    if (!root) return groups;
    // Box heights in whole units: a layout's equal boxes, whatever rounding a resize brings.
    std::map<long, std::vector<pf::Text*>> byHeight;
    for (const auto& child : root->getChildren()) {
        if (!dynamic_cast<pf::Button*>(child.get())) continue;
        for (const auto& grand : child->getChildren())
            if (auto* caption = dynamic_cast<pf::Text*>(grand.get()))
                byHeight[std::lround(caption->getContentSize().height)].push_back(caption);
    }
    for (auto& entry : byHeight)
        if (entry.second.size() > 1) groups.push_back(std::move(entry.second));
    for (const auto& child : root->getChildren()) {
        std::vector<std::vector<pf::Text*>> below = CaptionGroups(child.get());
        groups.insert(groups.end(), below.begin(), below.end());
    }
    return groups;
}

void LanguageManager::FitTogether(const std::vector<pf::Text*>& group) {
    float size = 0.f;
    for (const pf::Text* text : group)
        if (text && !text->getString().empty())
            size = size > 0.f ? std::min(size, text->getFontSize()) : text->getFontSize();
    if (size <= 0.f) return;
    for (pf::Text* text : group)
        if (text && !text->getString().empty()) text->setFontSize(size);
}

void LanguageManager::FitCaptionGroups(pf::Node* root) {
    for (const std::vector<pf::Text*>& group : CaptionGroups(root)) FitTogether(group);
}
