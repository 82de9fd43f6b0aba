#pragma once
// Walks the game without a pointer, the way a player with only a keyboard or
// only a gamepad would: on every screen it shows the focus, walks it with the
// arrows (or the d-pad) to every button it can reach, presses each (Enter or
// A), and presses Back (Escape or B); a round also gets its pause key. Each new
// screen is reached again from a fresh boot by replaying the keys that led to
// it. It checks that every button a tap could press on the top layer is
// reached by the arrows (and, on a keyboard, by Tab), that only the dialog
// stacks the crawler's rules allow are open, and that every dialog it opened
// can be closed the same way. Rewarded videos and purchases of the host
// stand-in are answered with keys too.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Driver.h"
#include "ui/UIType.h"

namespace walk {

enum class Device { KEYBOARD, GAMEPAD };

/// One thing the player does: a direction, the press, Back, pause, or asking a
/// round for its buttons (Up).
enum class Step { UP, DOWN, LEFT, RIGHT, PRESS, BACK, PAUSE, ASK };

/// Where a walk starts.
struct Root {
    std::string name;
    test::DriverOptions options;
    /// Brings a freshly booted game to the starting screen, without a pointer.
    std::function<void(test::Driver&)> setup;
    int depth = 2;  // actions from the starting screen
    /// The dialogs the walk must open from here.
    std::set<eUIType> reach;
};

struct Edge {
    std::string action;  // "Back", "Pause", "BtnClose" …
    std::string to;
};

struct Result {
    std::vector<std::string> states;  // in the order found
    std::map<std::string, std::vector<Edge>> edges;
    std::set<eUIType> opened;  // every dialog seen on a screen
    std::vector<std::string> failures;
    int boots = 0;
};

Result Walk(const Root& root, Device device);
/// Walks, prints the screens and the ways between them, and fails the running
/// test once for every broken rule.
void WalkAndCheck(const Root& root, Device device);

/// The starting screens both walks use.
const std::vector<Root>& Roots();
/// A test name for a root ("round_lost").
std::string TestName(size_t root);

}  // namespace walk
