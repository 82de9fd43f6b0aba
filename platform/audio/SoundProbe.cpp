#include "platform/audio/SoundProbe.h"

#include <cstring>

namespace pf {
namespace {

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

double probeWav(const uint8_t* d, size_t n) {
    // RIFF chunks: we need "fmt " before "data"; anything else is skipped.
    uint32_t rate = 0, blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint8_t* c = d + pos;
        uint32_t len = le32(c + 4);
        size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (len < 16 || body + 16 > n) return -1.0;
            uint16_t format = le16(d + body);
            // 1 PCM, 3 float, 0xFFFE extensible; compressed WAVs are not ours.
            if (format != 1 && format != 3 && format != 0xFFFE) return -1.0;
            rate = le32(d + body + 4);
            blockAlign = le16(d + body + 12);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (rate == 0 || blockAlign == 0) return -1.0;
            // A truncated file plays what it holds.
            size_t avail = n - body;
            size_t bytes = len < avail ? len : avail;
            size_t frames = bytes / blockAlign;
            return frames > 0 ? double(frames) / rate : -1.0;
        }
        if (len > n - body) return -1.0;
        pos = body + len + (len & 1);
    }
    return -1.0;
}

struct MpegFrame {
    int length = 0;   // bytes, header included
    int samples = 0;  // per channel
    int rate = 0;
    int sideInfo = 0;  // layer III side-info bytes after the header
};

bool parseMpegHeader(const uint8_t* p, MpegFrame& f) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    int brIndex = p[2] >> 4;
    int srIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    bool mono = (p[3] >> 6) == 3;
    if (version == 1 || layer == 0 || brIndex == 0 || brIndex == 15 || srIndex == 3) return false;
    static const int kRates[3] = {44100, 48000, 32000};
    static const int kBitrates[2][3][15] = {
        {// MPEG 1: layer I, II, III
         {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {// MPEG 2 and 2.5
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    bool mpeg1 = version == 3;
    int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][brIndex] * 1000;
    f.rate = kRates[srIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    if (layerIndex == 0) {
        f.samples = 384;
        f.length = (12 * bitrate / f.rate + padding) * 4;
    } else if (layerIndex == 1 || mpeg1) {
        f.samples = 1152;
        f.length = 144 * bitrate / f.rate + padding;
    } else {
        f.samples = 576;
        f.length = 72 * bitrate / f.rate + padding;
    }
    f.sideInfo = layerIndex != 2 ? 0 : mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return f.length > 4;
}

size_t skipId3v2(const uint8_t* d, size_t n) {
    if (n < 10 || std::memcmp(d, "ID3", 3) != 0) return 0;
    size_t size = (size_t(d[6] & 0x7F) << 21) | (size_t(d[7] & 0x7F) << 14) | (size_t(d[8] & 0x7F) << 7) |
                  size_t(d[9] & 0x7F);
    size += 10;
    if (d[5] & 0x10) size += 10;  // footer
    return size;
}

double probeMpeg(const uint8_t* d, size_t n) {
    size_t pos = skipId3v2(d, n);
    // Find the first header that is followed by a second one where it says:
    // random bytes often look like one header, rarely like two in a row.
    const size_t kSearch = 64 * 1024;
    MpegFrame first;
    size_t start = 0;
    bool found = false;
    for (size_t i = pos; i + 4 <= n && i < pos + kSearch; ++i) {
        if (!parseMpegHeader(d + i, first)) continue;
        size_t next = i + first.length;
        MpegFrame second;
        if (next + 4 <= n && parseMpegHeader(d + next, second) && second.rate == first.rate) {
            start = i;
            found = true;
            break;
        }
        if (next == n) {  // a one-frame file
            start = i;
            found = true;
            break;
        }
    }
    if (!found) return -1.0;

    // The encoder's tag frame holds the frame count and the gapless trims;
    // decoders skip that frame, so it is not audio.
    const size_t tagAt = start + 4 + size_t(first.sideInfo);
    const uint8_t* tag = d + (tagAt < n ? tagAt : n);
    size_t tagRoom = tagAt < n ? n - tagAt : 0;
    long long tagFrames = -1;
    int delay = 0, pad = 0;
    bool tagFrame = false;
    if (first.sideInfo > 0 && tagRoom >= 8 &&
        (std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0)) {
        tagFrame = true;
        uint32_t flags = be32(tag + 4);
        size_t off = 8;
        if ((flags & 1) && tagRoom >= off + 4) tagFrames = be32(tag + off);
        if (flags & 1) off += 4;
        if (flags & 2) off += 4;
        if (flags & 4) off += 100;
        if (flags & 8) off += 4;
        // LAME extension: 9-byte version, then delay and padding 12 bits each at +21.
        if (tagRoom >= off + 24 && std::memcmp(tag + off, "LAME", 4) == 0) {
            const uint8_t* t = tag + off + 21;
            delay = (t[0] << 4) | (t[1] >> 4);
            pad = ((t[1] & 0x0F) << 8) | t[2];
        }
    }
    // Count the frames that are really there: a cut or damaged file plays only
    // those, whatever its tag claims.
    long long frames = 0;
    size_t p = start + (tagFrame ? first.length : 0);
    MpegFrame f;
    while (p + 4 <= n && parseMpegHeader(d + p, f) && f.rate == first.rate) {
        ++frames;
        p += f.length;
    }
    if (p > n && frames > 0) --frames;  // the last one is cut short
    // The end padding is only where the encoder put it, at the end of a whole file.
    long long trim = delay + (tagFrames == frames ? pad : 0);
    long long samples = frames * first.samples - trim;
    return samples > 0 ? double(samples) / first.rate : -1.0;
}

}  // namespace

double probeSoundLength(const uint8_t* data, size_t size) {
    if (!data || size < 12) return -1.0;
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return probeWav(data, size);
    return probeMpeg(data, size);
}

}  // namespace pf
