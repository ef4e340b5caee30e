/*
 * Implements the actions behind the builder functions, which hand them out only as ActionRef
 * handles. An action is started on a node, advanced to times of its own and stopped; simple ones
 * receive that time as progress in update, while composites work out a time for each action they
 * hold and start and stop it themselves. Values to move from are read from the node in start, so
 * the same object can be started again. Composites keep their actions by handle, and clone
 * therefore copies those as well. The easing curves at the end reshape progress and may go outside
 * 0 to 1.
 */
#include "platform/actions/actions.h"

#include "platform/scene/node.h"
#include "platform/scene/progress_timer.h"
#include "platform/scene/sprite.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

/// Times this close to a step's end count as its end, so that rounding never costs a frame.
constexpr double kSlack = 1e-6;

template <class T, class... A> ActionRef make(A&&... args) { return std::make_shared<T>(std::forward<A>(args)...); }

// Rounds to the nearest whole value and holds it in range; without the clamp an overshooting
// easing that reached 260 would wrap round to 4.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Moves and jumps ---------------------------------------------------------------------------

/// Moves by a distance, applying only what changed since its last step so that other moves
/// of the same node at the same time add to it.
class MoveBy : public Action {
public:
    MoveBy(double d, Vec2 by) : Action(d), delta_(by) {}
    void start(Node& t) override {
        Action::start(t);
        start_ = previous_ = t.position();
    }
    ActionRef clone() const override { return make<MoveBy>(duration(), delta_); }
    ActionRef reversed() const override { return make<MoveBy>(duration(), -delta_); }

protected:
    void update(float p) override {
        Node* t = target();
        if (!t) return;
        // Whatever else moved the node since the last step is folded into start_. If this action
        // left x at 10 and another took it to 13, start_ gains 3 and the position written next
        // keeps it.
        start_ += t->position() - previous_;
        previous_ = start_ + delta_ * p;
        t->setPosition(previous_);
    }
    Vec2 delta_;
    Vec2 start_, previous_;
};

