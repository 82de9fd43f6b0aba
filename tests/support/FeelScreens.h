#pragma once
// Screenshots of what a round shows beyond the level itself: a brick break, a
// lost ball, the falling props, the pause after the app was away, the relive
// dialog in three languages and the store after a purchase.
#include <string>

namespace test {

/// Writes them into dir at width × height; false when one could not be made.
bool WriteFeelScreens(const std::string& dir, int width, int height);

}  // namespace test
