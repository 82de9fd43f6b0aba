#pragma once
// Packs the sheet frames into one texture and writes its atlas (the JSON
// format of docs/formats.md: "texture", "scale", "frames" name → rectangle).
#include <string>

#include "tools/imagegen/Picture.h"

namespace imagegen {

struct FrameRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Atlas {
    Image sheet;
    std::vector<FrameRect> frames;  // in the order the frames were given
};

/// Shelf-packs the frames (tallest first, 2 px apart) into a sheet sheetWidth pixels wide;
/// the height is the next power of two that holds them. Frames wider than the sheet are left out.
Atlas packAtlas(const Pictures& frames, int sheetWidth);
/// The atlas file's text, naming the sheet as texture and scale pixels per design unit.
std::string atlasJson(const Atlas& atlas, const std::string& texture, float scale);

}  // namespace imagegen
