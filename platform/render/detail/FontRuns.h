#pragma once
// A text in a font that lacks some of its code points (Droid Sans Fallback has no
// ASCII digits) is cut into runs of its own font and of the default font, and the
// runs are measured and drawn side by side on one baseline, so "第7天" reads as one line.
#include <cstdint>
#include <string>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace pf::detail {

/// The fonts one text draws with: its own and the one for code points its own lacks.
struct FontPair {
    _TTF_Font* own = nullptr;
    _TTF_Font* fallback = nullptr;  // nullptr or own when there is nothing to fall back to
};

/// Reads the code point at s[i] and moves i past it; false (i unchanged) for bytes
/// that are not strict UTF-8 (overlong forms, surrogates, past U+10FFFF, cut short).
bool nextCodePoint(const std::string& s, size_t& i, uint32_t& cp);

/// Whether fonts.own lacks a code point of text that fonts.fallback has, so the
/// text must be drawn in runs; line breaks and tabs are not glyphs.
bool needsFallback(const FontPair& fonts, const std::string& text);

/// Width and height in pixels of the image of text drawn in runs (lines split at
/// '\n', '\r' ignored), wrapped at wrapPx when above 0 exactly as renderRuns wraps;
/// false when nothing can be measured.
bool sizeRuns(const FontPair& fonts, const std::string& text, int wrapPx, int& width, int& height);

/// The lines of text as sizeRuns lays them out at wrapPx, each as the code points it
/// shows (the spaces a wrap hides left off); empty when nothing can be laid out.
std::vector<std::string> lineTexts(const FontPair& fonts, const std::string& text, int wrapPx);

/// White text on transparent pixels, drawn in runs and laid out with layout (the
/// plain fonts); draw are the fonts whose glyphs are painted (layout itself, or the
/// same fonts with an outline of outlinePx pixels, which grows the image by
/// outlinePx on each side). wrapPx > 0 wraps lines at that width (after the last
/// space that fits, else between code points); align is a TTF_WRAPPED_ALIGN_* value.
/// nullptr for a text with nothing to draw. The caller owns the surface.
SDL_Surface* renderRuns(const FontPair& layout, const FontPair& draw, int outlinePx, const std::string& text,
                        int wrapPx, int align);

}  // namespace pf::detail
