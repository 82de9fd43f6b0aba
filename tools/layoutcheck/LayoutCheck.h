#pragma once
// Checks that the child paths the game looks up exist in a layout.
#include <string>
#include <vector>

namespace tools {

struct LayoutCheck {
    /// Why the layout could not be loaded; empty when it could.
    std::string error;
    /// What the loader had to work around (wrong field types, missing images ...).
    std::vector<std::string> warnings;
    /// The asked paths that name no node, in the order asked.
    std::vector<std::string> missing;

    bool ok() const { return error.empty() && missing.empty(); }
};

/// Loads layout (an asset name such as "res/csb/game.csb", or a file path) and
/// looks every path ("Top/BtnPause") up from its root.
LayoutCheck checkLayout(const std::string& layout, const std::vector<std::string>& paths);

}  // namespace tools
