#pragma once
// TrueType fonts through SDL_ttf: open fonts cached by file and pixel size,
// text measuring in design units and glyph coverage checks. Code points a font
// lacks are drawn and measured with the default font (see detail/FontRuns.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Geometry.h"

struct _TTF_Font;

namespace pf {

/// The font a text gets when it names none, or names one that cannot be read.
inline constexpr const char* kDefaultFontFile = "Font/DejaVuSans.ttf";
/// The default font's bold face: fills in for the glyphs a bold font lacks.
inline constexpr const char* kDefaultBoldFontFile = "Font/DejaVuSans-Bold.ttf";

class Fonts {
public:
    static Fonts& getInstance();
    ~Fonts();

    /// An open font at a pixel size with an outline of outlinePx pixels; an empty
    /// or unreadable file gives the default font. nullptr only when no font at all can be read.
    _TTF_Font* get(const std::string& file, int pixelSize, int outlinePx = 0);
    /// The font that draws the code points get(file, ...) lacks, at the same pixel size
    /// and outline: the bold default for a bold font (when readable), else the default.
    /// It may be get()'s own font (file is the default); nullptr only when no font can be read.
    _TTF_Font* getFallback(const std::string& file, int pixelSize, int outlinePx = 0);
    /// Whether file names a font that can be read (no fallback).
    bool isReadable(const std::string& file);
    /// Closes every font (tests; before SDL_ttf shuts down).
    void clear();

    /// Pixel size used for a design size at the current content scale (at least 1).
    static int pixelSizeFor(float designSize, float pixelsPerUnit);

private:
    Fonts() = default;
    const std::vector<uint8_t>* bytesOf(const std::string& file);

    // Font files stay in memory: SDL_ttf reads glyphs from them while a font is open.
    // Both are looked up without copying the name: every text measure asks for two fonts.
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>, std::less<>> files_;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*, std::less<>> fonts_;
};

/// Size in design units of text drawn with font (empty = default) at size design
/// units, one line per '\n': the widest line by the line heights. An empty text
/// has width 0 and the height of one line. Code points the font lacks count with
/// the fallback font, as Label draws them.
Size measureText(const std::string& font, float size, const std::string& text);
/// The same, with lines wrapped at wrapWidth design units as a Label with a box of
/// that width wraps them (after the last space that fits, else between code points);
/// a wrapWidth of 0 or less does not wrap.
Size measureText(const std::string& font, float size, const std::string& text, float wrapWidth);
/// The lines a Label with a box wrapWidth design units wide shows text in, at size
/// design units (measureText's wrap, line by line); a wrapWidth of 0 or less only
/// splits at '\n'. Empty when no font can be read.
std::vector<std::string> wrappedLines(const std::string& font, float size, const std::string& text,
                                      float wrapWidth);
/// The wrap width in pixels a box of wrapWidth design units gives a text of size design
/// units at pixelsPerUnit (at least 1); what Label and measureText both wrap at.
int wrapPixelsFor(float wrapWidth, float size, float pixelsPerUnit);
/// Whether font has a glyph for every code point of a UTF-8 text (line breaks and
/// tabs excepted); false for text that is not valid UTF-8 or a font that cannot be read.
bool fontHasGlyphs(const std::string& font, const std::string& utf8);
/// Whether a UTF-8 text draws without a missing glyph: every code point (line
/// breaks and tabs excepted) is in the font it draws with (the named one, or the
/// default when that cannot be read) or in its fallback; false for invalid UTF-8.
bool fontsCoverText(const std::string& font, const std::string& utf8);

}  // namespace pf
