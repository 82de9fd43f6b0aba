#pragma once
// How a node follows its parent when the parent is resized: a position and a
// size in fractions of the parent, and margins that keep the distance from a
// parent edge. Layouts carry these from their files; code may set them too.
// LayoutLoader::relayout applies them to a whole tree.
#include <optional>

#include "platform/core/Node.h"

namespace pf {

struct LayoutRule {
    // Fractions of the parent's content size (0.5 = the middle).
    std::optional<float> percentX, percentY;
    std::optional<float> percentWidth, percentHeight;
    // Design units from that edge of the parent to the same edge of the node's
    // bounding box. Left and right together stretch the width, top and bottom the height.
    std::optional<float> marginLeft, marginRight, marginTop, marginBottom;

    bool empty() const {
        return !percentX && !percentY && !percentWidth && !percentHeight && !marginLeft && !marginRight &&
               !marginTop && !marginBottom;
    }
};

/// Gives node a rule (an empty rule removes it). The node must be held by a shared
/// pointer; the rule is forgotten when the node dies.
void setLayoutRule(Node& node, const LayoutRule& rule);
/// The node's rule, or nullptr.
const LayoutRule* getLayoutRule(const Node& node);

/// Applies node's rule against its parent's current size (nothing without a rule or a parent).
void applyLayoutRule(Node& node);
/// Applies the rules of every node below root, parents before their children.
void applyLayoutRulesBelow(Node& root);

}  // namespace pf