// The distance is worked out at start from where the node then stands. Other moves running at the
// same time still add to it, so the node then ends away from to_ by their amount. With the
// starting point unknown beforehand, there is no reverse.
class MoveTo : public MoveBy {
public:
    MoveTo(double d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    void start(Node& t) override {
        MoveBy::start(t);
        delta_ = to_ - t.position();
    }
    ActionRef clone() const override { return make<MoveTo>(duration(), to_); }
    ActionRef reversed() const override { return nullptr; }

private:
    Vec2 to_;
};

class JumpBy : public Action {
public:
    JumpBy(double d, Vec2 by, float height, int jumps) : Action(d), delta_(by), height_(height), jumps_(jumps) {}
    void start(Node& t) override {
        Action::start(t);
        start_ = previous_ = t.position();
    }
    ActionRef clone() const override { return make<JumpBy>(duration(), delta_, height_, jumps_); }
    ActionRef reversed() const override { return make<JumpBy>(duration(), -delta_, height_, jumps_); }

protected:
    void update(float p) override {
        Node* t = target();
        if (!t) return;
        // frac is the place within the current jump, and 4 * frac * (1 - frac) is a parabola that
        // peaks at 1 halfway. With two jumps, progress 0.25 gives frac 0.5 and the full height.
        float frac = std::fmod(p * static_cast<float>(jumps_), 1.0f);
        // At the end and under an overshooting easing the lift is 0, so the node finishes on the
        // ground.
        if (p >= 1) frac = 0;
        float lift = height_ * 4 * frac * (1 - frac);
        start_ += t->position() - previous_;
        previous_ = start_ + Vec2(delta_.x * p, delta_.y * p + lift);
        t->setPosition(previous_);
    }
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_, previous_;
};

// Like MoveTo, finds its distance at start, so a copy lands on the same point from wherever its
// node stands.
class JumpTo : public JumpBy {
public:
    JumpTo(double d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
    void start(Node& t) override {
        JumpBy::start(t);
        delta_ = to_ - t.position();
    }
    ActionRef clone() const override { return make<JumpTo>(duration(), to_, height_, jumps_); }
    ActionRef reversed() const override { return nullptr; }

private:
    Vec2 to_;
};

// Turning and sizing --------------------------------------------------------------------------

class RotateTo : public Action {
public:
    RotateTo(double d, float to) : Action(d), to_(to) {}
    void start(Node& t) override {
        Action::start(t);
        // From the angle within one turn, so a whole number of turns spins every time.
        from_ = std::fmod(t.rotation(), 360.0f);
        // The turn is the plain difference, not the shorter way round: from 370 to 360 it goes
        // from 10 through 350 degrees, and from 350 to 10 it turns back by 340.
        delta_ = to_ - from_;
    }
    ActionRef clone() const override { return make<RotateTo>(duration(), to_); }

protected:
    void update(float p) override {
        if (Node* t = target()) t->setRotation(from_ + delta_ * p);
    }

private:
    float to_, from_ = 0, delta_ = 0;
};

// Writes the angle from the one seen at start, so unlike MoveBy it does not add to another
// rotation running on the same node.
class RotateBy : public Action {
public:
    RotateBy(double d, float by) : Action(d), by_(by) {}
    void start(Node& t) override {
        Action::start(t);
        from_ = t.rotation();
    }
    ActionRef clone() const override { return make<RotateBy>(duration(), by_); }
    ActionRef reversed() const override { return make<RotateBy>(duration(), -by_); }

protected:
    void update(float p) override {
        if (Node* t = target()) t->setRotation(from_ + by_ * p);
    }

private:
    float by_, from_ = 0;
};

class ScaleTo : public Action {
public:
    ScaleTo(double d, float sx, float sy, bool relative) : Action(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node& t) override {
        Action::start(t);
        fromX_ = t.scaleX();
        fromY_ = t.scaleY();
        // A relative scale multiplies what the node has at start: a factor of 1.5 on a scale of 2
        // ends at 3.
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    ActionRef clone() const override { return make<ScaleTo>(duration(), sx_, sy_, relative_); }
    ActionRef reversed() const override {
        // An absolute scale does not know what it will start from, and a factor of 0 has no
        // inverse.
        if (!relative_ || sx_ == 0 || sy_ == 0) return nullptr;
        return make<ScaleTo>(duration(), 1 / sx_, 1 / sy_, true);
    }

protected:
    void update(float p) override {
        if (Node* t = target()) t->setScale(fromX_ + (toX_ - fromX_) * p, fromY_ + (toY_ - fromY_) * p);
    }

private:
    float sx_, sy_;
    bool relative_;
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// Look ------------------------------------------------------------------------------------------

class FadeTo : public Action {
public:
    FadeTo(double d, uint8_t to) : Action(d), to_(to) {}
    void start(Node& t) override {
        Action::start(t);
        from_ = t.opacity();
    }
    ActionRef clone() const override { return make<FadeTo>(duration(), to_); }
    // Only fades to the two extremes have a reverse, and it goes to the opposite extreme rather
    // than to the opacity the node had before.
    ActionRef reversed() const override {
        if (to_ == 255) return make<FadeTo>(duration(), uint8_t{0});
        if (to_ == 0) return make<FadeTo>(duration(), uint8_t{255});
        return nullptr;
    }

protected:
    void update(float p) override {
        if (Node* t = target()) t->setOpacity(clampByte(from_ + (to_ - from_) * p));
    }

private:
    uint8_t to_;
    float from_ = 255;
};

class TintTo : public Action {
public:
    TintTo(double d, Color3B to) : Action(d), to_(to) {}
    void start(Node& t) override {
        Action::start(t);
        from_ = t.color();
    }
    ActionRef clone() const override { return make<TintTo>(duration(), to_); }

protected:
    void update(float p) override {
        auto mix = [p](uint8_t a, uint8_t b) { return clampByte(a + (b - a) * p); };
        if (Node* t = target()) t->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
    }

private:
    Color3B to_, from_;
};

class TintBy : public Action {
public:
    TintBy(double d, int dr, int dg, int db) : Action(d), dr_(dr), dg_(dg), db_(db) {}
    void start(Node& t) override {
        Action::start(t);
        from_ = t.color();
    }
    ActionRef clone() const override { return make<TintBy>(duration(), dr_, dg_, db_); }
    ActionRef reversed() const override { return make<TintBy>(duration(), -dr_, -dg_, -db_); }

protected:
    void update(float p) override {
        // A channel stops at 0 or 255, so the reverse need not restore it: 200 plus 100 ends at
        // 255, and taking 100 off again gives 155.
        auto add = [p](uint8_t a, int d) { return clampByte(a + d * p); };
        if (Node* t = target()) t->setColor({add(from_.r, dr_), add(from_.g, dg_), add(from_.b, db_)});
    }

private:
    int dr_, dg_, db_;
    Color3B from_;
};

class Blink : public Action {
public:
    Blink(double d, int times) : Action(d), times_(std::max(1, times)) {}
    void start(Node& t) override {
        Action::start(t);
        wasVisible_ = t.visible();
    }
    void stop() override {
        // Visibility is put back before the base clears the target, so a blink cut short cannot
        // leave the node hidden.
        if (Node* t = target()) t->setVisible(wasVisible_);
        Action::stop();
    }
    ActionRef clone() const override { return make<Blink>(duration(), times_); }
    ActionRef reversed() const override { return clone(); }

protected:
    void update(float p) override {
        // Each blink hides the node for the first half of its slice and shows it for the second.
        // With two blinks it is hidden up to progress 0.25, then shown until 0.5.
        float slice = 1.0f / static_cast<float>(times_);
        if (Node* t = target()) t->setVisible(std::fmod(p, slice) > slice / 2);
    }

private:
    int times_;
    bool wasVisible_ = true;
};

/// Frames of pictures in turn, on a sprite.
class Animate : public Action {
public:
    Animate(std::vector<std::string> frames, float perFrame, int loops)
        : Action(static_cast<double>(perFrame) * static_cast<double>(frames.size()) * std::max(1, loops)),
          frames_(std::move(frames)), perFrame_(perFrame), loops_(std::max(1, loops)) {}
    void start(Node& t) override {
        Action::start(t);
        // No frame counts as shown after a restart, so the first picture is set even if the last
        // run ended on it.
        shown_ = -1;
    }
    ActionRef clone() const override { return make<Animate>(frames_, perFrame_, loops_); }
    ActionRef reversed() const override {
        return make<Animate>(std::vector<std::string>(frames_.rbegin(), frames_.rend()), perFrame_, loops_);
    }

protected:
    void update(float p) override {
        auto* sprite = dynamic_cast<Sprite*>(target());
        if (!sprite || frames_.empty()) return;
        auto total = static_cast<long>(frames_.size()) * loops_;
        // Progress 1 would give an index one past the end, so it is held at the last. Three frames
        // looped twice make six: progress 0.5 gives 3, which is frame 0 again, and progress 1
        // gives 5, which is frame 2.
        long i = std::min(total - 1, static_cast<long>(std::floor(p * static_cast<float>(total))));
        int frame = static_cast<int>(std::max(0L, i) % static_cast<long>(frames_.size()));
        if (frame == shown_) return;
        shown_ = frame;
        sprite->setPicture(frames_[static_cast<size_t>(frame)]);
    }

private:
    std::vector<std::string> frames_;
    float perFrame_;
    int loops_;
    int shown_ = -1;
};

class ProgressFromTo : public Action {
public:
    ProgressFromTo(double d, float from, float to, bool fromCurrent)
        : Action(d), from_(from), to_(to), fromCurrent_(fromCurrent) {}
    void start(Node& t) override {
        Action::start(t);
        // The start is read from the bar only now, since earlier actions may change it after this
        // one is built. For the same reason such an action has no reverse.
        if (fromCurrent_)
            if (auto* bar = dynamic_cast<ProgressTimer*>(&t)) from_ = bar->percentage();
    }
    ActionRef clone() const override { return make<ProgressFromTo>(duration(), from_, to_, fromCurrent_); }
    ActionRef reversed() const override {
        return fromCurrent_ ? nullptr : make<ProgressFromTo>(duration(), to_, from_, false);
    }

protected:
    void update(float p) override {
        if (auto* bar = dynamic_cast<ProgressTimer*>(target())) bar->setPercentage(from_ + (to_ - from_) * p);
    }

private:
    float from_, to_;
    bool fromCurrent_;
};

// Instants -------------------------------------------------------------------------------------

/// Does its work once, on the first step after it starts (so never before the node runs).
class Instant : public InstantAction {
public:
    explicit Instant(std::function<void(Node&)> work, std::function<ActionRef()> reverse = {})
        : work_(std::move(work)), reverse_(std::move(reverse)) {}
    void start(Node& t) override {
        InstantAction::start(t);
        done_ = false;
    }
    void advanceTo(double /*t*/) override {
        if (done_ || !target()) return;
        // Marked before the call, so that an advance made from inside the callback does not run
        // the work again.
        done_ = true;
        work_(*target());
    }
    ActionRef clone() const override { return make<Instant>(work_, reverse_); }
    ActionRef reversed() const override { return reverse_ ? reverse_() : nullptr; }

private:
    std::function<void(Node&)> work_;
    std::function<ActionRef()> reverse_;
    bool done_ = false;
};

// Time ----------------------------------------------------------------------------------------

class Delay : public Action {
public:
    // Advancing changes nothing on the node; only the duration matters, and the reverse of a wait
    // is the same wait.
    explicit Delay(double d) : Action(d) {}
    ActionRef clone() const override { return make<Delay>(duration()); }
    ActionRef reversed() const override { return clone(); }
};

/// Steps one after another. Left-over time of a step goes into the next; stopping the
/// sequence stops the step it is in.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionRef> steps) : Action(0), steps_(std::move(steps)) {
        // Null steps are dropped, so a builder that returned null can be listed as it is.
        std::erase(steps_, nullptr);
        double t = 0;
        for (auto& s : steps_) {
            // Each step is given the time at which it begins: durations 1, 2 and 0.5 yield starts
            // 0, 1 and 3 and a total of 3.5. Steps behind an endless one are never reached.
            starts_.push_back(t);
            t += s->duration();
        }
        setDuration(t);
    }
    void start(Node& t) override {
        Action::start(t);
        // Tells a callback's restart apart from an undisturbed run: after a restart target() is
        // set again, so checking it alone would not notice.
        ++generation_;
        current_ = 0;
        currentStarted_ = false;
    }
    void advanceTo(double t) override {
        uint64_t generation = generation_;
        // One call can pass through several steps. With steps of 1 and 2 seconds, time 1.25 brings
        // the first to its end, stops it, then starts the second and advances it to 0.25.
        while (current_ < steps_.size()) {
            Action& s = *steps_[current_];
            if (!currentStarted_) {
                currentStarted_ = true;
                // A step starts only when its turn comes, so it reads the node as the step before
                // left it.
                s.start(*target());
            }
            double local = t - starts_[current_];
            bool finished = local + kSlack >= s.duration();
            s.advanceTo(finished ? s.duration() : local);
            // The step's callback may have stopped or restarted this sequence.
            if (!target() || generation != generation_) return;
            if (!finished) return;
            s.stop();
            ++current_;
            currentStarted_ = false;
        }
    }
    void stop() override {
        if (current_ < steps_.size() && currentStarted_) steps_[current_]->stop();
        currentStarted_ = false;
        // With the index past the last step, a later advanceTo does nothing and never reaches for
        // the cleared target.
        current_ = steps_.size();
        Action::stop();
    }
    ActionRef clone() const override {
        std::vector<ActionRef> copy;
        for (auto& s : steps_) copy.push_back(s->clone());
        return make<Sequence>(std::move(copy));
    }
    ActionRef reversed() const override {
        std::vector<ActionRef> back;
        for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
            auto r = (*it)->reversed();
            // One step without a reverse leaves the whole sequence without one, rather than
            // undoing it in part.
            if (!r) return nullptr;
            back.push_back(r);
        }
        return make<Sequence>(std::move(back));
    }

private:
    std::vector<ActionRef> steps_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    uint64_t generation_ = 0;
};

// Runs its parts side by side on one node and lasts as long as the longest. A shorter part is
// stopped when its own time is up while the others carry on.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionRef> parts) : Action(0), parts_(std::move(parts)) {
        std::erase(parts_, nullptr);
        double d = 0;
        for (auto& p : parts_) d = std::max(d, p->duration());
        setDuration(d);
    }
    void start(Node& t) override {
        Action::start(t);
        ++generation_;
        running_.assign(parts_.size(), true);
        for (auto& p : parts_) p->start(t);
    }
    void advanceTo(double t) override {
        uint64_t generation = generation_;
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (!running_[i]) continue;
            Action& p = *parts_[i];
            bool finished = t + kSlack >= p.duration();
            p.advanceTo(finished ? p.duration() : t);
            // A part may have stopped or restarted the whole group from its callback; going on
            // would then touch parts that belong to another run.
            if (!target() || generation != generation_) return;
            if (finished) {
                running_[i] = false;
                p.stop();
            }
        }
    }
    void stop() override {
        // running_ is empty until the first start, so the second bound makes a stop before that do
        // nothing to the parts. Parts that already finished are not stopped twice.
        for (size_t i = 0; i < parts_.size() && i < running_.size(); ++i)
            if (running_[i]) parts_[i]->stop();
        running_.assign(parts_.size(), false);
        Action::stop();
    }
    ActionRef clone() const override {
        std::vector<ActionRef> copy;
        for (auto& p : parts_) copy.push_back(p->clone());
        return make<Spawn>(std::move(copy));
    }
    ActionRef reversed() const override {
        std::vector<ActionRef> back;
        for (auto& p : parts_) {
            auto r = p->reversed();
            if (!r) return nullptr;
            back.push_back(r);
        }
        return make<Spawn>(std::move(back));
    }

