/*
 * Opens fonts through SDL_ttf and measures text with them in design units. bytesOf loads and
 * probes a font file, then get opens it per pixel size and outline and keeps it open; measuring
 * and coverage checks go through get and getFallback. A measure picks a whole pixel size from the
 * Director's content scale, measures in pixels and scales the result back to the exact design
 * size. Results are cached with the scale in the key, so a change of scale needs no clearing.
 * Fonts, file bytes and measures are shared by the process and dropped together by clear().
 */
#include "platform/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/detail/FontRuns.h"

namespace pf {

namespace {

// Where Debian puts the default font, for runs whose asset roots lack "Font/".
constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kMaxPixelSize = 512;

bool ensureTtf() {
    return TTF_WasInit() > 0 || TTF_Init() == 0;
}

// Measures made before: a layout's texts are measured each time it is built, and
// SDL_ttf shapes a text anew for every measure. A font file is read once per
// process, so a measure holds until Fonts::clear(). Main thread only, as SDL_ttf.
class Measures {
public:
    static constexpr size_t kMaxEntries = 8192;  // past it the cache starts again

    const Size* find(const std::string& font, float size, float scale, float wrap, const std::string& text) {
        key_.assign(font);
        // The font name ends at the NUL, the three floats take a fixed number of bytes and the
        // text comes last, so different requests do not share a key.
        key_.push_back('\0');
        for (float f : {size, scale, wrap}) key_.append(reinterpret_cast<const char*>(&f), sizeof f);
        key_.append(text);
        auto it = sizes_.find(key_);
        return it == sizes_.end() ? nullptr : &it->second;
    }
    /// Keeps a measure for the key the last find() made.
    void keep(const Size& measured) {
        // Emptying the map ends the life of every Size that find() handed out, so a caller copies
        // the result before keeping another.
        if (sizes_.size() >= kMaxEntries) sizes_.clear();
        sizes_.emplace(key_, measured);
    }
    void clear() { sizes_.clear(); }

private:
    std::string key_;  // reused, so a lookup allocates nothing
    std::unordered_map<std::string, Size> sizes_;
};

Measures& measures() {
    static Measures m;
    return m;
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
    // Fonts are closed before files_ is emptied, since an open font still reads from those bytes.
    // Once SDL_ttf has shut down they are only forgotten.
    if (TTF_WasInit() > 0)
        for (auto& f : fonts_) TTF_CloseFont(f.second);
    fonts_.clear();
    files_.clear();
    measures().clear();
}

int Fonts::pixelSizeFor(float designSize, float pixelsPerUnit) {
    const float px = designSize * (pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f);
    if (!std::isfinite(px)) return 1;
    return std::clamp(static_cast<int>(std::lround(px)), 1, kMaxPixelSize);
}

const std::vector<uint8_t>* Fonts::bytesOf(const std::string& file) {
    auto it = files_.find(file);
    // A null entry marks a file that was tried and refused, so it is not read from disk again
    // until clear().
    if (it != files_.end()) return it->second ? it->second.get() : nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>(FileUtils::getInstance().getDataFromFile(file));
    if (file == kDefaultFontFile && bytes->empty())
        *bytes = FileUtils::getInstance().getDataFromFile(kSystemDefaultFont);
    // Only a real TrueType/OpenType file is kept; garbage is remembered as unreadable.
    bool ok = false;
    if (!bytes->empty() && ensureTtf()) {
        // Opening it at a throwaway size of 12 is the test; the 1 makes SDL_ttf close rw itself,
        // whether or not the open succeeds.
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

namespace {
const std::string& DefaultFont() {
    static const std::string name = kDefaultFontFile;
    return name;
}
const std::string& DefaultBoldFont() {
    static const std::string name = kDefaultBoldFontFile;
    return name;
}
}  // namespace

bool Fonts::isReadable(const std::string& file) {
    return bytesOf(file.empty() ? DefaultFont() : file) != nullptr;
}

_TTF_Font* Fonts::get(const std::string& file, int pixelSize, int outlinePx) {
    if (!ensureTtf()) return nullptr;
    const std::string* name = file.empty() ? &DefaultFont() : &file;
    const std::vector<uint8_t>* bytes = bytesOf(*name);
    // A named file that cannot be read is replaced by the default, and name moves with it, so the
    // default's fonts are cached once under their own name and not under each bad one.
    if (!bytes && *name != DefaultFont()) {
        name = &DefaultFont();
        bytes = bytesOf(*name);
    }
    if (!bytes) return nullptr;
    // Clamped before the lookup, so that sizes 600 and 512 share one open font.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outlinePx = std::clamp(outlinePx, 0, 64);
    auto it = fonts_.find(std::forward_as_tuple(*name, pixelSize, outlinePx));
    if (it != fonts_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) return nullptr;
    if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
    fonts_.emplace(std::make_tuple(*name, pixelSize, outlinePx), font);
    return font;
}

_TTF_Font* Fonts::getFallback(const std::string& file, int pixelSize, int outlinePx) {
    TTF_Font* own = get(file, pixelSize, outlinePx);
    if (own && (TTF_GetFontStyle(own) & TTF_STYLE_BOLD) && isReadable(DefaultBoldFont()))
        return get(DefaultBoldFont(), pixelSize, outlinePx);
    return get(DefaultFont(), pixelSize, outlinePx);
}

namespace {

// A font opened at the pixel size a text of size design units gets on this frame.
struct MeasureFont {
    float scale = 1.f;
    TTF_Font* font = nullptr;
    TTF_Font* fallback = nullptr;
    float toDesign = 1.f;  // pixels back to design units at the exact requested size
};

bool OpenForMeasure(const std::string& file, float size, MeasureFont& out) {
    // Written as a negation so that a NaN size is refused too.
    if (!(size > 0.f)) return false;
    out.scale = Director::getInstance().getContentScale();
    const int px = Fonts::pixelSizeFor(size, out.scale);
    Fonts& fonts = Fonts::getInstance();
    out.font = fonts.get(file, px);
    if (!out.font) return false;
    out.fallback = fonts.getFallback(file, px);
    out.toDesign = size / static_cast<float>(px);
    return true;
}

}  // namespace

int wrapPixelsFor(float wrapWidth, float size, float pixelsPerUnit) {
    const int px = Fonts::pixelSizeFor(size, pixelsPerUnit);
    const float toDesign = size / static_cast<float>(px);
    // The wrap follows the rounded font size, not the raw scale: a width of 100 at size 10 and
    // 1.25 pixels per unit uses a 13-pixel font and wraps at 130 pixels, not 125.
    const float wrap = wrapWidth / toDesign;
    // A size of 0 makes toDesign 0 and the division infinite or NaN; the cap below keeps lround
    // within the range of an int.
    if (!std::isfinite(wrap)) return 1;
    return std::max(1, static_cast<int>(std::lround(std::min(wrap, 1.0e6f))));
}

namespace {

Size measureLines(const std::string& font, float size, const std::string& text) {
    MeasureFont m;
    if (!OpenForMeasure(font, size, m)) return Size();
    TTF_Font* f = m.font;
    // Back to design units at the exact requested size, so measures scale smoothly.
    const float toDesign = m.toDesign;
    const detail::FontPair pair{f, m.fallback};
    if (detail::needsFallback(pair, text)) {
        int w = 0, h = 0;
        if (!detail::sizeRuns(pair, text, 0, w, h)) return Size();
        return Size(static_cast<float>(w) * toDesign, static_cast<float>(h) * toDesign);
    }
    int widest = 0, lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        // Counted even when the line is empty, so an empty text has one line and a text ending in
        // a line break has an empty last one.
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
    return Size(static_cast<float>(widest) * toDesign, static_cast<float>(height) * toDesign);
}

Size measureWrapped(const std::string& font, float size, const std::string& text, float wrapWidth) {
    MeasureFont m;
    if (!OpenForMeasure(font, size, m)) return Size();
    // Wrapped lines are laid out by the runs code whichever fonts they use, as Label draws them.
    int w = 0, h = 0;
    if (!detail::sizeRuns({m.font, m.fallback}, text, wrapPixelsFor(wrapWidth, size, m.scale), w, h))
        return Size();
    return Size(static_cast<float>(w) * m.toDesign, static_cast<float>(h) * m.toDesign);
}

}  // namespace

Size measureText(const std::string& font, float size, const std::string& text) {
    return measureText(font, size, text, 0.f);
}

Size measureText(const std::string& font, float size, const std::string& text, float wrapWidth) {
    const bool wraps = wrapWidth > 0.f;
    if (!wraps) wrapWidth = 0.f;  // every width that does not wrap is one key
    Measures& cache = measures();
    const float scale = Director::getInstance().getContentScale();
    if (const Size* known = cache.find(font, size, scale, wrapWidth, text)) return *known;
    // keep() files the result under the key left by the last find(), so nothing called here may
    // look up another measure in between.
    const Size measured =
        wraps ? measureWrapped(font, size, text, wrapWidth) : measureLines(font, size, text);
    // A text that could not be measured (no font readable yet) is measured again next time.
    if (measured.width > 0.f || measured.height > 0.f) cache.keep(measured);
    return measured;
}

std::vector<std::string> wrappedLines(const std::string& font, float size, const std::string& text,
                                      float wrapWidth) {
    MeasureFont m;
    if (!OpenForMeasure(font, size, m)) return {};
    const int wrapPx = wrapWidth > 0.f ? wrapPixelsFor(wrapWidth, size, m.scale) : 0;
    return detail::lineTexts({m.font, m.fallback}, text, wrapPx);
}

bool fontHasGlyphs(const std::string& font, const std::string& utf8) {
    Fonts& fonts = Fonts::getInstance();
    if (!fonts.isReadable(font)) return false;
    // Which glyphs a font has does not depend on the size, so one fixed size serves every check
    // and stays cached.
    TTF_Font* f = fonts.get(font, 16);
    if (!f) return false;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        if (!detail::nextCodePoint(utf8, i, cp)) return false;
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

bool fontsCoverText(const std::string& font, const std::string& utf8) {
    Fonts& fonts = Fonts::getInstance();
    // get() may already have swapped in the default font, so unlike in fontHasGlyphs an unreadable
    // name is judged by what would be drawn in its place.
    TTF_Font* own = fonts.get(font, 16);
    if (!own) return false;
    TTF_Font* fallback = fonts.getFallback(font, 16);
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        if (!detail::nextCodePoint(utf8, i, cp)) return false;
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(own, cp) && !(fallback && TTF_GlyphIsProvided32(fallback, cp)))
            return false;
    }
    return true;
}

}  // namespace pf
