/*
 * Packs pictures into one transparent sheet and writes the rectangles as JSON text. packAtlas
 * places frames row by row in sorted order but records each under its input index, then copies the
 * pixels and drops the entries that were never placed. atlasJson only formats that result, so it
 * needs a finished Atlas.
 */
#include "tools/imagegen/Atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <sstream>

namespace imagegen {
namespace {

constexpr int kPad = 2;  // transparent pixels between frames, so filtering never bleeds

}  // namespace

Atlas packAtlas(const Pictures& frames, int sheetWidth) {
    // Sorted indices rather than sorted frames, so the results can keep the order of the input.
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest, then by name: the same input always packs the same way.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Image& ia = frames[a].image;
        const Image& ib = frames[b].image;
        if (ia.h != ib.h) return ia.h > ib.h;
        if (ia.w != ib.w) return ia.w > ib.w;
        return frames[a].name < frames[b].name;
    });
    Atlas atlas;
    atlas.frames.resize(frames.size());
    int x = kPad, y = kPad, shelf = 0;
    for (size_t i : order) {
        const Image& im = frames[i].image;
        if (im.w + 2 * kPad > sheetWidth) {
            std::fprintf(stderr, "imagegen: frame %s is wider than the sheet and is left out\n",
                         frames[i].name.c_str());
            // The entry keeps its width of 0, which the copy and the final erase take as the mark
            // of an unplaced frame.
            continue;
        }
        // Starts a new shelf: on a sheet 64 wide, a second frame of 30 would begin at 34 and need
        // 66, so it moves down by the tallest frame of the shelf plus the gap.
        if (x + im.w + kPad > sheetWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        atlas.frames[i] = {frames[i].name, x, y, im.w, im.h};
        x += im.w + kPad;
        shelf = std::max(shelf, im.h);
    }
    int height = 1;
    while (height < y + shelf + kPad) height *= 2;
    atlas.sheet.w = sheetWidth;
    atlas.sheet.h = height;
    // Zero alpha everywhere, so the gaps stay transparent.
    atlas.sheet.rgba.assign(static_cast<size_t>(sheetWidth) * height * 4, 0);
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameRect& r = atlas.frames[i];
        if (r.w == 0) continue;
        const Image& im = frames[i].image;
        for (int row = 0; row < im.h; ++row)
            std::memcpy(&atlas.sheet.rgba[(static_cast<size_t>(r.y + row) * sheetWidth + r.x) * 4],
                        &im.rgba[static_cast<size_t>(row) * im.w * 4], static_cast<size_t>(im.w) * 4);
    }
    atlas.frames.erase(
        std::remove_if(atlas.frames.begin(), atlas.frames.end(), [](const FrameRect& r) { return r.w == 0; }),
        atlas.frames.end());
    return atlas;
}

std::string atlasJson(const Atlas& atlas, const std::string& texture, float scale) {
    std::ostringstream out;
    out << "{\n  \"texture\": \"" << texture << "\",\n  \"scale\": " << scale << ",\n  \"frames\": {\n";
    for (size_t i = 0; i < atlas.frames.size(); ++i) {
        const FrameRect& r = atlas.frames[i];
        // The last entry gets no comma, as JSON requires.
        out << "    \"" << r.name << "\": { \"x\": " << r.x << ", \"y\": " << r.y << ", \"w\": " << r.w
            << ", \"h\": " << r.h << " }" << (i + 1 < atlas.frames.size() ? "," : "") << "\n";
    }
    out << "  }\n}\n";
    return out.str();
}

}  // namespace imagegen
