/*
 * Resolves a file name to a Hit, which is either a path on disk (root -1) or an index into
 * sources_ with the name inside that root, and then tests, measures or reads the file there.
 * locate deals with absolute names and remembered hits and leaves the search itself to lookUp,
 * which goes through the search paths and, within each, through the roots. Hits hold indexes into
 * sources_, so code that changes the roots must empty resolved_ as well. Writing skips the lookup
 * and replaces its target by a rename.
 */
#include "platform/files/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/files/detail/AssetRoot.h"

namespace pf {
namespace {

// An empty side adds no slash: joining the "" search path with "a.png" must give "a.png", since
// "/a.png" would be absolute.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isThere(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// A lone "/" stays, or the top of the disk would turn into the empty path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Splits "x/game.zip/assets" into the part that is on disk ("x/game.zip") and
// the rest ("assets"); a path that is there whole has no rest.
void splitAtDisk(const std::string& path, std::string& onDisk, std::string& rest) {
    onDisk = path;
    rest.clear();
    // With "x/game.zip" on disk, "x/game.zip/assets/img" loses "img", then "assets", and rest
    // grows from the front to "assets/img".
    while (!onDisk.empty() && !isThere(onDisk)) {
        const size_t slash = onDisk.find_last_of('/');
        // Nothing of the path is there. Callers go by the empty onDisk, as rest then lacks the
        // first part.
        if (slash == std::string::npos || slash == 0) {
            onDisk.clear();
            break;
        }
        rest = join(onDisk.substr(slash + 1), rest);
        onDisk.erase(slash);
    }
}

bool readFromDisk(const std::string& path, std::string& out) {
    return detail::readDiskFile(path, out);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    searchPaths_.push_back("");
}

FileUtils::~FileUtils() = default;

bool FileUtils::addAssetRoot(const std::string& root) {
    if (root.empty()) return true;
    const std::string r = withoutTrailingSlash(root);
    // A root already searched counts as success and is not opened twice.
    if (std::find(roots_.begin(), roots_.end(), r) != roots_.end()) return true;
    std::string onDisk, inner;
    splitAtDisk(r, onDisk, inner);
    std::unique_ptr<detail::AssetRoot> source;
    if (isRegularFile(onDisk)) {
        std::string error;
        source = detail::openArchiveRoot(onDisk, inner, error);
        if (!source) {
            std::fprintf(stderr, "brickfield: the asset root %s is refused: %s\n", r.c_str(), error.c_str());
            return false;
        }
    } else {
        // A folder that is not there yet may be made later (tests, generators).
        source = detail::openFolderRoot(r);
    }
    // Both lists grow together, so one index serves them; Hit::root relies on that.
    sources_.push_back(std::move(source));
    roots_.push_back(r);
    // Even a root added last can outrank a remembered hit: search paths come before roots, so its
    // "a.png" under "" beats "res/a.png" in an earlier root.
    purgeCache();
    return true;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::string p = withoutTrailingSlash(path);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), p) == searchPaths_.end())
        searchPaths_.push_back(p);
    purgeCache();
}

void FileUtils::reset() {
    sources_.clear();
    roots_.clear();
    searchPaths_.assign(1, "");
    // The remembered hits index into the sources just destroyed.
    purgeCache();
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool FileUtils::rootExists(const std::string& root) {
    std::string onDisk, inner;
    splitAtDisk(withoutTrailingSlash(root), onDisk, inner);
    // A rest is accepted only below a file: "assets/none" with just the folder "assets" on disk is
    // not there.
    return !onDisk.empty() && (inner.empty() || isRegularFile(onDisk));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // A name found before, without copying all that was found: images are looked up often.
    if (!isAbsolutePath(name)) {
        auto cached = resolved_.find(name);
        if (cached != resolved_.end()) return cached->second.full;
    }
    Hit hit;
    return locate(name, hit) ? hit.full : std::string();
}

bool FileUtils::locate(const std::string& name, Hit& hit) const {
    if (name.empty()) return false;
    if (isAbsolutePath(name)) {
        // A full path given back: on disk, or one this lookup made inside an archive.
        hit = Hit{name, -1, ""};
        if (isRegularFile(name)) return true;
        for (size_t i = 0; i < sources_.size(); ++i) {
            const std::string& base = sources_[i]->path();
            // The slash test keeps "/x/assets" from claiming "/x/assets2/a", and the length test
            // leaves at least one character to look up.
            if (name.size() > base.size() + 1 && name.compare(0, base.size(), base) == 0 &&
                name[base.size()] == '/' && sources_[i]->has(name.substr(base.size() + 1))) {
                hit = Hit{name, static_cast<int>(i), name.substr(base.size() + 1)};
                return true;
            }
        }
        return false;
    }
    auto cached = resolved_.find(name);
    if (cached != resolved_.end()) {
        hit = cached->second;
        return true;
    }
    if (!lookUp(name, hit)) return false;
    resolved_.emplace(name, hit);
    return true;
}

bool FileUtils::lookUp(const std::string& name, Hit& hit) const {
    for (const std::string& sp : searchPaths_) {
        const std::string inner = join(sp, name);
        // Absolute search paths, and names without a root, are plain files on disk.
        if (isAbsolutePath(sp) || sources_.empty()) {
            if (!isRegularFile(inner)) continue;
            hit = Hit{inner, -1, ""};
            return true;
        }
        for (size_t i = 0; i < sources_.size(); ++i) {
            if (!sources_[i]->has(inner)) continue;
            hit = Hit{join(sources_[i]->path(), inner), static_cast<int>(i), inner};
            return true;
        }
    }
    return false;
}

bool FileUtils::isFileExist(const std::string& name) const {
    Hit hit;
    if (!locate(name, hit)) return false;
    // The hit may be an old one, so the file itself is asked again.
    return hit.root < 0 ? isRegularFile(hit.full) : sources_[hit.root]->has(hit.inner);
}

long long FileUtils::getFileSize(const std::string& name) const {
    Hit hit;
    if (!locate(name, hit)) return -1;
    if (hit.root >= 0) return sources_[hit.root]->sizeOf(hit.inner);
    struct stat st {};
    if (::stat(hit.full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    out.clear();
    Hit hit;
    if (!locate(name, hit)) return false;
    auto read = [&](const Hit& h) {
        return h.root < 0 ? readFromDisk(h.full, out) : sources_[h.root]->read(h.inner, out);
    };
    if (read(hit)) return true;
    // Absolute names are never kept in resolved_, so there is no old hit to drop.
    if (isAbsolutePath(name)) return false;
    // The remembered file is gone: look again.
    resolved_.erase(name);
    // The second search may find the name under a later path or root.
    return locate(name, hit) && read(hit);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readWhole(name, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text;
    if (!readWhole(name, text)) return {};
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    if (fullPath.empty()) return false;
    purgeCache();  // the new file may come before one looked up earlier
    // Next to the target, so that the rename stays within one directory.
    std::string tmp = fullPath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered bytes out, so that a full disk can show in the stream's state before
        // the old file is replaced.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The block above has closed the stream, so the new content is written out before it takes the
    // final name.
    if (std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace pf
