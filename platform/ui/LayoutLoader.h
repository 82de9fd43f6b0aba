#pragma once
// Loads our JSON UI layouts (the files behind "res/csb/*.csb", described in
// docs/formats.md) into a node tree, and lays a loaded tree out again for
// another screen size. A layout that is missing or does not parse gives an
// empty node and one line on stderr naming the file and the error; fields of
// the wrong type fall back to their defaults. Nothing here ever throws.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Node.h"

namespace pf {

/// Everything a load found out.
struct LayoutReport {
    /// The tree; an empty node when the file could not be used (never null).
    std::shared_ptr<Node> root;
    /// Why the file could not be used ("file not found", "line 3, column 7: ..."); empty on success.
    std::string error;
    /// Problems the loader worked around: "node "Top/BtnPause": image "x.png" not found".
    std::vector<std::string> warnings;
};

class LayoutLoader {
public:
    /// The layout at path (through the asset search paths). On failure an empty
    /// node, and "layout <path>: <error>" on stderr. Warnings are not printed.
    static std::shared_ptr<Node> load(const std::string& path);
    /// The same without printing anything: the error and the warnings are reported.
    static LayoutReport loadWithReport(const std::string& path);
    /// A layout held in memory.
    static LayoutReport loadFromString(const std::string& json);

    /// Gives root the size (design units) and re-applies every percent position,
    /// percent size and margin in the tree below it (LayoutRules.h).
    static void relayout(Node& root, const Size& size);
};

}  // namespace pf
