// The widget side of the language manager: the only part that needs the UI toolkit.
#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"

namespace {
const char* const kFontFolder = "Font/";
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

    pf::Size box = textWidget->getContentSize();
    pf::Size needed = textWidget->getAutoRenderSize();
    textWidget->setFontSize(FitFontSize(static_cast<float>(size), box, needed));
}
