#pragma once
// A layer that tells a click from a long press: a finger lifted before half a second is a
// click, one held that long without moving is a long press, and one that moves is neither.
// Subclasses override the two handlers; each gets its own copy of the touch.

#include "platform/scene/layer.h"

class ContentLayer : public pv::Layer {
public:
    /// Where the followed finger went down and where it is now, in the layer's space.
    struct Touch {
        pv::Vec2 start;
        pv::Vec2 location;
    };
    static constexpr float kPressSeconds = 0.5f;
    static constexpr float kMoveTolerance = 5;

    static pv::Ref<ContentLayer> create() { return pv::create<ContentLayer>(); }
    bool init() override;
    void onEnter() override;

    virtual void onSingleClick(Touch touch) { (void)touch; }
    virtual void onLongClick(Touch touch) { (void)touch; }
    /// Called once the layer has joined the running scene.
    virtual void onEnterTransitionDidFinish() {}

    void onPressTimer();
    void touchBegan(pv::Vec2 point) override;
    void touchMoved(pv::Vec2 point) override;
    void touchEnded(pv::Vec2 point) override;

    bool pressing() const { return pressing_; }

private:
    Touch touch_;
    pv::Vec2 lastMove_;
    bool pressing_ = false;
};
