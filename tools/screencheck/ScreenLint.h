#pragma once
// The layout lint: what the running scene draws right now, checked against the
// rules every finished screen keeps. Only the top layer counts: the dialog on
// top (with whatever is drawn over it), or the scene when no dialog is open.
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace screencheck {

/// One rule a screen broke, at one node.
struct Breach {
    std::string rule;    ///< one of the rule names below
    std::string path;    ///< node path from the scene ("[SetDlg]/Set/bg/Text")
    pf::Rect rect;       ///< where, in world design units
    std::string detail;  ///< what is wrong, in words
};

// The rules, by name.
inline constexpr const char* kSmallText = "small-text";           // glyphs below the readable size
inline constexpr const char* kTextOverflow = "text-overflow";     // a text needs more than its own box
inline constexpr const char* kBrokenWord = "broken-word";         // a word wider than its box, cut in two
inline constexpr const char* kTextSpills = "text-spills";         // across the edge of its parent's box
inline constexpr const char* kTextOffScreen = "text-off-screen";  // not wholly on the visible screen
inline constexpr const char* kTextsOverlap = "texts-overlap";     // two texts on top of each other
inline constexpr const char* kTextOnButton = "text-on-button";    // a text drawn across a button not its own
inline constexpr const char* kNoPanel = "no-panel";               // a dialog without a panel behind it
inline constexpr const char* kOutsidePanel = "outside-panel";     // a dialog's node off its panel
inline constexpr const char* kAcrossRegions = "across-regions";   // neither in the title band nor the well
inline constexpr const char* kNotFromTable = "not-from-table";    // a text that is no table text nor number
inline constexpr const char* kSiblingSizes = "sibling-sizes";     // captions of one group at different sizes
inline constexpr const char* kOffCorner = "off-corner";  // a corner widget left its corner at this shape

/// Checks the top layer of the running scene as the director would draw it now.
std::vector<Breach> LintScreen();

/// A button or picture of the top layer that sits in a corner of the screen:
/// within kCornerReach of a side and of the top or bottom. Dialogs keep to their
/// panels, centred, so only what a scene draws has screen corners.
struct CornerMark {
    std::string path;
    bool right = false;  ///< at the right side (else the left)
    bool top = false;    ///< at the top (else the bottom)
    pf::Vec2 distance;   ///< from that side and that edge to the widget's box, design units
};
inline constexpr float kCornerReach = 100.f;

/// The corner widgets of the top layer as the director would draw it now.
std::vector<CornerMark> FindCornerMarks();

/// The widgets that sit in a corner at the design shape (marks taken there) and
/// are not in the same corner, as far from its edges, now: a counter pinned to
/// the top-right corner must stay there on a wider screen.
std::vector<Breach> LintCorners(const std::vector<CornerMark>& atDesignShape);

/// "rule path [x,y wxh] detail" on one line.
std::string Describe(const Breach& breach);

}  // namespace screencheck
