/*
 * Builds a temporary asset folder for a test and the JSON text that goes into it. The constructor
 * makes the folder and its configuration, the write methods add files below it, and the destructor
 * deletes it all, so the object must outlive any driver reading from it.
 */
#include "tests/support/LevelFiles.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace test {

LevelFiles::LevelFiles(int levelCount) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brickfield-levels-XXXXXX").string();
    // mkdtemp fills in the X characters in place and returns null on failure, which leaves root_
    // empty and the destructor with nothing to remove.
    if (char* made = mkdtemp(pattern.data())) root_ = made;
    writeConfig(levelCount);
}

LevelFiles::~LevelFiles() {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

void LevelFiles::write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = std::filesystem::path(root_) / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // An existing file is replaced, so a later writeConfig overrides the constructor's.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void LevelFiles::writeLevel(int n, const std::string& json) const {
    write("data/" + std::to_string(n) + ".json", json);
}

void LevelFiles::writeConfig(int levelCount) const {
    write("data/Config.json", "{\"levels_ct\": [" + std::to_string(levelCount) + "]}");
}

namespace {
// Items are not escaped, so they must hold no quotes or backslashes. An empty list gives [].
std::string JsonStrings(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", \"" : "\"") + items[i] + "\"";
    return out + "]";
}
}  // namespace

std::string LevelJson(int width, int height, const std::vector<std::string>& bricks,
                      const std::vector<std::string>& propTimes) {
    return "{\"nWidth\": " + std::to_string(width) + ", \"nHeight\": " + std::to_string(height) +
           ", \"nBallCt\": 1, \"vBrick\": " + JsonStrings(bricks) +
           ", \"vPropTime\": " + JsonStrings(propTimes) + "}";
}

std::string Brick(int col, int row, eItemType kind, int palette) {
    return std::to_string(col) + "," + std::to_string(row) + "," + std::to_string(static_cast<int>(kind)) +
           ",0," + std::to_string(palette);
}

// Width 3 gives columns 0, 1 and 2; pass the same width as to LevelJson.
std::vector<std::string> GreyFloor(int width, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < width; ++c) out.push_back(Brick(c, row, ITEM_GRAY_BRICK));
    return out;
}

}  // namespace test
