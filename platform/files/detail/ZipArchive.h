#pragma once
// A zip archive read in place: the central directory is read once at open, an
// entry's bytes are read (and inflated) when asked for. An APK is such an
// archive, so the phone reads its assets without unpacking them. Stored and
// deflated entries are read; ZIP64, encryption and split archives are refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pf::detail {

/// Bounds on what an archive may hold, far beyond an APK of the game (about 520
/// entries, the largest a 3.4 MB font).
struct ZipLimits {
    static constexpr uint32_t kMaxEntries = 65535;             // all a non-ZIP64 archive can count
    static constexpr uint32_t kMaxDirectoryBytes = 16u << 20;  // the central directory
    static constexpr uint32_t kMaxEntryBytes = 64u << 20;      // one entry, inflated
    static constexpr uint32_t kMaxNameBytes = 1024;            // one entry's name
};

class ZipSource;  // where the bytes come from: a file read with pread, or memory

class ZipArchive {
public:
    struct Entry {
        uint64_t localHeader = 0;  // offset of the entry's local header
        uint32_t packedSize = 0;
        uint32_t size = 0;  // inflated
        uint32_t crc = 0;
        uint16_t method = 0;  // 0 stored, 8 deflated
    };

    /// Reads the archive at path; nullptr with a sentence in error when it is not
    /// one this reader takes (missing, truncated, garbage, over a bound).
    static std::unique_ptr<ZipArchive> open(const std::string& path, std::string& error);
    /// The same over bytes in memory.
    static std::unique_ptr<ZipArchive> openMemory(std::vector<uint8_t> bytes, std::string& error);
    ~ZipArchive();

    /// Whether name is a file entry of the archive (a readable method, a safe name).
    bool has(const std::string& name) const { return entries_.count(name) != 0; }
    /// Whether some file entry lies under folder ("assets" holds "assets/x.png").
    bool hasFolder(const std::string& folder) const;
    /// The inflated size of a file entry; -1 when there is none.
    long long sizeOf(const std::string& name) const;
    /// The whole inflated entry; false with a sentence in error when it is missing
    /// or its bytes are damaged (short, not inflating to its size, a wrong CRC).
    bool read(const std::string& name, std::string& out, std::string& error) const;

    size_t fileCount() const { return entries_.size(); }
    /// Entries left out at open: unsafe names ("..", absolute, backslashes), links,
    /// encrypted entries, unknown methods, duplicates.
    size_t skippedCount() const { return skipped_; }
    /// Every file entry's name, in the order of the central directory.
    const std::vector<std::string>& names() const { return order_; }

    /// Whether a name from an archive is one that may be read: relative, '/'
    /// between non-empty parts, none of them "." or "..", no backslash or NUL.
    static bool isSafeName(const std::string& name);

private:
    explicit ZipArchive(std::unique_ptr<ZipSource> source);
    bool readDirectory(std::string& error);

    std::unique_ptr<ZipSource> source_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_set<std::string> folders_;  // every parent folder of a file entry
    std::vector<std::string> order_;
    size_t skipped_ = 0;
};

}  // namespace pf::detail
