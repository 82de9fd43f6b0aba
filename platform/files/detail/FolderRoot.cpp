// A folder on disk as an asset root.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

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
        out.clear();
        if (!has(name)) return false;
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        if (!in) return false;
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            out.clear();
            return false;
        }
        return true;
    }

private:
    std::string dir_;
};

}  // namespace

std::unique_ptr<AssetRoot> openFolderRoot(const std::string& dir) {
    return std::make_unique<FolderRoot>(dir);
}

}  // namespace pf::detail
