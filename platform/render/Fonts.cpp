#include "platform/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"

namespace pf {

namespace {

// Where Debian puts the default font, for runs whose asset roots lack "Font/".
constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxPixelSize = 512;

bool ensureTtf() {
    return TTF_WasInit() > 0 || TTF_Init() == 0;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool nextCodePoint(const std::string& s, size_t& i, uint32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    int extra = 0;
    uint32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F, extra = 1, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F, extra = 2, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07, extra = 3, min = 0x10000;
    } else {
        return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

}  // namespace

Fonts& Fonts::getInstance() {
    static Fonts fonts;
    return fonts;
}

Fonts::~Fonts() {
    clear();
}

void Fonts::clear() {
    if (TTF_WasInit() > 0)
        for (auto& f : fonts_) TTF_CloseFont(f.second);
    fonts_.clear();
    files_.clear();
}

int Fonts::pixelSizeFor(float designSize, float pixelsPerUnit) {
    const float px = designSize * (pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f);
    if (!std::isfinite(px)) return 1;
    return std::clamp(static_cast<int>(std::lround(px)), 1, kMaxPixelSize);
}

const std::vector<uint8_t>* Fonts::bytesOf(const std::string& file) {
    auto it = files_.find(file);
    if (it != files_.end()) return it->second ? it->second.get() : nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>(FileUtils::getInstance().getDataFromFile(file));
    if (file == kDefaultFontFile && bytes->empty())
        *bytes = FileUtils::getInstance().getDataFromFile(kSystemDefaultFont);
    // Only a real TrueType/OpenType file is kept; garbage is remembered as unreadable.
    bool ok = false;
    if (!bytes->empty() && ensureTtf()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 12) : nullptr) {
            TTF_CloseFont(probe);
            ok = true;
        }
    }
    auto& slot = files_[file];
    if (ok) slot = bytes;
    return ok ? slot.get() : nullptr;
}

bool Fonts::isReadable(const std::string& file) {
    return bytesOf(file.empty() ? kDefaultFontFile : file) != nullptr;
}

_TTF_Font* Fonts::get(const std::string& file, int pixelSize, int outlinePx) {
    if (!ensureTtf()) return nullptr;
    std::string name = file.empty() ? std::string(kDefaultFontFile) : file;
    const std::vector<uint8_t>* bytes = bytesOf(name);
    if (!bytes && name != kDefaultFontFile) {
        name = kDefaultFontFile;
        bytes = bytesOf(name);
    }
    if (!bytes) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outlinePx = std::clamp(outlinePx, 0, 64);
    const auto key = std::make_tuple(name, pixelSize, outlinePx);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
    fonts_.emplace(key, font);
    return font;
}

Size measureText(const std::string& font, float size, const std::string& text) {
    if (!(size > 0.f)) return Size();
    const float scale = Director::getInstance().getContentScale();
    const int px = Fonts::pixelSizeFor(size, scale);
    TTF_Font* f = Fonts::getInstance().get(font, px);
    if (!f) return Size();
    // Back to design units at the exact requested size, so measures scale smoothly.
    const float toDesign = size / static_cast<float>(px);
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
    return Size(static_cast<float>(widest) * toDesign, static_cast<float>(height) * toDesign);
}

bool fontHasGlyphs(const std::string& font, const std::string& utf8) {
    Fonts& fonts = Fonts::getInstance();
    if (!fonts.isReadable(font)) return false;
    TTF_Font* f = fonts.get(font, 16);
    if (!f) return false;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        if (!nextCodePoint(utf8, i, cp)) return false;
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

}  // namespace pf