private:
    std::vector<ActionRef> parts_;
    std::vector<bool> running_;
    uint64_t generation_ = 0;
};

/// One action again and again, restarted in place: a count of a hundred million keeps one copy.
class Repeat : public Action {
public:
    static constexpr long kEndlessCount = -1;
    /// Repeats of something with no duration that all happen at once are capped here.
    static constexpr long kMaxInstantRepeats = 10000;

    Repeat(ActionRef inner, long times)
        : Action(0), inner_(std::move(inner)), times_(times < 0 ? kEndlessCount : std::max(1L, times)) {
        // Read through inner_, because the parameter has already been moved from.
        double d = inner_->duration();
        setDuration(times_ == kEndlessCount ? kEndless : d * static_cast<double>(times_));
    }
    void start(Node& t) override {
        Action::start(t);
        ++generation_;
        done_ = 0;
        inner_->start(t);
    }
    void advanceTo(double t) override {
        uint64_t generation = generation_;
        double d = inner_->duration();
        if (d <= 0) {
            // Nothing to wait for: a counted repeat happens at once, an endless one once a frame.
            long n = times_ == kEndlessCount ? done_ + 1 : std::min(times_, kMaxInstantRepeats);
            while (done_ < n) {
                inner_->advanceTo(0);
                if (!target() || generation != generation_) return;
                finishIteration();
            }
            return;
        }
        // A long frame can finish several rounds: with rounds of 0.5 and time 1.2 two are
        // completed and the third is advanced to 0.2. Times come from the round count, not from
        // repeated subtraction, so errors do not build up.
        while (!allDone() && t + kSlack >= static_cast<double>(done_ + 1) * d) {
            inner_->advanceTo(d);
            if (!target() || generation != generation_) return;
            finishIteration();
        }
        if (!allDone()) inner_->advanceTo(t - static_cast<double>(done_) * d);
    }
    void stop() override {
        // After the last round finishIteration has already stopped the inner action, so it is
        // stopped here only if a round is still under way.
        if (!allDone()) inner_->stop();
        done_ = times_ == kEndlessCount ? done_ : times_;
        Action::stop();
    }
    ActionRef clone() const override { return make<Repeat>(inner_->clone(), times_); }
    ActionRef reversed() const override {
        auto r = inner_->reversed();
        return r ? make<Repeat>(r, times_) : nullptr;
    }

private:
    bool allDone() const { return times_ != kEndlessCount && done_ >= times_; }
    void finishIteration() {
        inner_->stop();
        ++done_;
        // Starting again makes the inner action read the node afresh, so a repeated moveBy travels
        // on from where the last round ended. Nothing is started after the final round.
        if (!allDone()) inner_->start(*target());
    }
    ActionRef inner_;
    long times_;
    long done_ = 0;
    uint64_t generation_ = 0;
};

