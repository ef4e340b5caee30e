#pragma once
// The builders that scenes write their timelines with:
//
//     hand->run(sequence(delay(0.35s), moveTo(1.25s, gap), delay(0.5s), hide()));
//     tyre->run(forever(rotateTo(3s, 720)));
//     item->run(easeBackInOut(moveTo(0.2s, home)));
//
// Moves and jumps apply what changed since their last step, so two of them on one node at
// once add up (a truck that drives while it bounces). Rotating *to* a whole number of turns
// spins that far, and spins again when repeated.

#include "platform/actions/action.h"
#include "platform/base/color.h"
#include "platform/base/geometry.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace pv {

class Node;

// Moving, turning, sizing --------------------------------------------------------------
ActionRef moveTo(Seconds d, Vec2 to);
ActionRef moveBy(Seconds d, Vec2 by);
/// Hops `jumps` times with the given height on the way to the point.
ActionRef jumpTo(Seconds d, Vec2 to, float height, int jumps);
ActionRef jumpBy(Seconds d, Vec2 by, float height, int jumps);
/// Turns to the angle (clockwise degrees) from the node's angle taken within one turn, so
/// 720 spins twice and keeps spinning when repeated; -10 from +10 turns back 20.
ActionRef rotateTo(Seconds d, float degrees);
ActionRef rotateBy(Seconds d, float degrees);
ActionRef scaleTo(Seconds d, float s);
ActionRef scaleTo(Seconds d, float sx, float sy);
ActionRef scaleBy(Seconds d, float s);
ActionRef scaleBy(Seconds d, float sx, float sy);

// Look -----------------------------------------------------------------------------------
ActionRef fadeIn(Seconds d);
ActionRef fadeOut(Seconds d);
ActionRef fadeTo(Seconds d, uint8_t opacity);
ActionRef tintTo(Seconds d, Color3B to);
ActionRef tintBy(Seconds d, int dr, int dg, int db);
/// Toggles visibility `times` times over the duration; the node's visibility comes back at the end.
ActionRef blink(Seconds d, int times);
ActionRef show();
ActionRef hide();
ActionRef place(Vec2 at);
/// Pictures only: mirror the sprite.
ActionRef flipX(bool flipped);
ActionRef flipY(bool flipped);
/// Pictures only: shows the named pictures in turn, `perFrame` seconds each, `loops` times.
ActionRef animate(std::vector<std::string> frames, Seconds perFrame, int loops = 1);
/// Progress timers only: from where it stands to a percentage.
ActionRef progressTo(Seconds d, float percent);

// Time ------------------------------------------------------------------------------------
ActionRef delay(Seconds d);
ActionRef sequence(std::vector<ActionRef> steps);
template <class... A> ActionRef sequence(A&&... steps) {
    return sequence(std::vector<ActionRef>{asAction(std::forward<A>(steps))...});
}
/// All at once; done when the longest is.
ActionRef spawn(std::vector<ActionRef> parts);
template <class... A> ActionRef spawn(A&&... parts) {
    return spawn(std::vector<ActionRef>{asAction(std::forward<A>(parts))...});
}
/// The action `times` times in a row (however large the count, one copy is kept).
ActionRef repeat(long times, ActionRef action);
ActionRef forever(ActionRef action);
/// Runs the action at `factor` times its speed.
ActionRef speed(ActionRef action, float factor);
/// The undoing action, or a plain delay of the same length where there is none.
ActionRef reverse(const ActionRef& action);

// Calls -------------------------------------------------------------------------------------
ActionRef call(std::function<void()> fn);
/// Calls a member function of a node; nothing happens if that node is gone by then.
template <class T> ActionRef call(T* self, void (T::*fn)()) {
    static_assert(std::is_base_of_v<Node, T>);
    Weak<T> weak(std::static_pointer_cast<T>(self->shared_from_this()));
    return call([weak, fn] {
        if (auto p = weak.lock()) (p.get()->*fn)();
    });
}
/// The same, handing over the node that runs the action.
ActionRef callWithTarget(std::function<void(Node&)> fn);
template <class T> ActionRef call(T* self, void (T::*fn)(Node*)) {
    static_assert(std::is_base_of_v<Node, T>);
    Weak<T> weak(std::static_pointer_cast<T>(self->shared_from_this()));
    return callWithTarget([weak, fn](Node& target) {
        if (auto p = weak.lock()) (p.get()->*fn)(&target);
    });
}
/// Takes the node that runs it out of its parent.
ActionRef removeSelf();

// Easings: each wraps a timed action and reshapes its time -------------------------------
ActionRef easeInOut(ActionRef a, float rate);
ActionRef easeBackIn(ActionRef a);
ActionRef easeBackInOut(ActionRef a);
ActionRef easeElasticIn(ActionRef a, float period = 0.3f);
ActionRef easeElasticOut(ActionRef a, float period = 0.3f);
ActionRef easeElasticInOut(ActionRef a, float period = 0.3f);
ActionRef easeBounceOut(ActionRef a);

/// The easing curves themselves, progress 0..1 in and out (with the reverses of those above).
namespace easing {
float inOut(float t, float rate);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
} // namespace easing

/// Base for timed actions of the game's own (a sound that lasts a while): override start,
/// update and stop as needed, and clone.
class TimedAction : public Action {
public:
    explicit TimedAction(Seconds d) : Action(d.value) {}
};

} // namespace pv
