#pragma once
// The level fixtures the walks start their rounds on.
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LevelFiles.h"

namespace flows {

/// One brick under a grey floor, and the ball above the floor: it flies as long
/// as the walk likes and never ends the round by itself.
inline std::shared_ptr<test::LevelFiles> SealedLevel() {
    auto files = std::make_shared<test::LevelFiles>();
    std::vector<std::string> items = {test::Brick(0, 0)};
    for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
    files->writeLevel(1, test::LevelJson(9, 9, items));
    return files;
}

/// Two bricks at the top and nothing between the paddle and the bottom: a ball
/// sent down is lost at once.
inline std::shared_ptr<test::LevelFiles> OpenLevel() {
    auto files = std::make_shared<test::LevelFiles>();
    files->writeLevel(1, test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}));
    return files;
}

}  // namespace flows
