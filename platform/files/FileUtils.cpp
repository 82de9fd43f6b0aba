/*
 * Resolves file names against search paths and asset roots, then reads, measures or writes the
 * files. The readers go through fullPathForFilename(), which answers from the cache of earlier
 * hits or walks the candidates in lookUp(). Changing the roots or search paths, or writing a file,
 * empties that cache, since any of these can change which candidate comes first. Failures are
 * reported by return value: an empty path, empty content, -1 or false.
 */
#include "platform/files/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace pf {
namespace {

// An empty side adds no slash. This keeps join("", "res") relative; "/res" would point at the file
// system root instead.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// stat() follows symbolic links, so a link to a file counts, while a directory with the right name
// does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes "res/" and "res" compare equal in the duplicate checks. A lone "/" is kept, since
// stripping it would leave the empty path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    searchPaths_.push_back("");
}

void FileUtils::addAssetRoot(const std::string& dir) {
    if (dir.empty()) return;
    std::string d = withoutTrailingSlash(dir);
    // Adding a known root again keeps its old position, and so its priority.
    if (std::find(roots_.begin(), roots_.end(), d) == roots_.end()) roots_.push_back(d);
    purgeCache();
}

void FileUtils::addSearchPath(const std::string& path) {
    std::string p = withoutTrailingSlash(path);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), p) == searchPaths_.end())
        searchPaths_.push_back(p);
    purgeCache();
}

void FileUtils::reset() {
    roots_.clear();
    // Restores what the constructor sets up: the single entry "" that makes the roots themselves
    // searchable.
    searchPaths_.assign(1, "");
    purgeCache();
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// Neither an absolute name nor a remembered hit is checked against the disk here, so the path
// returned may no longer exist. isFileExist(), getFileSize() and readWhole() do their own check.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return name;
    auto hit = resolved_.find(name);
    if (hit != resolved_.end()) return hit->second;
    std::string found = lookUp(name);
    if (!found.empty()) resolved_.emplace(name, found);
    return found;
}

std::string FileUtils::lookUp(const std::string& name) const {
    // Search paths are the outer loop, so an earlier path wins over an earlier root. With paths ""
    // and "res" and roots A and B, the order is A/x, B/x, A/res/x, B/res/x.
    for (const std::string& sp : searchPaths_) {
        if (isAbsolutePath(sp)) {
            std::string p = join(sp, name);
            if (isRegularFile(p)) return p;
            continue;
        }
        // Without a root, names are relative to the working directory.
        if (roots_.empty()) {
            std::string p = join(sp, name);
            if (isRegularFile(p)) return p;
            continue;
        }
        for (const std::string& root : roots_) {
            std::string p = join(join(root, sp), name);
            if (isRegularFile(p)) return p;
        }
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const {
    return isRegularFile(fullPathForFilename(name));
}

// -1 keeps a missing file apart from an empty one, whose size is 0.
long long FileUtils::getFileSize(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    bool found = isRegularFile(path);
    // One retry is enough, because erasing the entry forces a fresh walk in lookUp(). Absolute
    // names are never cached, so a second try would only give the same path.
    if (!found && !isAbsolutePath(name)) {
        // The remembered file is gone: look again.
        resolved_.erase(name);
        path = fullPathForFilename(name);
        found = isRegularFile(path);
    }
    if (!found) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result can be ignored because readWhole() leaves text empty whenever it fails.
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
    // The temporary file sits beside its target so that both are on the same file system, which
    // rename() needs to swap them in one step.
    std::string tmp = fullPath + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered data out now, so that a write error such as a full disk shows in the
        // stream state while the old file is still untouched.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace pf
