/*
 * Lays out text that needs two fonts and draws it as one white image. piecesOf decodes the text
 * and picks a font per code point, lineOf joins neighbours of one font into measured runs, and
 * layOut splits at '\n', wraps through wrapLine and finds the common baseline. sizeRuns, lineTexts
 * and renderRuns all start from layOut, so equal fonts, text and wrap width give sizes, lines and
 * images that agree. renderRuns places runs by the layout fonts but paints them with the draw
 * fonts.
 */
#include "platform/render/detail/FontRuns.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/render/LineBreaks.h"

namespace pf::detail {

namespace {

// One code point (or one stray byte) and the font that draws it.
struct Piece {
    // Bytes [begin, end) of the text; the pieces follow each other without gaps, so their ranges
    // can be appended to rebuild a run.
    size_t begin = 0;
    size_t end = 0;
    uint32_t cp = 0;
    TTF_Font* font = nullptr;
};

// Consecutive pieces of one font, measured as SDL_ttf draws them.
struct Run {
    TTF_Font* font = nullptr;
    std::string text;
    int width = 0;
    int height = 0;
    int top = 0;  // from the top of the run's image down to its baseline
};

// A line without runs is an empty line: it has no width but still takes up a row.
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

struct Layout {
    std::vector<Line> lines;
    int baseline = 0;  // from the top of a row
    int rowHeight = 0;
    int lineSkip = 0;
    int width = 0;
    int height = 0;
};

bool isBreak(uint32_t cp) {
    return cp == '\n' || cp == '\r' || cp == '\t';
}

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

// The text's own font wins whenever it has the glyph. When neither font has it, the own font is
// kept too and draws its missing-glyph shape.
TTF_Font* fontFor(const FontPair& fonts, uint32_t cp) {
    if (!fonts.fallback || fonts.fallback == fonts.own || TTF_GlyphIsProvided32(fonts.own, cp))
        return fonts.own;
    return TTF_GlyphIsProvided32(fonts.fallback, cp) ? fonts.fallback : fonts.own;
}

std::vector<Piece> piecesOf(const FontPair& fonts, const std::string& text) {
    std::vector<Piece> pieces;
    pieces.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        Piece p;
        p.begin = i;
        if (!nextCodePoint(text, i, p.cp)) {
            // SDL_ttf shows a stray byte as U+FFFD; keep it in the text's own font.
            p.cp = 0xFFFD;
            // A failed decode leaves i where it was, so this step keeps the loop moving. The bytes
            // 0x41 0xFF 0x42 become three pieces, the middle one with cp U+FFFD.
            ++i;
        }
        p.end = i;
        p.font = fontFor(fonts, p.cp);
        pieces.push_back(p);
    }
    return pieces;
}

// Measures the run as a whole instead of adding up glyph widths, because kerning can make the two
// differ. A run that cannot be measured gets size 0, and renderRuns then skips drawing it.
Run measureRun(TTF_Font* font, const std::string& text, const std::vector<Piece>& pieces, size_t from,
               size_t to) {
    Run run;
    run.font = font;
    for (size_t k = from; k < to; ++k)
        run.text.append(text, pieces[k].begin, pieces[k].end - pieces[k].begin);
    if (TTF_SizeUTF8(font, run.text.c_str(), &run.width, &run.height) != 0) run.width = run.height = 0;
    // SDL_ttf moves the baseline down when a glyph rises above the ascent.
    const int ascent = TTF_FontAscent(font);
    // With an ascent of 20 and a tallest glyph reaching 23 above the baseline, rise is 3 and top
    // becomes 23. Glyphs below the ascent leave rise at 0.
    int rise = 0;
    for (size_t k = from; k < to; ++k) {
        int maxy = 0;
        if (TTF_GlyphMetrics32(font, pieces[k].cp, nullptr, nullptr, nullptr, &maxy, nullptr) == 0)
            rise = std::max(rise, maxy - ascent);
    }
    run.top = ascent + rise;
    return run;
}

// Pieces [from, to) of one line, '\r' left out, cut where the font changes.
Line lineOf(const std::string& text, const std::vector<Piece>& pieces, size_t from, size_t to) {
    Line line;
    size_t k = from;
    while (k < to) {
        // A '\r' also ends the run before it, so it is never part of a measured or drawn string.
        if (pieces[k].cp == '\r') {
            ++k;
            continue;
        }
        size_t end = k + 1;
        while (end < to && pieces[end].font == pieces[k].font && pieces[end].cp != '\r') ++end;
        line.runs.push_back(measureRun(pieces[k].font, text, pieces, k, end));
        line.width += line.runs.back().width;
        k = end;
    }
    return line;
}

// As many pieces as fit, cut at the last place the line breaking rules allow among
// them (lineStarts), or between two code points when a single word is wider than the line.
void wrapLine(const std::string& text, const std::vector<Piece>& pieces, const std::vector<bool>& starts,
              size_t from, size_t to, int wrapPx, std::vector<Line>& out) {
    if (from == to) {
        out.emplace_back();
        return;
    }
    while (from < to) {
        // The first piece is taken without a width test; otherwise a glyph wider than wrapPx would
        // leave the line empty and the loop would never advance. Each further piece measures the
        // line again from its start.
        size_t end = from + 1;
        while (end < to && lineOf(text, pieces, from, end + 1).width <= wrapPx) ++end;
        // Spaces that do not fit hang past the end of the line, unseen.
        while (end < to && isSpace(pieces[end].cp)) ++end;
        // starts is indexed by byte offset, not by piece, hence the lookup through begin. The
        // search goes back no further than from + 1, and when it finds no allowed place, end stays
        // where the width ran out.
        if (end < to && !starts[pieces[end].begin]) {
            for (size_t k = end - 1; k > from; --k)
                if (starts[pieces[k].begin]) {
                    end = k;
                    break;
                }
        }
        // Spaces at a wrap are not drawn, so they do not count when the line is aligned.
        size_t shown = end;
        while (end < to && shown > from + 1 && isSpace(pieces[shown - 1].cp)) --shown;
        out.push_back(lineOf(text, pieces, from, shown));
        from = end;
    }
}

// Produces at least one line even for an empty text, and the height formula at the end depends on
// that.
Layout layOut(const FontPair& fonts, const std::string& text, int wrapPx) {
    Layout layout;
    const std::vector<Piece> pieces = piecesOf(fonts, text);
    const std::vector<bool> starts = wrapPx > 0 ? lineStarts(text) : std::vector<bool>();
    size_t start = 0;
    // k goes one past the last piece so that the final line is closed like the others. A text
    // ending in '\n' therefore gets an empty last line: "a\n" gives two lines.
    for (size_t k = 0; k <= pieces.size(); ++k) {
        if (k < pieces.size() && pieces[k].cp != '\n') continue;
        if (wrapPx > 0)
            wrapLine(text, pieces, starts, start, k, wrapPx, layout.lines);
        else
            layout.lines.push_back(lineOf(text, pieces, start, k));
        start = k + 1;
    }

    // One baseline and one row height for every line, from all the fonts used.
    TTF_Font* own = fonts.own;
    layout.baseline = TTF_FontAscent(own);
    layout.lineSkip = TTF_FontLineSkip(own);
    for (const Line& line : layout.lines)
        for (const Run& run : line.runs) {
            layout.baseline = std::max(layout.baseline, run.top);
            layout.lineSkip = std::max(layout.lineSkip, TTF_FontLineSkip(run.font));
        }
    // Adds the own font's part below the ascent to the shared baseline: with ascent 20, height 25
    // and baseline 23, the row is 28 high. The loop below enlarges it for runs that reach lower.
    layout.rowHeight = layout.baseline + TTF_FontHeight(own) - TTF_FontAscent(own);
    for (const Line& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
        for (const Run& run : line.runs)
            layout.rowHeight = std::max(layout.rowHeight, layout.baseline - run.top + run.height);
    }
    // The last row counts with its full height and the rows before it with the line skip: three
    // lines with rowHeight 28 and lineSkip 30 give 88.
    layout.height = layout.rowHeight + layout.lineSkip * static_cast<int>(layout.lines.size() - 1);
    return layout;
}

// Lays src over dst at (x, y): both white, so only the coverage (alpha) adds up.
void composite(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    SDL_Surface* argb = src->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? src
                            : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    // Clips to the part of the source that falls on dst, in source coordinates. With x = 8, a
    // source 5 wide and a dst 10 wide, columns 0 and 1 are drawn; with x = -3, drawing starts at
    // column 3.
    const int x0 = std::max(0, -x), x1 = std::min(argb->w, dst->w - x);
    const int y0 = std::max(0, -y), y1 = std::min(argb->h, dst->h - y);
    for (int row = y0; row < y1; ++row) {
        const auto* s =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + (row + y) * dst->pitch);
        for (int col = x0; col < x1; ++col) {
            const uint32_t sa = s[col] >> 24;
            if (sa == 0) continue;
            const uint32_t da = d[col + x] >> 24;
            // The usual "over" rule for alpha, where adding 127 rounds to nearest: sa = 128 over
            // da = 128 gives 128 + 16383 / 255 = 192. The result cannot pass 255, so the shift
            // keeps it within its byte.
            const uint32_t a = sa + (da * (255 - sa) + 127) / 255;
            d[col + x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    if (argb != src) SDL_FreeSurface(argb);
}

}  // namespace

// The lead byte sets how many continuation bytes follow and the smallest value that length may
// encode. On false, i is unchanged but cp may hold a partial value, so callers must not use it;
// they skip one byte and try again.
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
    // i + extra is the index of the sequence's last byte, so this stops a text that is cut short
    // before it is read past its end.
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min refuses overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

// Stops at the first code point that only the fallback can draw. One that both fonts lack does not
// count, since runs would not improve it.
bool needsFallback(const FontPair& fonts, const std::string& text) {
    if (!fonts.own || !fonts.fallback || fonts.own == fonts.fallback) return false;
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp = 0;
        if (!nextCodePoint(text, i, cp)) {
            ++i;
            continue;
        }
        if (!isBreak(cp) && !TTF_GlyphIsProvided32(fonts.own, cp) &&
            TTF_GlyphIsProvided32(fonts.fallback, cp))
            return true;
    }
    return false;
}

bool sizeRuns(const FontPair& fonts, const std::string& text, int wrapPx, int& width, int& height) {
    if (!fonts.own) return false;
    const Layout layout = layOut(fonts, text, wrapPx);
    width = layout.width;
    height = layout.height;
    return true;
}

std::vector<std::string> lineTexts(const FontPair& fonts, const std::string& text, int wrapPx) {
    std::vector<std::string> lines;
    if (!fonts.own) return lines;
    for (const Line& line : layOut(fonts, text, wrapPx).lines) {
        std::string shown;
        for (const Run& run : line.runs) shown += run.text;
        lines.push_back(std::move(shown));
    }
    return lines;
}

// Sizes the canvas from the plain layout plus the padding, so a plain and an outlined image of the
// same text differ in size by just the outline and line up when centred on each other.
SDL_Surface* renderRuns(const FontPair& layout, const FontPair& draw, int outlinePx, const std::string& text,
                        int wrapPx, int align) {
    if (!layout.own || !draw.own) return nullptr;
    const Layout lay = layOut(layout, text, wrapPx);
    if (lay.width <= 0 || lay.height <= 0) return nullptr;
    const int pad = std::max(0, outlinePx);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, lay.width + 2 * pad, lay.height + 2 * pad, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        const Line& line = lay.lines[i];
        int x = align == TTF_WRAPPED_ALIGN_CENTER  ? (lay.width - line.width) / 2
                : align == TTF_WRAPPED_ALIGN_RIGHT ? lay.width - line.width
                                                   : 0;
        const int rowTop = static_cast<int>(i) * lay.lineSkip;
        for (const Run& run : line.runs) {
            // Translates the layout font into its counterpart for painting; without a draw
            // fallback, the own draw font stands in.
            TTF_Font* font = run.font == layout.own ? draw.own : draw.fallback ? draw.fallback : draw.own;
            SDL_Surface* s = run.width > 0 ? TTF_RenderUTF8_Blended(font, run.text.c_str(), white) : nullptr;
            if (s) {
                // An outlined image is the plain one grown on every side: centre it on the plain run.
                const int dx = (run.width + 2 * pad - s->w) / 2;
                // The same centring as for dx: a plain height of 20 with pad 2 expects an image 24
                // high and gives dy = 0, while one only 22 high moves down by 1.
                const int dy = (run.height + 2 * pad - s->h) / 2;
                composite(canvas, s, x + dx, rowTop + lay.baseline - run.top + dy);
                SDL_FreeSurface(s);
            }
            // Advances by the measured width even when the run could not be rendered, so later
            // runs keep their layout positions.
            x += run.width;
        }
    }
    return canvas;
}

}  // namespace pf::detail
