/*
 * Reads single files out of a zip archive, on disk or in memory, without unpacking the rest.
 * Opening wraps the bytes in a ZipSource and runs readDirectory, which finds the end record, loads
 * the central directory and fills the tables of entries and folders; the archive is handed out
 * only if that succeeds. Lookups then use those tables alone, while read goes back to the source
 * for one entry's bytes, inflates them if they are deflated and compares the checksum.
 */
#include "platform/files/detail/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pf::detail {

// Random access to the archive's bytes. Each read names its own offset and leaves no position
// behind, so reads may come in any order.
class ZipSource {
public:
    // Virtual because the archive owns its source through this base, and FileSource has a
    // descriptor to close.
    virtual ~ZipSource() = default;
    virtual uint64_t size() const = 0;
    /// Reads n bytes at offset into out; false when they are not all there.
    virtual bool readAt(uint64_t offset, void* out, size_t n) const = 0;
};

namespace {

// Signatures as U32 returns them. The file stores the low byte first, so 0x06054b50 stands there
// as 50 4b 05 06.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
// The fixed parts of the three records; names, extra fields and comments of varying length follow
// them.
constexpr size_t kEndBytes = 22;
constexpr size_t kCentralBytes = 46;
constexpr size_t kLocalBytes = 30;
// The comment's length is a 16-bit field, so no comment can be longer.
constexpr size_t kMaxCommentBytes = 0xffff;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters: 50
// 4b gives 0x4b50.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Widened before shifting, because a top byte of 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Owns the descriptor it is given and closes it on destruction. size_ is the size found at opening
// and bounds every read.
class FileSource : public ZipSource {
public:
    FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { ::close(fd_); }
    uint64_t size() const override { return size_; }
    bool readAt(uint64_t offset, void* out, size_t n) const override {
        // Compared by subtraction, since offset + n could wrap around; the first test keeps size_
        // - offset from doing so.
        if (offset > size_ || n > size_ - offset) return false;
        auto* dst = static_cast<uint8_t*>(out);
        // pread may deliver less than asked, so the loop goes on from where it stopped.
        while (n > 0) {
            const ssize_t got = ::pread(fd_, dst, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            // Zero means the file now ends earlier than it did at opening.
            if (got <= 0) return false;
            dst += got;
            offset += static_cast<uint64_t>(got);
            n -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    uint64_t size_;
};

class MemorySource : public ZipSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool readAt(uint64_t offset, void* out, size_t n) const override {
        if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
        // An empty vector's data() may be null, which memcpy must not get even for zero bytes.
        if (n > 0) std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

// Where the end record starts: the last signature whose comment ends the archive.
bool FindEnd(const ZipSource& src, uint64_t& at, std::vector<uint8_t>& tail) {
    const uint64_t size = src.size();
    if (size < kEndBytes) return false;
    // The record is 22 bytes plus a comment of at most 65535, so it must start within the last
    // 65557 bytes.
    const uint64_t span = std::min<uint64_t>(size, kEndBytes + kMaxCommentBytes);
    tail.resize(static_cast<size_t>(span));
    if (!src.readAt(size - span, tail.data(), tail.size())) return false;
    // Backwards from the last place with room for a whole record. For a 100-byte tail i starts at
    // 79 and is 78 in the first pass; testing before the decrement lets it reach 0 without
    // wrapping.
    for (size_t i = tail.size() - kEndBytes + 1; i-- > 0;) {
        const uint8_t* p = tail.data() + i;
        if (U32(p) != kEndSignature) continue;
        // Rules out signature bytes that merely occur in data or in a comment. In a 100-byte tail,
        // a record at 70 must state a comment of 8 bytes.
        if (i + kEndBytes + U16(p + 20) != tail.size()) continue;
        at = size - span + i;
        // From here on the record is at the front of tail, which is how readDirectory indexes it.
        tail.erase(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// A Unix mode in the upper half of the external attributes says what the entry is.
bool IsLink(const uint8_t* central) {
    const uint8_t madeBy = central[5];
    const uint32_t mode = U32(central + 38) >> 16;
    // The mask keeps the file type bits: mode 0120777 gives 0120000, a symbolic link, while
    // 0100644 gives 0100000, a regular file.
    return madeBy == 3 && (mode & 0170000) == 0120000;
}

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<ZipSource> source) : source_(std::move(source)) {}
ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + " cannot be opened (" + std::strerror(errno) + ").";
        return nullptr;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the size belongs to the very file that will
    // be read. A folder can be opened read-only too and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a file.";
        return nullptr;
    }
    // The source owns fd from here on, so the failure return below closes it without an explicit
    // call.
    std::unique_ptr<ZipArchive> zip(
        new ZipArchive(std::make_unique<FileSource>(fd, static_cast<uint64_t>(st.st_size))));
    std::string why;
    if (!zip->readDirectory(why)) {
        // The messages of readDirectory begin with a verb, to be put after the archive's name.
        error = path + " " + why;
        return nullptr;
    }
    return zip;
}

std::unique_ptr<ZipArchive> ZipArchive::openMemory(std::vector<uint8_t> bytes, std::string& error) {
    std::unique_ptr<ZipArchive> zip(new ZipArchive(std::make_unique<MemorySource>(std::move(bytes))));
    std::string why;
    if (!zip->readDirectory(why)) {
        error = "the archive " + why;
        return nullptr;
    }
    return zip;
}

bool ZipArchive::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.size() > ZipLimits::kMaxNameBytes) return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The <= gives a trailing slash its own pass: "a/" yields "a" and then an empty part, which is
    // rejected just as in "a//b".
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        // "C:" would be a drive on the systems that unpack zips the most.
        if (start == 0 && part.size() == 2 && part[1] == ':') return false;
        start = end + 1;
    }
    return true;
}

bool ZipArchive::readDirectory(std::string& error) {
    uint64_t endAt = 0;
    std::vector<uint8_t> end;
    if (!FindEnd(*source_, endAt, end)) {
        error = "is not a zip archive (it has no end record; truncated or not a zip).";
        return false;
    }
    const uint8_t* e = end.data();
    const uint16_t disk = U16(e + 4), directoryDisk = U16(e + 6);
    const uint16_t entriesHere = U16(e + 8), entries = U16(e + 10);
    const uint32_t directorySize = U32(e + 12), directoryOffset = U32(e + 16);
    uint8_t locator[4] = {};
    // A ZIP64 locator is 20 bytes long and sits right before the end record. It is looked for
    // before the other fields are judged, because ZIP64 may fill those with 0xffff, and another
    // message would then mislead.
    if (endAt >= 20 && source_->readAt(endAt - 20, locator, 4) && U32(locator) == kZip64LocatorSignature) {
        error = "is a ZIP64 archive, which is not read (over 65535 entries or 4 GiB).";
        return false;
    }
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries) {
        error = "is split over several disks, which is not read.";
        return false;
    }
    // Checked before the buffer for the directory is allocated.
    if (directorySize > ZipLimits::kMaxDirectoryBytes) {
        error = "has a central directory of " + std::to_string(directorySize) + " bytes, over the " +
                std::to_string(ZipLimits::kMaxDirectoryBytes) + " read.";
        return false;
    }
    // Keeps the subtraction below from wrapping around.
    if (directorySize > endAt) {
        error = "is truncated (its central directory would start before the archive).";
        return false;
    }
    // Bytes put in front of the archive (a self-extracting stub) shift every offset.
    const uint64_t directoryAt = endAt - directorySize;
    if (directoryAt < directoryOffset) {
        error = "is truncated (its central directory lies past where the archive has bytes).";
        return false;
    }
    // With 100 bytes put in front, a directory recorded at 5000 is found at 5100; the shift of 100
    // is added to each entry's header offset.
    const uint64_t shift = directoryAt - directoryOffset;
    std::vector<uint8_t> dir(directorySize);
    if (!source_->readAt(directoryAt, dir.data(), dir.size())) {
        error = "is truncated (its central directory cannot be read).";
        return false;
    }

