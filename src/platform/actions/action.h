#pragma once
// Actions: changes of a node over time. An action is started on a node, advanced to points
// in its own time, and stopped, either when its time is up or early; composite actions pass
// this on to the action they are in, so that stopping a sequence stops the step it is in.
//
// Time, not progress, is what is passed down, so left-over time carries from one step of a
// sequence into the next, a step of no duration finishes in the frame it starts, and a repeat
// of a hundred million costs no more than one.

#include "platform/scene/handle.h"
#include "platform/scene/seconds.h"

#include <limits>

namespace pv {

class Node;
class Action;
using ActionRef = Ref<Action>;

class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr double kEndless = std::numeric_limits<double>::infinity();

    explicit Action(double duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    double duration() const { return duration_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Node* target() const { return target_; }
    bool started() const { return target_ != nullptr; }

    /// Begins on a target, at time 0 of the action.
    virtual void start(Node& target) { target_ = &target; }
    /// Brings the action to time t of its own (0 to its duration; easings may overshoot).
    virtual void advanceTo(double t) { update(duration_ > 0 ? static_cast<float>(t / duration_) : 1.0f); }
    /// Ends the action where it stands: at its end when its time is up, or early.
    virtual void stop() { target_ = nullptr; }

    /// A fresh copy that has not started.
    virtual ActionRef clone() const = 0;
    /// The action that undoes this one, where there is one (moves, scales, rotations by,
    /// sequences of them); null otherwise.
    virtual ActionRef reversed() const { return nullptr; }

    /// For the node that runs it: time run so far.
    double elapsed = 0;

protected:
    /// For simple actions: progress from 0 to 1 (may overshoot under an easing).
    virtual void update(float progress) { (void)progress; }
    void setDuration(double d) { duration_ = d; }

private:
    double duration_;
    int tag_ = -1;
    Node* target_ = nullptr;
};

/// Base of actions that happen at once (show, place, call ...): duration 0, the work at start.
class InstantAction : public Action {
public:
    InstantAction() : Action(0) {}
};

/// Turns a builder's result into the plain handle that nodes and composites take.
template <class T> ActionRef asAction(const Ref<T>& a) { return a; }

} // namespace pv
