/*
 * Shows hints by running actions on two sprites that init creates once, transparent and off the
 * screen, so init must come before any hint. Three separate properties decide what is seen:
 * opacity, scale and the visible flag. The hand and the ring share only the rotation, so one can
 * be started or hidden without touching the other.
 */
#include "shell/hint_animation.h"

#include "app/globals.h"
#include "platform/actions/actions.h"

namespace {
// Far off the screen, where the hand and the ring wait.
constexpr pv::Vec2 kOffScreen{1000000, 1000000};
constexpr pv::Vec2 kHiddenAt{10000, 100000};
// The ring pulses above the hand.
constexpr int kRingOnTop = 276447232;
// The hand's picture stands this far right of the point it shows.
constexpr float kHandOffset = 50;

// One blink takes 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s.
pv::ActionRef blinkForever() {
    return pv::forever(pv::sequence(pv::fadeIn(0.5f), pv::delay(0.5f), pv::fadeOut(0.3f), pv::delay(0.2f)));
}
} // namespace

bool HintAnimation::init() {
    setTouchEnabled(true);
    hand_ = pv::Sprite::create("Indication_Hand.png");
    hand_->setScale(0.5f * RatioMean());
    hand_->setOpacity(0);
    hand_->setPosition(kOffScreen);
    add(hand_, 0);
    ring_ = pv::Sprite::create("RoundIndication.png");
    ring_->setScale(RatioMean());
    ring_->setOpacity(0);
    ring_->setPosition(kOffScreen);
    add(ring_, 0);
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                                        int moveSeconds) {
    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(handRotation_));
    pv::Vec2 from{fromX + kHandOffset * RatioX(), fromY};
    pv::Vec2 to{toX + kHandOffset * RatioX(), toY};
    hand_->setPosition(from);
    // An earlier slide may have been stopped while the hand was hidden, so the visible flag is set
    // again.
    hand_->run(pv::sequence(pv::delay(delay), pv::show()));
    // The hand jumps back unseen and each pass ends with it shown at the start point, where it
    // stays after the last one.
    auto slide =
        pv::sequence(pv::moveTo(moveSeconds, to), pv::hide(), pv::moveTo(0, from), pv::delay(0.2f), pv::show());
    hand_->run(pv::sequence(pv::delay(delay), pv::fadeIn(0), pv::repeat(repeatCount, slide)));
}

void HintAnimation::TwoWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY, int repeatCount,
                                        int moveSeconds) {
    hand_->stopAllActions();
    hand_->setRotation(static_cast<float>(handRotation_));
    hand_->setVisible(true);
    pv::Vec2 from{fromX, fromY};
    hand_->setPosition(from);
    // A pass lasts twice moveSeconds: 2 s and three repeats make 12 s after the delay.
    auto toAndFro = pv::sequence(pv::moveTo(moveSeconds, {toX, toY}), pv::moveTo(moveSeconds, from));
    hand_->run(pv::sequence(pv::delay(delay), pv::fadeIn(0), pv::repeat(repeatCount, toAndFro)));
}

// Does not stop running actions, so the delayed scaling in BlinkHint survives; callers stop the
// old ones first.
void HintAnimation::blinkAt(pv::Vec2 point) {
    hand_->setRotation(static_cast<float>(handRotation_));
    hand_->setVisible(true);
    hand_->setPosition(point);
    hand_->run(blinkForever());
}

void HintAnimation::BlinkHint(pv::Vec2 point) {
    hand_->stopAllActions();
    blinkAt(point);
}

void HintAnimation::BlinkHint(pv::Vec2 point, float delay) {
    hand_->setScale(0);
    hand_->stopAllActions();
    hand_->run(pv::sequence(pv::delay(delay), pv::scaleTo(0, 0.5f * RatioX(), 0.5f * RatioY())));
    blinkAt(point);
}

void HintAnimation::RoundHint(pv::Vec2 point, float delay) {
    ring_->setScale(0);
    ring_->stopAllActions();
    ring_->setZ(kRingOnTop);
    ring_->run(pv::sequence(pv::delay(delay), pv::fadeTo(0.01f, 255), pv::scaleTo(0, 0.8f * RatioMean())));
    ring_->setRotation(static_cast<float>(handRotation_));
    ring_->setVisible(true);
    ring_->setPosition(point);
    // The pulse scales the ring from the start, so during the delay only the zero opacity left by
    // init or HideRoundHint keeps it unseen.
    ring_->run(pv::forever(pv::sequence(pv::scaleTo(0.5f, 0.3f * RatioMean()), pv::delay(0.01f),
                                        pv::scaleTo(0.5f, 0.8f * RatioMean()), pv::delay(0.01f))));
}

void HintAnimation::HideHint() {
    // Stopped first, or a running fade or move would bring the hand back.
    hand_->stopAllActions();
    hand_->setPosition(kHiddenAt);
    hand_->setOpacity(0);
}

void HintAnimation::HideRoundHint() {
    ring_->stopAllActions();
    ring_->setPosition(kHiddenAt);
    ring_->setOpacity(0);
}
