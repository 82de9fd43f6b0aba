#include "tools/screencheck/ContactSheet.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/Label.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace screencheck {

namespace {

constexpr int kGap = 12;       // pixels between cells
constexpr int kCaption = 22;   // pixels of caption under each frame
constexpr int kTitle = 40;     // pixels of title line on top
constexpr float kCaptionSize = 15.f;
constexpr float kTitleSize = 24.f;
const pf::Color4B kBackground(46, 48, 56, 255);

struct Placed {
    int x = 0, y = 0;  // top-left, pixels from the sheet's top-left
};

}  // namespace

ContactSheet::ContactSheet(int shrink, int maxWidth) : shrink_(std::max(1, shrink)), maxWidth_(maxWidth) {}

void ContactSheet::Add(const std::string& caption, const pf::PixelImage& frame) {
    cells_.push_back({caption, Shrink(frame, shrink_)});
}

pf::PixelImage ContactSheet::Shrink(const pf::PixelImage& frame, int factor) {
    if (factor <= 1 || frame.empty()) return frame;
    pf::PixelImage out;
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
                        sum += frame.rgba[(static_cast<size_t>(y * factor + dy) * frame.width + x * factor + dx) * 4 + c];
                out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] = static_cast<uint8_t>((sum + n / 2) / n);
            }
    return out;
}

bool ContactSheet::Write(const std::string& pngPath, const std::string& title) const {
    // Rows from left to right, each as tall as its tallest frame.
    std::vector<Placed> at(cells_.size());
    int x = kGap, y = kTitle, rowHeight = 0, width = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const pf::PixelImage& img = cells_[i].image;
        if (x > kGap && x + img.width + kGap > maxWidth_) {
            x = kGap;
            y += rowHeight + kCaption + kGap;
            rowHeight = 0;
        }
        at[i] = {x, y};
        x += img.width + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, img.height);
    }
    const int height = y + rowHeight + kCaption + kGap;
    auto renderer = pf::Renderer::createOffscreen(width, height);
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
    for (size_t i = 0; i < cells_.size(); ++i) {
        const pf::PixelImage& img = cells_[i].image;
        if (img.empty()) continue;
        auto sprite = pf::Sprite::createWithTexture(pf::Texture::createFromRGBA(img.width, img.height, img.rgba.data()));
        if (!sprite) continue;
        sprite->setAnchorPoint(pf::Vec2(0.f, 1.f));
        sprite->setContentSize(pf::Size(static_cast<float>(img.width), static_cast<float>(img.height)));
        sprite->setPosition(static_cast<float>(at[i].x), static_cast<float>(height - at[i].y));
        root->addChild(sprite);
        text(cells_[i].caption, kCaptionSize, at[i].x, at[i].y + img.height + 3);
    }
    renderer->renderTree(*root, 1.f, kBackground);
    if (!renderer->saveScreenshot(pngPath)) {
        std::fprintf(stderr, "screencheck: could not write %s\n", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace screencheck
