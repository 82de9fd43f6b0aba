#pragma once
// Screenshots of the flows a player walks between the screens: the store from
// each place that opens it (on the ball page from a ball button), the daily
// reward claimed once and twice, the skip button of a round with few items
// left, and the free gold offered after the store from level 11 on.
#include <string>

namespace test {

/// Writes them into dir at width × height; false when one could not be made.
bool WriteFlowScreens(const std::string& dir, int width, int height);

}  // namespace test