class Speed : public Action {
public:
    // The base is initialised before the members, so inner can still be read for the duration
    // before it is moved into inner_. A factor of 2 turns 3 seconds into 1.5, and a factor of 0
    // never ends.
    Speed(ActionRef inner, float factor)
        : Action(factor > 0 ? inner->duration() / factor : kEndless), inner_(std::move(inner)), factor_(factor) {}
    void start(Node& t) override {
        Action::start(t);
        inner_->start(t);
    }
    // Capped so that rounding in the division and multiplication cannot carry the inner action
    // past its own end.
    void advanceTo(double t) override { inner_->advanceTo(std::min(inner_->duration(), t * factor_)); }
    void stop() override {
        if (started()) inner_->stop();
        Action::stop();
    }
    ActionRef clone() const override { return make<Speed>(inner_->clone(), factor_); }
    ActionRef reversed() const override {
        auto r = inner_->reversed();
        return r ? make<Speed>(r, factor_) : nullptr;
    }

private:
    ActionRef inner_;
    float factor_;
};

/// Reshapes the time of the action it wraps.
class Ease : public Action {
public:
    using Curve = std::function<float(float)>;
    Ease(ActionRef inner, Curve curve, Curve reverseCurve)
        : Action(inner->duration()), inner_(std::move(inner)), curve_(std::move(curve)),
          reverseCurve_(std::move(reverseCurve)) {}
    void start(Node& t) override {
        Action::start(t);
        inner_->start(t);
    }
    void advanceTo(double t) override {
        double d = duration();
        float p = d > 0 ? static_cast<float>(t / d) : 1.0f;
        // The curve's result is turned back into time, so an inner action that has steps of its
        // own can be eased too. A curve value of 1.1 over 2 seconds gives 2.2, and a simple inner
        // action sees progress 1.1.
        inner_->advanceTo(static_cast<double>(curve_(p)) * d);
    }
    void stop() override {
        if (started()) inner_->stop();
        Action::stop();
    }
    ActionRef clone() const override { return make<Ease>(inner_->clone(), curve_, reverseCurve_); }
    ActionRef reversed() const override {
        auto r = inner_->reversed();
        // The curves change places because undoing a motion runs its shape backwards: a move that
        // eased in has to ease out on its way back.
        return r ? make<Ease>(r, reverseCurve_, curve_) : nullptr;
    }

private:
    ActionRef inner_;
    Curve curve_, reverseCurve_;
};

