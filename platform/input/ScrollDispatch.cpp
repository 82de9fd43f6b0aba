// The wheel and the touchpad's scroll: not a touch, but asked in a touch's order,
// so the list under the pointer scrolls and a dialog over it keeps it still.
#include "platform/core/Node.h"
#include "platform/input/EventDispatcher.h"

namespace pf {

void EventDispatcher::dispatchScroll(Vec2 world, Vec2 drag) {
    InputEvent in{InputEvent::Kind::SCROLL, 0, world, KeyCode::KEY_NONE, drag};
    if (!admit(in)) return;
    ++dispatching_;
    refreshDrawingOrder();
    std::vector<Ranked>& order = rank(true, nullptr);
    Event event;
    for (const Ranked& r : order) {
        auto& l = static_cast<EventListenerTouchOneByOne&>(*r.listener);
        if (l.removed_ || !l.isEnabled() || (l.sceneGraph_ && !(r.node && r.node->isRunning()))) continue;
        if (l.onScroll) {
            auto scroll = l.onScroll;  // the callback may replace itself
            if (scroll(world, drag, &event)) break;
        } else if (l.swallow_) {
            break;
        }
        if (event.isStopped()) break;
    }
    order.clear();
    --dispatching_;
    dropRemoved();
}

}  // namespace pf
