#pragma once
// The keyboard focus drawn: a bright frame with a dark rim round the focused
// button, so it shows on light and dark art alike. It is the director's
// overlay, outside every scene, and finds the focused button as it is drawn.
#include <memory>

#include "platform/render/DrawNode.h"

namespace pf {

class FocusMark : public DrawNode {
public:
    static std::shared_ptr<FocusMark> create();
    void visit(DrawList& list, const Transform& parentWorld, const DrawState& parentState) override;

    /// Design units between the button and the frame, and the frame's strokes.
    static constexpr float kGap = 6.f;
    static constexpr float kLine = 5.f;
    static constexpr float kRim = 3.f;
};

}  // namespace pf