ActionRef ease(ActionRef a, Ease::Curve curve, Ease::Curve reverseCurve) {
    // Null passes through, so wrapping the result of a failed reversed() stays null instead of
    // being dereferenced.
    if (!a) return nullptr;
    return make<Ease>(std::move(a), std::move(curve), std::move(reverseCurve));
}

} // namespace

// Builders --------------------------------------------------------------------------------------

ActionRef moveTo(Seconds d, Vec2 to) { return make<MoveTo>(d.value, to); }
ActionRef moveBy(Seconds d, Vec2 by) { return make<MoveBy>(d.value, by); }
ActionRef jumpTo(Seconds d, Vec2 to, float height, int jumps) { return make<JumpTo>(d.value, to, height, jumps); }
ActionRef jumpBy(Seconds d, Vec2 by, float height, int jumps) { return make<JumpBy>(d.value, by, height, jumps); }
ActionRef rotateTo(Seconds d, float degrees) { return make<RotateTo>(d.value, degrees); }
ActionRef rotateBy(Seconds d, float degrees) { return make<RotateBy>(d.value, degrees); }
ActionRef scaleTo(Seconds d, float s) { return make<ScaleTo>(d.value, s, s, false); }
ActionRef scaleTo(Seconds d, float sx, float sy) { return make<ScaleTo>(d.value, sx, sy, false); }
ActionRef scaleBy(Seconds d, float s) { return make<ScaleTo>(d.value, s, s, true); }
ActionRef scaleBy(Seconds d, float sx, float sy) { return make<ScaleTo>(d.value, sx, sy, true); }

