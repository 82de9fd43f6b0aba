#pragma once
// Image files made byte by byte for tests of what the game refuses to decode:
// headers that name any size, with just enough after them to look real.
#include <cstdint>
#include <string>
#include <vector>

namespace test {

/// A PNG of width x height, 8-bit grey, with correct checksums and the image data
/// of its first row only (a decoder that trusts the header allocates it all first).
std::vector<uint8_t> PngOfSize(uint32_t width, uint32_t height);
/// A baseline JPEG header (SOI, APP0, SOF0) naming width x height, no pixels.
std::vector<uint8_t> JpegOfSize(uint16_t width, uint16_t height);
/// A GIF whose logical screen is width x height, no frames.
std::vector<uint8_t> GifOfSize(uint16_t width, uint16_t height);
/// A BMP header (Windows, 32-bit) naming width x height (negative: top-down), no pixels.
std::vector<uint8_t> BmpOfSize(int32_t width, int32_t height);

}  // namespace test
