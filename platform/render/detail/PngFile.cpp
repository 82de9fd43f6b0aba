/*
 * Encodes a surface as PNG into memory, then copies the bytes to disk with stdio. SinkWrite,
 * SinkSeek, SinkSize, SinkRead and SinkClose are the callbacks of an SDL stream whose data1 points
 * at a Sink, and WritePng wires them up. The output file is opened only once encoding has
 * succeeded, so a failed encode leaves an existing file as it was.
 */
#include "platform/render/detail/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pf::detail {
namespace {

// An SDL stream that appends everything written to a byte vector.
struct Sink {
    std::vector<unsigned char> bytes;
    Sint64 pos = 0;
};

// Returns objects written, not bytes, as SDL's write callback requires.
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<Sink*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    const size_t at = static_cast<size_t>(sink->pos);
    // Grows only when the write passes the end, so rewriting earlier bytes after a seek keeps what
    // follows. A seek beyond the end leaves a gap that resize fills with zeros.
    if (sink->bytes.size() < at + n) sink->bytes.resize(at + n);
    if (n) std::memcpy(sink->bytes.data() + at, data, n);
    sink->pos += static_cast<Sint64>(n);
    return count;
}

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* sink = static_cast<Sink*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? sink->pos
                                                : static_cast<Sint64>(sink->bytes.size());
    if (base + offset < 0) return -1;
    sink->pos = base + offset;
    return sink->pos;
}

Sint64 SinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->bytes.size());
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Frees the stream alone: the Sink belongs to WritePng's stack and its bytes are still needed
// after the close.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    Sink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 1 hands rw over to be closed through SinkClose, so it must not be used or freed after
    // this call.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    // Every step is checked: a buffered write fails only at the flush or the close.
    int err = 0;
    if (std::fwrite(sink.bytes.data(), 1, sink.bytes.size(), out) != sink.bytes.size()) err = errno;
    if (std::fflush(out) != 0 && !err) err = errno;
    // Runs even after a failed write, since the handle must be released; the first error is the
    // one reported.
    if (std::fclose(out) != 0 && !err) err = errno;
    if (err) error = std::strerror(err);
    return err == 0;
}

}  // namespace pf::detail