ActionRef fadeIn(Seconds d) { return make<FadeTo>(d.value, uint8_t{255}); }
ActionRef fadeOut(Seconds d) { return make<FadeTo>(d.value, uint8_t{0}); }
ActionRef fadeTo(Seconds d, uint8_t opacity) { return make<FadeTo>(d.value, opacity); }
ActionRef tintTo(Seconds d, Color3B to) { return make<TintTo>(d.value, to); }
ActionRef tintBy(Seconds d, int dr, int dg, int db) { return make<TintBy>(d.value, dr, dg, db); }
ActionRef blink(Seconds d, int times) { return make<Blink>(d.value, times); }

ActionRef show() {
    // The reverse is a function rather than a ready action: show and hide name each other, and
    // building both at once would recurse without end.
    return make<Instant>([](Node& n) { n.setVisible(true); }, [] { return hide(); });
}
ActionRef hide() {
    return make<Instant>([](Node& n) { n.setVisible(false); }, [] { return show(); });
}
ActionRef place(Vec2 at) {
    return make<Instant>([at](Node& n) { n.setPosition(at); });
}
ActionRef flipX(bool flipped) {
    return make<Instant>(
        [flipped](Node& n) {
            if (auto* s = dynamic_cast<Sprite*>(&n)) s->setFlipX(flipped);
        },
        [flipped] { return flipX(!flipped); });
}
ActionRef flipY(bool flipped) {
    return make<Instant>(
        [flipped](Node& n) {
            if (auto* s = dynamic_cast<Sprite*>(&n)) s->setFlipY(flipped);
        },
        [flipped] { return flipY(!flipped); });
}
ActionRef animate(std::vector<std::string> frames, Seconds perFrame, int loops) {
    return make<Animate>(std::move(frames), perFrame.value, loops);
}
// The 0 is never used on a ProgressTimer, as its current percentage replaces it at start.
ActionRef progressTo(Seconds d, float percent) { return make<ProgressFromTo>(d.value, 0.0f, percent, true); }

