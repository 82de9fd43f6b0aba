#pragma once
// Where the game's files are found. A name such as "data/Config.json" is
// looked up under every search path ("" first, then those appended at launch,
// e.g. "res" and "img"), each under every asset root in the order added.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {

class FileUtils {
public:
    /// The one instance of the process (main thread only).
    static FileUtils& getInstance();

    /// Appends a folder to search in; roots added earlier win. An empty dir is ignored.
    void addAssetRoot(const std::string& dir);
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

private:
    FileUtils();
    bool readWhole(const std::string& name, std::string& out) const;
    std::string lookUp(const std::string& name) const;

    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    mutable std::unordered_map<std::string, std::string> resolved_;  // name → full path
};

}  // namespace pf
