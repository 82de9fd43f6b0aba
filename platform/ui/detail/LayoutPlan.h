#pragma once
// A layout file read into what each of its nodes is to be, with every check of
// the file done and its warnings written. Reading is most of a layout's cost, and
// the same file is built again and again (the level map's dozens of buttons,
// each dialog whenever it opens), so the loader keeps what it read and only
// builds the nodes the next time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Node.h"
#include "platform/render/Label.h"
#include "platform/render/ProgressTimer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/LayoutRules.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"

namespace pf::detail {

enum class NodeKind {
    NODE,
    LAYOUT,
    SCROLL_VIEW,
    SPRITE,
    IMAGE_VIEW,
    BUTTON,
    TEXT,
    BITMAP_TEXT,
    LOADING_BAR,
    LAYER_COLOR,
    PROGRESS_TIMER,
    PARTICLE_SYSTEM,
};

struct OutlinePlan {
    Color4B color;
    float width = 1.f;  // design units
};

/// One node as its file describes it; a field the file left out (or got wrong) is empty.
struct NodePlan {
    NodeKind kind = NodeKind::NODE;
    /// The node's path in messages ("Top/BtnPause"; empty for the root).
    std::string where;

    // Every node.
    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<Vec2> position;
    std::optional<bool> visible;
    std::optional<Color4B> color;
    bool colorHasAlpha = false;
    std::optional<uint8_t> opacity;
    std::optional<int> zOrder;
    std::optional<float> globalZOrder;
    LayoutRule rule;

    // Widgets.
    std::optional<bool> touchEnabled, swallow, enabled, bright;
    // Layouts and scroll views.
    std::optional<Color4B> backgroundColor;
    bool backgroundHasAlpha = false;
    std::optional<uint8_t> backgroundOpacity;
    std::optional<std::string> backgroundImage;
    std::optional<bool> clipping;

    /// The picture of a sprite, image view, loading bar or progress timer.
    std::optional<std::string> image;
    // A button's pictures.
    std::optional<std::string> normal, pressed, disabled;
    // Texts, and a button's title.
    std::optional<std::string> font;
    std::optional<float> fontSize;
    std::optional<Color4B> textColor;
    std::optional<TextHAlignment> hAlign;
    std::optional<TextVAlignment> vAlign;
    std::optional<OutlinePlan> outline;
    std::optional<std::string> text;
    // Sprites.
    std::optional<bool> flipX, flipY;
    std::optional<BlendMode> blend;
    // Loading bars and progress timers.
    std::optional<float> percent;
    std::optional<LoadingBar::Direction> barDirection;
    std::optional<ProgressTimer::Type> timerType;
    std::optional<bool> reverse;
    std::optional<Vec2> midpoint, barChangeRate;
    /// A particle system's file.
    std::optional<std::string> particleFile;
    // Scroll views.
    std::optional<ScrollView::Direction> scrollDirection;
    std::optional<bool> bounce, inertia;
    std::optional<Size> innerSize;

    std::vector<NodePlan> children;
};

/// A whole layout as read, and what reading it found to warn about.
struct LayoutPlan {
    NodePlan root;
    std::vector<std::string> warnings;
    /// How many nodes root holds, itself included.
    size_t nodes = 0;
};

/// Reads a layout's JSON text. False, with the reason in error ("line 3, column 7:
/// ..."), when the text cannot be used at all.
bool readLayout(const std::string& json, LayoutPlan& plan, std::string& error);

/// Builds the nodes of root and everything below it. warnings gets what only
/// building finds out (an image or a particle file that is not there).
std::shared_ptr<Node> buildLayout(const NodePlan& root, std::vector<std::string>& warnings);

}  // namespace pf::detail
