#include "tools/play/players/carry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv::play {
namespace {

// Every shown picture of that name, on the screen or not: a thing held near an edge may ride
// off it for a moment.
std::vector<Box> boxesOf(Play& play, const std::string& name) {
    std::vector<Box> boxes;
    for (const Seen& s : play.nodes())
        if (s.kind == "picture" && s.picture == name && s.visible && s.opacity > 0) boxes.push_back(s.box);
    return boxes;
}

// A thing carried is checked on its way at these steps of a glide (and at its first and last).
constexpr int kSightEvery = 4;
// A thing that stands further than this from where the finger holds it is no longer carried.
constexpr float kStillHeld = 2;
// Looks, a quarter of a second apart, that a child gives a thing something passes over.
constexpr int kWaitsForPassers = 8;

} // namespace

std::vector<std::pair<float, float>> hintPoints(const std::vector<Seen>& seen) {
    constexpr float kHandRightOfPoint = 50;
    std::vector<std::pair<float, float>> points;
    for (const Seen& s : seen)
        if (s.picture == "Indication_Hand.png" && s.touchable()) {
            points.emplace_back(s.box.cx() - kHandRightOfPoint, s.box.cy());
            points.emplace_back(s.box.cx(), s.box.cy());
        }
    return points;
}

std::vector<Seen> beforeTaking(Play& play, const std::string& thing, const Box& at) {
    // A child sees it before taking it, whether the hint's hand points at it or not, and waits
    // a moment for what passes over it (a bee, a customer walking by).
    const float reach = std::hypot(at.w, at.h) / 2 + kStillHeld;
    for (int look = 0; look < kWaitsForPassers; ++look) {
        const auto shows = play.sightOf(thing, at.cx(), at.cy(), reach);
        if (!shows || *shows >= Play::kLeastInSight) break;
        play.wait(0.25);
    }
    std::vector<Seen> seen = play.nodes();
    const auto pointed = hintPoints(seen);
    const bool hinted =
        std::any_of(pointed.begin(), pointed.end(), [&](const auto& p) { return at.contains(p.first, p.second); });
    play.expectInSight(thing, at.cx(), at.cy(), hinted ? Moment::Hint : Moment::Take, reach);
    return seen;
}

std::optional<Held> pickUp(Play& play, const std::string& thing, const Box& at, const std::string& held) {
    const std::string name = held.empty() ? thing : held;
    constexpr float kStep = 6;
    // Where it shows: a point of it that nothing drawn over it hides.
    Seen self;
    self.kind = "picture";
    self.picture = thing;
    self.box = at;
    const std::vector<Seen> seen = beforeTaking(play, thing, at);
    const auto [x, y] = Play::visiblePoint(seen, self).value_or(std::pair{at.cx(), at.cy()});
    play.down(x, y);
    play.move(x + 3, y + 3);
    const std::vector<Box> first = boxesOf(play, name);
    const float fx = x + 3 + kStep, fy = y + 3 + kStep;
    play.move(fx, fy);
    // The same picture in both looks, as the list keeps its order; of several that followed
    // (a thing that happens to stand a step from another), the one nearest the finger.
    const std::vector<Box> second = boxesOf(play, name);
    std::optional<Held> best;
    float bestDistance = 0;
    auto consider = [&](const Box& a, const Box& b) {
        if (std::abs(b.cx() - a.cx() - kStep) >= 1.5f || std::abs(b.cy() - a.cy() - kStep) >= 1.5f) return;
        float d = std::hypot(b.cx() - fx, b.cy() - fy);
        if (!best || d < bestDistance) {
            best = Held{fx, fy, b.cx() - fx, b.cy() - fy, name};
            bestDistance = d;
        }
    };
    if (first.size() == second.size())
        for (size_t i = 0; i < first.size(); ++i) consider(first[i], second[i]);
    else
        for (const Box& b : second)
            for (const Box& a : first) consider(a, b);
    return best;
}

void glideTo(Play& play, Held& held, float x, float y, int steps) {
    const float toX = x - held.dx, toY = y - held.dy;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        const float fx = held.fingerX + (toX - held.fingerX) * t, fy = held.fingerY + (toY - held.fingerY) * t;
        play.move(fx, fy);
        if (!held.picture.empty() && (i == 1 || i == steps || i % kSightEvery == 0))
            play.expectInSight(held.picture, fx + held.dx, fy + held.dy, Moment::Carry, kStillHeld);
    }
    held.fingerX = toX;
    held.fingerY = toY;
}

