/*
 * Reads width and height from the header bytes of a PNG, JPEG, GIF or BMP and holds them against
 * the limits, without decoding a pixel. The signature picks the format; the size then sits at a
 * fixed offset or, for JPEG, is found by walking the segments. One check at the end serves all
 * formats.
 */
#include "platform/render/ImageLimits.h"

#include <cstring>

namespace pf {
namespace {

uint32_t Big32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t Big16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 8 | p[1];
}
uint32_t Little16(const uint8_t* p) {
    return static_cast<uint32_t>(p[1]) << 8 | p[0];
}
// Signed, since a BMP height may be negative: FF FF FF FF reads as -1.
int64_t Little32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[1]) << 8 | p[0]);
}

// The size a JPEG names in its first frame header (SOF0 to SOF15, except the
// markers that share the range: DHT C4, JPG C8, DAC CC); false if there is none.
bool JpegSize(const uint8_t* b, size_t n, int64_t& w, int64_t& h) {
    size_t at = 2;
    while (at + 4 <= n) {
        if (b[at] != 0xFF) return false;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill bytes
            // One byte, not two, so that the last FF of a run can start the marker: FF FF C0 is
            // read as FF C0.
            ++at;
            continue;
        }
        // These markers stand alone; the bytes after them are not a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = Big16(b + at + 2);
        if (length < 2) return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker 2, length 2, precision 1, height 2, width 2: nine bytes, height first.
            if (at + 9 > n) return false;
            h = Big16(b + at + 5);
            w = Big16(b + at + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // the end, or pixels before any frame header
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // ends at 20.
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool imageSizeAllowed(const uint8_t* b, size_t n, std::string& why) {
    int64_t w = -1, h = -1;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 24 && std::memcmp(b, kPng, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        w = Big32(b + 16);
        h = Big32(b + 20);
    } else if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        if (!JpegSize(b, n, w, h)) {
            why = "it is a JPEG file without a frame header";
            return false;
        }
    } else if (n >= 10 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) {
        // The screen size; every frame lies within it.
        w = Little16(b + 6);
        h = Little16(b + 8);
    } else if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
        // The header's own size tells the layouts apart: 12 means 16-bit sides, others hold 32-bit
        // ones.
        if (Little32(b + 14) == 12) {  // the old OS/2 header
            w = Little16(b + 18);
            h = Little16(b + 20);
        } else {
            w = Little32(b + 18);
            h = Little32(b + 22);
            if (h < 0) h = -h;  // a top-down bitmap
        }
    } else {
        why = "it is not a PNG, JPEG, GIF or BMP file";
        return false;
    }
    if (w <= 0 || h <= 0) {
        why = "it names no size";
        return false;
    }
    // The sides are tested first, so the product is at most 8192 * 8192. Both limits matter: 8192
    // x 2048 just passes, 8192 x 2049 does not.
    if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels) {
        why = "it is " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels; the game decodes images of up to " + std::to_string(kMaxImageSide) +
              " pixels a side and " + std::to_string(kMaxImagePixels) + " pixels in all";
        return false;
    }
    return true;
}

}  // namespace pf
