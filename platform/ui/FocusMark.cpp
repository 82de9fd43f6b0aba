#include "platform/ui/FocusMark.h"

#include <algorithm>

#include "platform/core/Director.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widget.h"

namespace pf {
namespace {

const Color4F kFrame(1.f, 0.82f, 0.15f, 1.f);
const Color4F kRimColor(0.08f, 0.06f, 0.2f, 0.85f);

// A frame of four bars inside the box a-b, width thick, with square corners.
void Frame(DrawNode& node, Vec2 a, Vec2 b, float width, const Color4F& color) {
    node.drawSolidRect(a, Vec2(b.x, a.y + width), color);
    node.drawSolidRect(Vec2(a.x, b.y - width), b, color);
    node.drawSolidRect(Vec2(a.x, a.y + width), Vec2(a.x + width, b.y - width), color);
    node.drawSolidRect(Vec2(b.x - width, a.y + width), Vec2(b.x, b.y - width), color);
}

}  // namespace

std::shared_ptr<FocusMark> FocusMark::create() {
    return make<FocusMark>();
}

void FocusMark::visit(DrawList& list, const Transform& parentWorld, const DrawState& parentState) {
    clear();
    Focus& focus = Focus::getInstance();
    // Right after the scene's visit: the drawing order it left is the one to rank by.
    if (focus.isMarkShown() && focus.resolve(false)) {
        if (Widget* w = focus.focusedResolved()) {
            const Rect box = Focus::worldBox(*w);
            if (box.size.width > 0.f && box.size.height > 0.f) {
                // Kept on screen: a close button in a corner still shows its whole frame.
                const Size screen = Director::getInstance().getVisibleSize();
                const float edge = kRim;
                const Vec2 a(std::max(box.origin.x - kGap - kLine, edge),
                             std::max(box.origin.y - kGap - kLine, edge));
                const Vec2 b(std::min(box.origin.x + box.size.width + kGap + kLine, screen.width - edge),
                             std::min(box.origin.y + box.size.height + kGap + kLine, screen.height - edge));
                Frame(*this, a - Vec2(kRim, kRim), b + Vec2(kRim, kRim), kLine + 2.f * kRim, kRimColor);
                Frame(*this, a, b, kLine, kFrame);
            }
        }
    }
    DrawNode::visit(list, parentWorld, parentState);
}

}  // namespace pf
