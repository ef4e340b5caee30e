/*
 * Tells clicks from long presses with one flag and one timer: touchBegan arms both, and a jump,
 * the timer or the lift disarms them, so at most one handler runs for a press.
 */
#include "menus/content_layer.h"

#include <cmath>

bool ContentLayer::init() {
    setTouchEnabled(true);
    pressing_ = false;
    return true;
}

void ContentLayer::onEnter() {
    Layer::onEnter();
    onEnterTransitionDidFinish();
}

void ContentLayer::touchBegan(pv::Vec2 point) {
    touch_ = {point, point};
    lastMove_ = point;
    pressing_ = true;
    after(kPressSeconds, &ContentLayer::onPressTimer);
}

// A finger that travels more than a few points between two moves is dragging, not pressing.
void ContentLayer::touchMoved(pv::Vec2 point) {
    touch_.location = point;
    if (std::hypot(point.x - lastMove_.x, point.y - lastMove_.y) > kMoveTolerance) {
        pressing_ = false;
        cancel(&ContentLayer::onPressTimer);
    }
    // Each move is measured from the one before, so two steps of 3 points still leave the press
    // standing.
    lastMove_ = point;
}

void ContentLayer::touchEnded(pv::Vec2 point) {
    touch_.location = point;
    cancel(&ContentLayer::onPressTimer);
    if (pressing_) {
        pressing_ = false;
        onSingleClick(touch_);
    }
}

void ContentLayer::onPressTimer() {
    pressing_ = false;
    onLongClick(touch_);
}
