#pragma once
// What the fuzz targets share: the real game booted once per process, headless,
// on a fixed seed and clock, with a temporary save folder and a temporary asset
// root that is searched before the shipped assets, so that an input written
// there under a shipped name replaces that file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace test {
class Driver;
}

namespace fuzz {

/// The game, started at the first call (home scene); it lives until the process exits.
test::Driver& Game();
/// Writes size bytes to name under the temporary asset root, making its folders.
void WriteAsset(const std::string& name, const uint8_t* data, size_t size);
/// Removes name from the temporary asset root, so the shipped file is found again.
void RemoveAsset(const std::string& name);
/// A folder of this process's own under the temporary folder, made on first use.
const std::string& ScratchDir();
/// Draws the running scene once, as a frame on screen would be drawn.
void Draw();
/// Ends an input as the next one begins: a bare scene in place of what the
/// input built, stepped in, so each input frees what it made. libFuzzer runs an
/// input that allocates more than it frees again under the leak checker, which
/// costs several times the input itself.
void Rest();

/// Reads the input front to back; past its end every read gives 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int32_t int32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<int32_t>(v);
    }
    float unit() { return static_cast<float>(byte()) / 255.f; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