    size_t pos = 0;
    for (uint32_t i = 0; i < entries; ++i) {
        // The subtraction cannot wrap, as pos moves only past records found to fit.
        if (dir.size() - pos < kCentralBytes || U32(dir.data() + pos) != kCentralSignature) {
            error = "is damaged: entry " + std::to_string(i + 1) + " of " + std::to_string(entries) +
                    " is not in its central directory.";
            return false;
        }
        const uint8_t* c = dir.data() + pos;
        const size_t nameLength = U16(c + 28), extraLength = U16(c + 30), commentLength = U16(c + 32);
        const size_t recordBytes = kCentralBytes + nameLength + extraLength + commentLength;
        if (dir.size() - pos < recordBytes) {
            error = "is damaged: entry " + std::to_string(i + 1) + " runs past its central directory.";
            return false;
        }
        // The name is not terminated in the record, so its length decides. It may even hold a zero
        // byte, which isSafeName refuses.
        std::string name(reinterpret_cast<const char*>(c + kCentralBytes), nameLength);
        Entry entry;
        const uint16_t flags = U16(c + 8);
        entry.method = U16(c + 10);
        entry.crc = U32(c + 16);
        entry.packedSize = U32(c + 20);
        entry.size = U32(c + 24);
        entry.localHeader = U32(c + 42) + shift;
        // Moved before the tests below, so that an entry passed over still leads on to the next
        // one.
        pos += recordBytes;

        if (!name.empty() && name.back() == '/') continue;  // a folder: its files say it all
        // What read cannot handle never enters the tables. read counts on it: a stored entry has
        // equal sizes, and both of the buffers it allocates are bounded.
        const bool readable = isSafeName(name) && !IsLink(c) && !(flags & kFlagEncrypted) &&
                              (entry.method == kMethodStored || entry.method == kMethodDeflated) &&
                              (entry.method != kMethodStored || entry.packedSize == entry.size) &&
                              entry.size <= ZipLimits::kMaxEntryBytes &&
                              // The packed bytes are read whole before inflating: bounded too, and
                              // in front of the directory as the entry's own header is.
                              entry.packedSize <= ZipLimits::kMaxEntryBytes &&
                              entry.localHeader + entry.packedSize < directoryAt;
        // Of two entries with the same name the first one stays.
        if (!readable || entries_.count(name)) {
            ++skipped_;
            continue;
        }
        entries_.emplace(name, entry);
        order_.push_back(name);
        // "res/img/a.png" adds "res" and "res/img", so folders are known even when the archive has
        // no entries for them.
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            folders_.insert(name.substr(0, slash));
    }
    return true;
}

bool ZipArchive::hasFolder(const std::string& folder) const {
    // The top has no name in folders_; it counts as there once at least one entry was accepted.
    return folder.empty() ? !entries_.empty() : folders_.count(folder) != 0;
}

long long ZipArchive::sizeOf(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? -1 : static_cast<long long>(it->second.size);
}

bool ZipArchive::read(const std::string& name, std::string& out, std::string& error) const {
    out.clear();
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        error = name + " is not in the archive.";
        return false;
    }
    const Entry& entry = it->second;
    uint8_t local[kLocalBytes];
    if (!source_->readAt(entry.localHeader, local, sizeof local) || U32(local) != kLocalSignature) {
        error = name + ": its local header is missing or damaged.";
        return false;
    }
    // The local header may carry a name and extra field of other lengths than the directory's.
    const uint64_t dataAt = entry.localHeader + kLocalBytes + U16(local + 26) + U16(local + 28);
    // Sizes and checksum are the directory's, since a local header may hold zeros for them when
    // the writer put them after the data.
    std::string packed(entry.packedSize, '\0');
    if (!source_->readAt(dataAt, packed.data(), packed.size())) {
        error = name + ": its bytes are cut short.";
        return false;
    }
    if (entry.method == kMethodStored) {
        out = std::move(packed);
    } else {
        out.assign(entry.size, '\0');
        z_stream z{};
        // Negative window bits select raw deflate data, which is what a zip holds, without zlib's
        // own header and trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            error = name + ": zlib could not start inflating.";
            return false;
        }
        z.next_in = reinterpret_cast<Bytef*>(packed.data());
        z.avail_in = static_cast<uInt>(packed.size());
        // One spare byte of room shows a stream that would inflate past its size.
        char spare = 0;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        int rc = inflate(&z, Z_FINISH);
        // The output can be full before the end of the stream has been seen. For an entry of 10
        // bytes, the second call either reaches the end with total_out still 10, or writes an 11th
        // byte and fails the test below.
        if (rc != Z_STREAM_END && z.avail_out == 0) {
            z.next_out = reinterpret_cast<Bytef*>(&spare);
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
        }
        // The count also catches a stream that ends early: 8 bytes out of 10 still report
        // Z_STREAM_END.
        const bool whole = rc == Z_STREAM_END && z.total_out == entry.size;
        // Comes before the return on failure, so zlib's state is released either way, and after
        // total_out has been read.
        inflateEnd(&z);
        if (!whole) {
            out.clear();
            error =
                name + ": its deflated bytes do not inflate to its " + std::to_string(entry.size) + " bytes.";
            return false;
        }
    }
    // Taken over the unpacked bytes, and for stored entries as well.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
    if (crc != entry.crc) {
        // A caller that ignores the result gets an empty string and not the damaged bytes.
        out.clear();
        error = name + ": its bytes do not match their checksum.";
        return false;
    }
    return true;
}

}  // namespace pf::detail
