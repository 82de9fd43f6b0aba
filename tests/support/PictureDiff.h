#pragma once
// How far two pictures of the same frame are apart, in a way that lets the
// sampling of edges differ but not the layout: the GL renderer filters
// textures linearly where SDL's software renderer takes the nearest texel, and
// rounds edges its own way, so a text or a sprite edge may be a pixel off.
#include <string>

#include "platform/render/Renderer.h"

namespace test {

struct PictureDiff {
    /// Pixels of one picture that have no pixel of a like colour (every channel
    /// within kNear) within one pixel of the same place in the other, counted both ways.
    int strays = 0;
    /// Of those, the pixels whose eight neighbours are strays too: sampling makes
    /// lines of strays one or two pixels wide along edges, while a widget moved by
    /// three pixels or more, or one missing or of another colour, makes areas.
    int thickStrays = 0;
    int thickX = -1, thickY = -1;  // the first thick stray, in pixels from the top left
    /// The largest difference of mean colour of a 16 × 16 block, over the channels.
    int worstBlock = 0;
    int worstBlockX = 0, worstBlockY = 0;  // where that block starts, in pixels
    int pixels = 0;
    bool sameSize = false;

    static constexpr int kNear = 40;
    double strayShare() const { return pixels > 0 ? static_cast<double>(strays) / pixels : 1.0; }
    /// One line for a test's output.
    std::string describe() const;
};

PictureDiff ComparePictures(const pf::PixelImage& a, const pf::PixelImage& b);

/// Writes a picture of where a and b differ (strays in red over a dimmed a) as a PNG.
bool WriteDiffPicture(const pf::PixelImage& a, const pf::PixelImage& b, const std::string& path);
/// Writes a picture as a PNG.
bool WritePicture(const pf::PixelImage& image, const std::string& path);

}  // namespace test
