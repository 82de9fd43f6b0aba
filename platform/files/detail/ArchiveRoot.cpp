// A folder inside a zip archive as an asset root: the phone's APK holds the
// game's files under "assets/", and a desktop player may pass a zip of them.
#include <cstdio>
#include <unordered_set>

#include "platform/files/detail/AssetRoot.h"
#include "platform/files/detail/ZipArchive.h"

namespace pf::detail {
namespace {

class ArchiveRoot : public AssetRoot {
public:
    ArchiveRoot(std::unique_ptr<ZipArchive> zip, std::string path, std::string inner)
        : zip_(std::move(zip)), path_(std::move(path)), prefix_(inner.empty() ? "" : inner + "/") {}
    const std::string& path() const override { return path_; }
    bool has(const std::string& name) const override { return zip_->has(prefix_ + name); }
    long long sizeOf(const std::string& name) const override { return zip_->sizeOf(prefix_ + name); }
    bool read(const std::string& name, std::string& out) const override {
        std::string error;
        if (zip_->read(prefix_ + name, out, error)) return true;
        // A damaged entry stays damaged: say so once, not at every frame that asks.
        if (zip_->has(prefix_ + name) && complained_.insert(name).second)
            std::fprintf(stderr, "brickfield: %s: %s\n", path_.c_str(), error.c_str());
        return false;
    }

private:
    std::unique_ptr<ZipArchive> zip_;
    std::string path_;
    std::string prefix_;
    mutable std::unordered_set<std::string> complained_;
};

}  // namespace

std::unique_ptr<AssetRoot> openArchiveRoot(const std::string& archive, const std::string& inner,
                                           std::string& error) {
    std::unique_ptr<ZipArchive> zip = ZipArchive::open(archive, error);
    if (!zip) return nullptr;
    if (!zip->hasFolder(inner)) {
        error = archive + (inner.empty() ? " holds no files." : " has no folder \"" + inner + "\".");
        return nullptr;
    }
    if (zip->skippedCount() > 0)
        std::fprintf(
            stderr,
            "brickfield: %s: %zu of its entries are left out (unsafe names, links, unread methods).\n",
            archive.c_str(), zip->skippedCount());
    return std::make_unique<ArchiveRoot>(std::move(zip), inner.empty() ? archive : archive + "/" + inner,
                                         inner);
}

}  // namespace pf::detail
