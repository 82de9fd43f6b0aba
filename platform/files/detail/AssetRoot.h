#pragma once
// One place the game's files come from: a folder, or a folder inside a zip
// archive. FileUtils asks its roots in order; each kind is its own file.
#include <memory>
#include <string>

namespace pf::detail {

class AssetRoot {
public:
    virtual ~AssetRoot() = default;
    /// The path this root was added as ("assets", "/x/app.apk/assets"), without a trailing slash.
    virtual const std::string& path() const = 0;
    /// Whether name (relative, '/' between parts) is a regular file under this root.
    virtual bool has(const std::string& name) const = 0;
    /// Its size in bytes; -1 when there is none.
    virtual long long sizeOf(const std::string& name) const = 0;
    /// The whole file; false (out empty) when it is missing or cannot be read.
    virtual bool read(const std::string& name, std::string& out) const = 0;
};

/// A folder on disk.
std::unique_ptr<AssetRoot> openFolderRoot(const std::string& dir);
/// The whole regular file at path on disk; false (out empty) when it is not one or cannot be read.
bool readDiskFile(const std::string& path, std::string& out);
/// The folder inner ("" for the top) of the zip archive at archive; nullptr with a
/// sentence in error when the archive cannot be read or has no such folder.
std::unique_ptr<AssetRoot> openArchiveRoot(const std::string& archive, const std::string& inner,
                                           std::string& error);

}  // namespace pf::detail
