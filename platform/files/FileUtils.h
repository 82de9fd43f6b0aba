#pragma once
// Where the game's files are found. A name such as "data/Config.json" is
// looked up under every search path ("" first, then those appended at launch,
// e.g. "res" and "img"), each under every asset root in the order added. A root
// is a folder or a zip archive, or a folder inside one: the phone passes its
// APK as "/data/app/…/base.apk/assets" and reads the files in place.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {
namespace detail {
class AssetRoot;
}

class FileUtils {
public:
    /// The one instance of the process (main thread only).
    static FileUtils& getInstance();

    /// Appends a root to search in; roots added earlier win. root is a folder, a zip
    /// archive or a folder inside one ("game.zip", "base.apk/assets"). An archive that
    /// cannot be read (truncated, garbage, over a bound) is refused with one line on
    /// stderr and false. An empty root is ignored.
    bool addAssetRoot(const std::string& root);
    const std::vector<std::string>& getAssetRoots() const { return roots_; }
    /// Appends a search path after the existing ones, never in front. A relative path
    /// is taken under every asset root, an absolute one as it is. Duplicates are ignored.
    void addSearchPath(const std::string& path);
    /// The search paths in lookup order; the first is always "" (the roots themselves).
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    /// Forgets every asset root and search path except "" (tests, and a second launch).
    void reset();

    /// The full path of an existing file: absolute names pass through unchanged;
    /// otherwise the first hit of search path × root. Empty when nothing matches.
    /// A hit is remembered until the roots or search paths change, a file is
    /// written here or purgeCache() is called (screens look images up every
    /// frame); a miss is not, so a file written later is still found.
    std::string fullPathForFilename(const std::string& name) const;
    /// Forgets the remembered hits (after writing files that may shadow others).
    void purgeCache() const { resolved_.clear(); }
    /// Whether name resolves to a regular file.
    bool isFileExist(const std::string& name) const;
    /// The size of the file name resolves to, in bytes; -1 when there is none. Readers
    /// with a size bound ask first, so that a huge file is never read whole.
    long long getFileSize(const std::string& name) const;
    /// The whole file as text; empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    /// The whole file as bytes; empty when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    /// Writes text to fullPath (not looked up), replacing the file in one rename so
    /// that a crash leaves either the old or the new content. False on any error.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    static bool isAbsolutePath(const std::string& path);
    /// Whether root names something that is there: a folder, a file, or a path inside
    /// a file ("base.apk/assets"). The archive itself is not read.
    static bool rootExists(const std::string& root);

private:
    // A name found: under roots_[root] as inner, or on disk at full when root is -1.
    struct Hit {
        std::string full;
        int root = -1;
        std::string inner;
    };
    FileUtils();
    ~FileUtils();
    bool readWhole(const std::string& name, std::string& out) const;
    bool locate(const std::string& name, Hit& hit) const;
    bool lookUp(const std::string& name, Hit& hit) const;

    std::vector<std::unique_ptr<detail::AssetRoot>> sources_;
    std::vector<std::string> roots_;  // sources_' paths, for getAssetRoots
    std::vector<std::string> searchPaths_;
    mutable std::unordered_map<std::string, Hit> resolved_;  // relative name → where it was found
};

}  // namespace pf
