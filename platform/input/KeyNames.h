#pragma once
// The words for the game's keys: how a replay file writes them, and how tests
// and logs name them.
#include <string>

#include "platform/input/Events.h"

namespace pf {

/// The key's word ("back", "enter", "left", …); "other" for a value outside the set.
const char* keyName(KeyCode key);
/// The key a word names; false, and out unchanged, for a word that names none.
bool keyFromName(const std::string& name, KeyCode& out);

}  // namespace pf
