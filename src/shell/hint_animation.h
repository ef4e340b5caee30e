#pragma once
// The hint overlay: a transparent layer on top of a scene that shows the child what to do. A
// pointing hand slides from an item to its target, slides to and fro, or blinks in place; a
// ring pulses around a spot. Starting one of the hand's (or the ring's) animations always
// stops the one before, so a scene may call any of them at any time.
//
// Points are in the overlay's space (the scene layer's, when it sits in it at the origin);
// callers pass design values already multiplied by the design factors.

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"

class HintAnimation : public pv::Layer {
public:
    static pv::Ref<HintAnimation> create() { return pv::create<HintAnimation>(); }
    bool init() override;

    /// The hand slides from the first point to the second, `repeatCount` times, appearing after
    /// `delay`. Its picture stands 50 units right of the point it shows.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    /// The hand slides to the second point and back, `repeatCount` times.
    void TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                             int moveSeconds);
    /// The hand blinks at the point, at once, at its current scale.
    void BlinkHint(pv::Vec2 point);
    /// The hand blinks at the point, showing after the delay (it blinks from the start, so it
    /// shows mid-blink).
    void BlinkHint(pv::Vec2 point, float delay);
    /// The ring pulses at the point, transparent until the delay has passed.
    void RoundHint(pv::Vec2 point, float delay);
    /// Stops the hand and parks it off screen, transparent.
    void HideHint();
    /// Stops the ring and parks it off screen, transparent.
    void HideRoundHint();

    /// The pointing hand and the ring; the candy bags drop onto the ring's box.
    pv::Sprite& hand() const { return *hand_; }
    pv::Sprite& ring() const { return *ring_; }

private:
    /// Shows the hand at the point, blinking for ever.
    void blinkAt(pv::Vec2 point);

    pv::Ref<pv::Sprite> hand_;
    pv::Ref<pv::Sprite> ring_;
    int handRotation_ = 0;
};
