#pragma once
// A contact sheet: screen frames shrunk side by side with their names, drawn by
// the game's own renderer into one PNG.
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace screencheck {

class ContactSheet {
public:
    /// Frames are shrunk by `shrink` (a box filter) and laid out in rows at most maxWidth pixels wide.
    explicit ContactSheet(int shrink = 3, int maxWidth = 2400);

    /// Adds a frame; the frames of one caption stand together, where it first
    /// came, with the caption once below them.
    void Add(const std::string& caption, const pf::PixelImage& frame);
    bool empty() const { return cells_.empty(); }
    /// Draws the sheet under a title line and writes it; false (with a message) when it cannot.
    bool Write(const std::string& pngPath, const std::string& title) const;

    /// frame shrunk by factor in both directions, each pixel the mean of its block.
    static pf::PixelImage Shrink(const pf::PixelImage& frame, int factor);

private:
    struct Cell {
        std::string caption;
        pf::PixelImage image;
    };
    int shrink_;
    int maxWidth_;
    std::vector<Cell> cells_;
};

}  // namespace screencheck