ActionRef delay(Seconds d) { return make<Delay>(d.value); }
ActionRef sequence(std::vector<ActionRef> steps) { return make<Sequence>(std::move(steps)); }
ActionRef spawn(std::vector<ActionRef> parts) { return make<Spawn>(std::move(parts)); }
ActionRef repeat(long times, ActionRef action) {
    if (!action) return nullptr;
    // Raising the count to 1 also keeps a negative one from being taken for an endless repeat.
    return make<Repeat>(std::move(action), std::max(1L, times));
}
ActionRef forever(ActionRef action) {
    if (!action) return nullptr;
    return make<Repeat>(std::move(action), Repeat::kEndlessCount);
}
ActionRef speed(ActionRef action, float factor) {
    if (!action) return nullptr;
    return make<Speed>(std::move(action), factor);
}
ActionRef reverse(const ActionRef& action) {
    if (!action) return nullptr;
    auto r = action->reversed();
    // An action with no reverse becomes a wait of the same length, so the timing of whatever
    // surrounds it holds.
    return r ? r : delay(static_cast<float>(action->duration()));
}

ActionRef call(std::function<void()> fn) {
    return make<Instant>([fn = std::move(fn)](Node&) { fn(); });
}
ActionRef callWithTarget(std::function<void(Node&)> fn) { return make<Instant>(std::move(fn)); }
ActionRef removeSelf() {
    return make<Instant>([](Node& n) { n.removeFromParent(); });
}

