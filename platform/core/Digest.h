#pragma once
// FNV-1a over the bytes of values: the digests a recording compares after every
// frame, cheap enough for a whole field of balls.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace pf {

class Digest {
public:
    /// Mixes in the bytes of value, as they lie in memory.
    template <typename T>
    void mix(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "a digest mixes plain values");
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace pf
