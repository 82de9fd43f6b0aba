#pragma once
// A throw-away asset root for one test: "data/Config.json" and level files
// written by the test, searched before the shipped assets (pass root() in
// DriverOptions::extraAssetRoots).
#include <string>
#include <vector>

#include "data/ItemType.h"

namespace test {

class LevelFiles {
public:
    /// Makes the folder and a configuration with one pack of levelCount levels.
    explicit LevelFiles(int levelCount = 5);
    ~LevelFiles();
    LevelFiles(const LevelFiles&) = delete;
    LevelFiles& operator=(const LevelFiles&) = delete;

    const std::string& root() const { return root_; }
    /// Writes bytes to name under the root, making its folders.
    void write(const std::string& name, const std::string& bytes) const;
    /// Writes "data/" + n + ".json".
    void writeLevel(int n, const std::string& json) const;
    void writeConfig(int levelCount) const;

private:
    std::string root_;
};

/// A level file with the given grid, "vBrick" strings and "vPropTime" strings.
std::string LevelJson(int width, int height, const std::vector<std::string>& bricks,
                      const std::vector<std::string>& propTimes = {});
/// One "vBrick" string with five fields.
std::string Brick(int col, int row, eItemType kind = ITEM_BRICK, int palette = 1);
/// A closed field: the lowest row grey from wall to wall, so a ball above it
/// meets only grey bricks, the walls and the ceiling; extra items are appended.
std::vector<std::string> GreyFloor(int width, int row = 0);

}  // namespace test
