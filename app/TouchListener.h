#pragma once
// Scenes and dialogs take touches the same way: one one-by-one listener in the
// node's scene-graph place that hands each phase to the node's own handler.
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"

/// Adds a touch listener for owner that calls its onTouchBegan/Moved/Ended/Cancelled;
/// swallow keeps a claimed touch from the listeners below. The listener dies with
/// owner, so the handlers may hold it raw.
template <class Owner>
void ListenToTouches(Owner* owner, bool swallow) {
    auto touch = pf::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(swallow);
    touch->onTouchBegan = [owner](pf::Touch* t, pf::Event* e) { return owner->onTouchBegan(t, e); };
    touch->onTouchMoved = [owner](pf::Touch* t, pf::Event* e) { owner->onTouchMoved(t, e); };
    touch->onTouchEnded = [owner](pf::Touch* t, pf::Event* e) { owner->onTouchEnded(t, e); };
    touch->onTouchCancelled = [owner](pf::Touch* t, pf::Event* e) { owner->onTouchCancelled(t, e); };
    pf::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touch, owner);
}