void letGo(Play& play, const Held& held) { play.up(held.fingerX, held.fingerY); }

CarryWatch::CarryWatch(Play& play) : play_(play), on_(Play::sightRule().mode != SightRule::Off) {}

void CarryWatch::moved(float fingerX, float fingerY) {
    if (!on_) return;
    ++steps_;
    const float dx = fingerX - lastX_, dy = fingerY - lastY_;
    lastX_ = fingerX;
    lastY_ = fingerY;
    if (!held_) {
        held_ = follower(dx, dy);
        if (!held_) return;
    } else if (steps_ % kSightEvery != 0) {
        return;
    }
    check();
}

void CarryWatch::last() {
    if (held_ && checkedAt_ != steps_) check();
}

void CarryWatch::check() {
    checkedAt_ = steps_;
    play_.expectInSight(held_->picture, lastX_ + held_->dx, lastY_ + held_->dy, Moment::Carry, kStillHeld);
}

std::optional<Held> CarryWatch::follower(float dx, float dy) {
    std::vector<Seen> now;
    for (Seen& s : play_.nodes())
        if (s.kind == "picture" && s.visible && s.opacity > 0) now.push_back(std::move(s));
    std::optional<Held> found;
    float best = 0;
    // The list keeps its order between two looks while nothing comes or goes.
    if (std::hypot(dx, dy) >= 1 && before_.size() == now.size())
        for (size_t i = 0; i < now.size(); ++i) {
            const Box &a = before_[i].box, &b = now[i].box;
            if (now[i].picture != before_[i].picture || std::abs(b.cx() - a.cx() - dx) >= 1.5f ||
                std::abs(b.cy() - a.cy() - dy) >= 1.5f)
                continue;
            const float d = std::hypot(b.cx() - lastX_, b.cy() - lastY_);
            if (!found || d < best) {
                found = Held{lastX_, lastY_, b.cx() - lastX_, b.cy() - lastY_, now[i].picture};
                best = d;
            }
        }
    before_ = std::move(now);
    return found;
}

void dragInSight(Play& play, const Seen& thing, float toX, float toY, int steps) {
    const Box& from = thing.box;
    if (Play::sightRule().mode == SightRule::Off) return play.drag(from.cx(), from.cy(), toX, toY, steps);
    beforeTaking(play, thing.picture, from);
    CarryWatch watch(play);
    play.down(from.cx(), from.cy());
    watch.moved(from.cx(), from.cy());
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float x = from.cx() + (toX - from.cx()) * t, y = from.cy() + (toY - from.cy()) * t;
        play.move(x, y);
        watch.moved(x, y);
    }
    watch.last();
    play.up(toX, toY);
}

bool carryToRing(Play& play, const Seen& thing, const std::string& what, double hold, const std::string& heldName) {
    constexpr const char* kRing = "RoundIndication.png";
    auto held = pickUp(play, thing.picture, thing.box, heldName);
    std::optional<Seen> ring;
    // The ring may come a moment after the thing is picked up.
    for (int frame = 0; held && frame < 6 && !(ring = play.picture(kRing)); ++frame) play.wait(0.1);
    if (!held || !ring) {
        play.up(thing.box.cx(), thing.box.cy());
        return false;
    }
    glideTo(play, *held, ring->box.cx(), ring->box.cy());
    const bool taken = !play.picture(kRing);
    if (hold > 0) play.wait(hold);
    letGo(play, *held);
    if (!taken) play.fail(what + " on the ring is not taken");
    play.wait(0.6);
    return true;
}

std::optional<Seen> nearest(Play& play, const std::string& name, float x, float y, float reach) {
    std::optional<Seen> best;
    float bestDistance = reach;
    for (Seen& s : play.pictures([&](const std::string& p) { return p == name; })) {
        float d = std::hypot(s.box.cx() - x, s.box.cy() - y);
        if (d <= bestDistance) {
            bestDistance = d;
            best = std::move(s);
        }
    }
    return best;
}

} // namespace pv::play
