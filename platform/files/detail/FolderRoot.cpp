// A folder on disk as an asset root.
#include <sys/stat.h>

#include <fstream>

#include "platform/files/detail/AssetRoot.h"

namespace pf::detail {
namespace {

class FolderRoot : public AssetRoot {
public:
    explicit FolderRoot(std::string dir) : dir_(std::move(dir)) {}
    const std::string& path() const override { return dir_; }
    bool has(const std::string& name) const override { return sizeOf(name) >= 0; }
    long long sizeOf(const std::string& name) const override {
        struct stat st {};
        const std::string p = dir_ + "/" + name;
        if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return static_cast<long long>(st.st_size);
    }
    bool read(const std::string& name, std::string& out) const override {
        return readDiskFile(dir_ + "/" + name, out);
    }

private:
    std::string dir_;
};

}  // namespace

std::unique_ptr<AssetRoot> openFolderRoot(const std::string& dir) {
    return std::make_unique<FolderRoot>(dir);
}

bool readDiskFile(const std::string& path, std::string& out) {
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // In pieces, not a character at a time: the size said is where a read begins,
    // and a file that grew meanwhile is still read to its end.
    out.resize(static_cast<size_t>(st.st_size));
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    size_t got = static_cast<size_t>(in.gcount());
    if (got == out.size()) {
        char more[4096];
        while (in.read(more, sizeof more) || in.gcount() > 0)
            out.append(more, static_cast<size_t>(in.gcount()));
        got = out.size();
    }
    out.resize(got);
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace pf::detail
