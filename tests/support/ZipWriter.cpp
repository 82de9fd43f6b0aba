/*
 * Builds zip archives in memory and can write one made from a folder to disk. Each entry goes
 * through once: its local header and data are appended to one string while the matching central
 * directory record grows in a second, which is added at the end with the closing record. The
 * folder path feeds the same builder after reading its files into entries. Sizes and offsets are
 * held in 32 bits, entry counts and name lengths in 16, so an archive has to stay within those
 * limits.
 */
#include "tests/support/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {
namespace {

// Low byte first whatever the host's byte order, as zip demands; bits above the lower 16 are
// dropped. 0x0314 becomes the bytes 14 03.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

std::string Deflate(const std::string& bytes) {
    z_stream z{};
    // Negative window bits ask zlib for raw deflate data, without its own header and checksum,
    // which is what zip method 8 holds.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it comes after the init. A buffer this large
    // lets the single Z_FINISH call complete without a loop.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

std::string MakeZip(const std::vector<ZipEntry>& entries) {
    std::string out, directory;
    for (const ZipEntry& e : entries) {
        const std::string packed = e.deflate ? Deflate(e.bytes) : e.bytes;
        // The checksum covers the unpacked bytes, for deflated entries too.
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size())));
        const uint32_t method = e.deflate ? 8 : 0;
        // Taken before the header is appended, because the directory record must point at the
        // header's first byte.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x04034b50);
        Put16(out, 20);  // version needed
        Put16(out, 0);   // flags
        Put16(out, method);
        Put16(out, 0);       // time
        Put16(out, 0x0021);  // 1980-01-01
        Put32(out, crc);
        Put32(out, static_cast<uint32_t>(packed.size()));
        Put32(out, static_cast<uint32_t>(e.bytes.size()));
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, 0);
        out += e.name;
        out += packed;

        Put32(directory, 0x02014b50);
        Put16(directory, 0x0314);  // made by Unix, zip 2.0
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, method);
        Put16(directory, 0);
        Put16(directory, 0x0021);
        Put32(directory, crc);
        Put32(directory, static_cast<uint32_t>(packed.size()));
        Put32(directory, static_cast<uint32_t>(e.bytes.size()));
        Put16(directory, static_cast<uint32_t>(e.name.size()));
        Put16(directory, 0);  // extra
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        const bool folder = !e.name.empty() && e.name.back() == '/';
        // The upper half of this field is the Unix mode, which readers honour because the record
        // says it was made by Unix.
        Put32(directory, (folder ? 040755u : 0100644u) << 16);
        Put32(directory, offset);
        directory += e.name;
    }
    const uint32_t directoryAt = static_cast<uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, static_cast<uint32_t>(directory.size()));
    Put32(out, directoryAt);
    Put16(out, 0);
    return out;
}

bool ZipFolder(const std::string& dir, const std::string& zipPath, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Leaves before the output is opened, so an empty folder neither creates nor truncates an
    // archive.
    if (ec || files.empty()) return false;
    // Directory iteration has no fixed order; sorting, with the constant timestamps, gives equal
    // trees equal archives.
    std::sort(files.begin(), files.end());
    std::vector<ZipEntry> entries;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        ZipEntry e;
        e.name = prefix + f.lexically_relative(dir).generic_string();
        e.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string ext = f.extension().string();
        e.deflate = ext != ".png" && ext != ".mp3" && ext != ".ttf";
        entries.push_back(std::move(e));
    }
    std::ofstream out(zipPath, std::ios::binary | std::ios::trunc);
    const std::string bytes = MakeZip(entries);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace test
