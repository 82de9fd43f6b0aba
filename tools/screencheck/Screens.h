#pragma once
// Every screen of the game, each with the way a player gets there: the taps
// from the home screen (or a level), through the tests' Driver. A screen is
// opened from a fresh home scene on player data that shows every offer.
#include <functional>
#include <string>
#include <vector>

namespace test {
class Driver;
}

namespace screencheck {

struct Screen {
    std::string name;  ///< short, for reports and file names ("settings")
    /// Walks from a fresh home scene to the screen and lets it settle; false when the way is blocked.
    std::function<bool(test::Driver&)> open;
};

/// Every screen, in the order of the contact sheets.
const std::vector<Screen>& AllScreens();
/// The screen of that name, or null.
const Screen* FindScreen(const std::string& name);

/// Resets the player data every screen starts from (levels 1-20 open, every side
/// offer due, a video ready) and switches to a fresh home scene.
void StartAtHome(test::Driver& driver);

/// Runs frames until the entrances and the button wobbles are over.
void Settle(test::Driver& driver, float seconds = 2.f);

}  // namespace screencheck
