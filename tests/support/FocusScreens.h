#pragma once
// Screenshots of the keyboard and gamepad focus: its mark on the home screen,
// on the level map's current level, over the dialog its keys open from home, and on a
// round's own buttons after Up asked for them.
#include <string>

namespace test {

/// Writes them into dir at width × height; false when one could not be made.
bool WriteFocusScreens(const std::string& dir, int width, int height);

}  // namespace test
