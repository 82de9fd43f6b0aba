#pragma once
// The level fixtures the walks and flows start their rounds on, and the way
// they lose one.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "tests/support/Driver.h"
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

/// Launches the waiting ball (by launch, a tap or a key) and sends it into the
/// open bottom of OpenLevel, until the round has no life left.
template <class LaunchFn>
void LoseEveryLife(test::Driver& d, LaunchFn launch) {
    for (int i = 0; i < 3 && !d.lost(); ++i) {
        launch(d);
        d.placeBall(0, pf::Vec2(120.f, d.launchPoint().y - 30.f),
                    pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
        d.step(4);
    }
}

}  // namespace flows
