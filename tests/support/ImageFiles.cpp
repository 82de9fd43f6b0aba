/*
 * Builds tiny image files in memory whose headers name the requested size while the body stays
 * small. PNG numbers go through Put32, high byte first, and Chunk frames them with length and
 * checksum; GIF and BMP numbers go through Little, low byte first.
 */
#include "tests/support/ImageFiles.h"

#include <algorithm>

namespace test {
namespace {

// CRC-32 bit by bit. The term 0u - (c & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in without a branch.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, but the checksum covers type and data, which is why start is
// taken after the length. The type must have four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

void Little(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> PngOfSize(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    Chunk(out, "IHDR", ihdr);
    // A zlib stream of stored blocks holding one row: its filter byte and zeros.
    const size_t row = 1 + std::min<size_t>(width, 65534);
    std::vector<uint8_t> idat = {0x78, 0x01, 0x01};
    Little(idat, static_cast<uint32_t>(row), 2);
    // The length is repeated with its bits inverted, as the format demands: 101 is 0x0065,
    // followed by 0xFF9A.
    Little(idat, static_cast<uint32_t>(~row & 0xFFFF), 2);
    idat.insert(idat.end(), row, 0);
    uint32_t a = 1, b = 0;  // Adler-32 of the row
    // Zero bytes leave a at 1, so b just grows by one per byte, modulo 65521: 101 for a row of
    // 101, 14 for 65535.
    for (size_t i = 0; i < row; ++i) b = (b + a) % 65521;
    Put32(idat, b << 16 | a);
    Chunk(out, "IDAT", idat);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> JpegOfSize(uint16_t width, uint16_t height) {
    std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F',
                                0,    1,    1,    0,    0, 1,  0,   1,   0,   0};
    out.insert(out.end(),
               {0xFF, 0xC0, 0, 11, 8, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

std::vector<uint8_t> GifOfSize(uint16_t width, uint16_t height) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Little(out, width, 2);
    Little(out, height, 2);
    // The zero flags announce no colour table, so the closing ';' may follow at once.
    out.insert(out.end(), {0, 0, 0, ';'});
    return out;
}

std::vector<uint8_t> BmpOfSize(int32_t width, int32_t height) {
    std::vector<uint8_t> out = {'B', 'M'};
    Little(out, 54, 4);  // file size: the headers alone
    Little(out, 0, 4);
    Little(out, 54, 4);  // where the pixels start
    Little(out, 40, 4);  // BITMAPINFOHEADER
    Little(out, static_cast<uint32_t>(width), 4);
    Little(out, static_cast<uint32_t>(height), 4);
    Little(out, 1, 2);
    Little(out, 32, 2);
    // 24 zero bytes fill the header up to the 54 bytes announced above.
    for (int i = 0; i < 6; ++i) Little(out, 0, 4);
    return out;
}

}  // namespace test
