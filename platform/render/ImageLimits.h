#pragma once
// How large an image the game decodes. An image file names its size in its
// header; checked there, before a decoder allocates the pixels, a file of a
// few kilobytes cannot ask for gigabytes (20000 x 20000 pixels are 1.6 GB).
#include <cstddef>
#include <cstdint>
#include <string>

namespace pf {

/// The widest or tallest image the game decodes, in pixels.
constexpr int kMaxImageSide = 8192;
/// The most pixels an image may have: 64 MiB once decoded to RGBA.
constexpr long long kMaxImagePixels = 4096LL * 4096LL;

/// Whether bytes are a PNG, JPEG, GIF or BMP file of a size the game decodes;
/// otherwise false with the reason ("it is 20000 x 20000 pixels; ...").
bool imageSizeAllowed(const uint8_t* bytes, size_t size, std::string& why);

}  // namespace pf
