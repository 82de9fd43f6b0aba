/*
 * Gathers captioned pixel frames and composes them into one image file. Add reduces a frame at
 * once through Shrink, so only the small copy is held until Write. Write first groups the cells by
 * caption, then places the groups in rows to learn the sheet's size, and only then creates a
 * renderer of that size and builds a node tree for it. Layout counts y down from the top while the
 * nodes count it up from the bottom, so each position is flipped against the final height. Write
 * changes no member and can be called again after more frames.
 */
#include "tools/screencheck/ContactSheet.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace screencheck {

namespace {

constexpr int kGap = 14;      // pixels between groups
constexpr int kInner = 4;     // pixels between the frames of one group
constexpr int kCaption = 22;  // pixels of caption under each frame
constexpr int kTitle = 40;    // pixels of title line on top
constexpr float kCaptionSize = 16.f;
constexpr float kTitleSize = 24.f;
const pf::Color4B kBackground(46, 48, 56, 255);

}  // namespace

ContactSheet::ContactSheet(int shrink, int maxWidth) : shrink_(std::max(1, shrink)), maxWidth_(maxWidth) {}

void ContactSheet::Add(const std::string& caption, const pf::PixelImage& frame) {
    cells_.push_back({caption, Shrink(frame, shrink_)});
}

pf::PixelImage ContactSheet::Shrink(const pf::PixelImage& frame, int factor) {
    if (factor <= 1 || frame.empty()) return frame;
    pf::PixelImage out;
    // Integer division drops the rest on the right and bottom: 450x800 by 3 gives 150x266, and the
    // last two rows are never read. This also keeps each block inside the frame.
    out.width = frame.width / factor;
    out.height = frame.height / factor;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    const int n = factor * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum +=
                            frame
                                .rgba[(static_cast<size_t>(y * factor + dy) * frame.width + x * factor + dx) *
                                          4 +
                                      c];
                // Adding half of n rounds to nearest instead of down: with n = 9 a sum of 14 gives
                // 18 / 9 = 2. The result stays within 255, as 9 * 255 + 4 still divides to 255.
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + n / 2) / n);
            }
    return out;
}

bool ContactSheet::Write(const std::string& pngPath, const std::string& title) const {
    // Groups of frames under one caption, laid out in rows from left to right,
    // each row as tall as its tallest frame.
    struct Group {
        std::vector<size_t> cells;
        int width = 0, height = 0;
        int x = 0, y = 0;
    };
    std::vector<Group> groups;  // in the order their captions first came
    for (size_t i = 0; i < cells_.size(); ++i) {
        // front() is valid because a new group gets its first cell in the same pass that creates
        // it.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return cells_[g.cells.front()].caption == cells_[i].caption;
        });
        Group& g = it != groups.end() ? *it : groups.emplace_back();
        // Must run before the push_back below, since an empty list marks the first frame, which
        // has no inner gap before it. Three frames 150 wide give 150 + 154 + 154 = 458.
        g.width += (g.cells.empty() ? 0 : kInner) + cells_[i].image.width;
        g.height = std::max(g.height, cells_[i].image.height);
        g.cells.push_back(i);
    }
    int x = kGap, y = kTitle, rowHeight = 0, width = 0;
    for (Group& g : groups) {
        // The first test keeps a group wider than maxWidth_ in the row it starts, rather than
        // leaving an empty row above it; the sheet then grows past maxWidth_.
        if (x > kGap && x + g.width + kGap > maxWidth_) {
            x = kGap;
            y += rowHeight + kCaption + kGap;
            rowHeight = 0;
        }
        g.x = x, g.y = y;
        x += g.width + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, g.height);
    }
    // The last row is never closed by a wrap, so its height is added here. Without cells this is
    // 40 + 0 + 22 + 14 = 76, a sheet with just the title.
    const int height = y + rowHeight + kCaption + kGap;
    auto renderer = pf::Renderer::createOffscreen(std::max(width, 320), height);
    if (!renderer) {
        std::fprintf(stderr, "screencheck: no offscreen renderer for the sheet %s\n", pngPath.c_str());
        return false;
    }

    // One design unit is one pixel, y up from the bottom row.
    auto root = pf::Node::create();
    auto text = [&](const std::string& s, float size, int left, int top) {
        auto label = pf::Label::create(s, "Font/DejaVuSans.ttf", size);
        label->setAnchorPoint(pf::Vec2(0.f, 1.f));
        label->setPosition(static_cast<float>(left), static_cast<float>(height - top));
        label->setTextColor(pf::Color4B(230, 232, 240, 255));
        root->addChild(label);
    };
    text(title, kTitleSize, kGap, 6);
    for (const Group& g : groups) {
        int left = g.x;
        for (size_t i : g.cells) {
            const pf::PixelImage& img = cells_[i].image;
            // An empty image gets no sprite, but its caption is still drawn.
            auto sprite = img.empty() ? nullptr
                                      : pf::Sprite::createWithTexture(pf::Texture::createFromRGBA(
                                            img.width, img.height, img.rgba.data()));
            if (sprite) {
                sprite->setAnchorPoint(pf::Vec2(0.f, 1.f));
                sprite->setContentSize(
                    pf::Size(static_cast<float>(img.width), static_cast<float>(img.height)));
                sprite->setPosition(static_cast<float>(left), static_cast<float>(height - g.y));
                root->addChild(sprite);
            }
            // Has to advance by the same widths and gaps that were summed into g.width, or frames
            // would run into the next group.
            left += img.width + kInner;
        }
        text(cells_[g.cells.front()].caption, kCaptionSize, g.x, g.y + g.height + 3);
    }
    renderer->renderTree(*root, 1.f, kBackground);
    if (!renderer->saveScreenshot(pngPath)) {
        std::fprintf(stderr, "screencheck: could not write %s\n", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace screencheck