// Easing curves ----------------------------------------------------------------------------------

namespace easing {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
} // namespace

// Two mirrored halves that meet at 0.5, the first speeding up and the second slowing down. At rate
// 2, t 0.25 gives 0.125 and t 0.75 gives 0.875.
float inOut(float t, float rate) {
    t *= 2;
    return t < 1 ? 0.5f * std::pow(t, rate) : 1 - 0.5f * std::pow(2 - t, rate);
}
// Falls below 0 before it rises: t 0.5 gives about -0.088, so a move first draws back from its
// target.
float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
// The mirror image of backIn, equal to 1 - backIn(1 - t): it runs past 1 and then settles on it.
float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
    t *= 2;
    if (t < 1) return t * t * ((kBackInOut + 1) * t - kBackInOut) / 2;
    t -= 2;
    return t * t * ((kBackInOut + 1) * t + kBackInOut) / 2 + 1;
}
float elasticIn(float t, float period) {
    // The ends are returned exactly, because the formula would leave a small remainder of the
    // swing at t 0. The period must not be 0, as it divides below.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}
float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // The quarter-period shift starts the sine at -1, so adding 1 makes the curve begin at 0. A
    // shorter period gives more swings.
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    t *= 2;
    float s = period / 4;
    // Now runs from -1 to 1: the negative half swings up with growing strength, the other half
    // dies away around 1.
    t -= 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}
// Four parabolas of the same steepness, each reaching 1 where it meets the next. The first gets
// there at t 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375, so every bounce is
// smaller.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
} // namespace easing

ActionRef easeInOut(ActionRef a, float rate) {
    // This curve is its own mirror image, so the same function serves the action and its reverse.
    auto f = [rate](float t) { return easing::inOut(t, rate); };
    return ease(std::move(a), f, f);
}
ActionRef easeBackIn(ActionRef a) { return ease(std::move(a), easing::backIn, easing::backOut); }
ActionRef easeBackInOut(ActionRef a) { return ease(std::move(a), easing::backInOut, easing::backInOut); }
ActionRef easeElasticIn(ActionRef a, float period) {
    return ease(
        std::move(a), [period](float t) { return easing::elasticIn(t, period); },
        [period](float t) { return easing::elasticOut(t, period); });
}
ActionRef easeElasticOut(ActionRef a, float period) {
    return ease(
        std::move(a), [period](float t) { return easing::elasticOut(t, period); },
        [period](float t) { return easing::elasticIn(t, period); });
}
ActionRef easeElasticInOut(ActionRef a, float period) {
    auto f = [period](float t) { return easing::elasticInOut(t, period); };
    return ease(std::move(a), f, f);
}
ActionRef easeBounceOut(ActionRef a) { return ease(std::move(a), easing::bounceOut, easing::bounceIn); }

} // namespace pv
