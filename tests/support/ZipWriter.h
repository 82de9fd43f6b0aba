#pragma once
// Writes zip archives for tests: a folder zipped as a player (or an APK build)
// would zip it, and small archives of given entries that tests then damage.
// Names are written as given, unsafe ones included, so a test can offer them.
#include <string>
#include <vector>

namespace test {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool deflate = true;  // false: stored, as an APK keeps its PNGs and MP3s
};

/// The bytes of an archive holding entries in this order.
std::string MakeZip(const std::vector<ZipEntry>& entries);

/// Zips every file under dir (following folder links, as zip does) into zipPath,
/// each named prefix + its path under dir ("assets/" for an APK's layout). PNG,
/// MP3 and TTF files are stored, the rest deflated. False when nothing could be written.
bool ZipFolder(const std::string& dir, const std::string& zipPath, const std::string& prefix = "");

}  // namespace test
