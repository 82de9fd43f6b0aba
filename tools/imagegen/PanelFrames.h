#pragma once
// The dialog panels imagegen draws: each picture's size and where its title band
// and its content well lie. imagegen paints from these numbers and screencheck
// checks layouts against them, so the two cannot drift apart.
#include <string>

namespace imagegen {

/// A rectangle in a picture's pixels, y down from its top edge.
struct PanelBox {
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
};

struct PanelFrame {
    const char* file;  // asset path
    float width;
    float height;
    float band;  // title band height; 0: a panel without a title
};

inline constexpr float kPanelMargin = 10.f;     // transparent rim for the shadow
inline constexpr float kPanelBorder = 6.f;      // the light border round the face
inline constexpr float kPanelWellInset = 30.f;  // content well from the picture's sides and bottom
inline constexpr float kPanelWellGap = 22.f;    // from the band (or the top border) down to the well

inline constexpr PanelFrame kPanelFrames[] = {
    {"res/res/UI/panel_large.png", 620.f, 760.f, 100.f}, {"res/res/UI/panel_medium.png", 620.f, 520.f, 96.f},
    {"res/res/UI/panel_small.png", 560.f, 380.f, 86.f},  {"res/res/UI/panel_tall.png", 660.f, 1060.f, 110.f},
    {"res/res/UI/panel_full.png", 680.f, 1180.f, 110.f}, {"res/res/UI/panel_plain.png", 560.f, 640.f, 0.f},
};

/// The title band inside the border; empty for a panel without one.
inline PanelBox PanelBandBox(const PanelFrame& p) {
    if (p.band <= 0.f) return PanelBox{};
    return {kPanelMargin + kPanelBorder, kPanelMargin + kPanelBorder,
            p.width - 2.f * (kPanelMargin + kPanelBorder), p.band - kPanelBorder};
}

/// The sunken well the content sits in.
inline PanelBox PanelWellBox(const PanelFrame& p) {
    const float top = kPanelMargin + (p.band > 0.f ? p.band : kPanelBorder) + kPanelWellGap;
    return {kPanelWellInset, top, p.width - 2.f * kPanelWellInset,
            p.height - kPanelWellInset - kPanelBorder - top};
}

/// The frame of the panel picture an image reference names (a path ending in its file), or null.
inline const PanelFrame* FindPanelFrame(const std::string& image) {
    for (const PanelFrame& p : kPanelFrames) {
        const std::string file = p.file;
        const std::string base = file.substr(file.rfind('/') + 1);
        if (image == file || (image.size() >= base.size() &&
                              image.compare(image.size() - base.size(), base.size(), base) == 0 &&
                              (image.size() == base.size() || image[image.size() - base.size() - 1] == '/')))
            return &p;
    }
    return nullptr;
}

}  // namespace imagegen
