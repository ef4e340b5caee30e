#include "tools/play/players/carry.h"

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

} // namespace

std::optional<Offset> pickUp(Play& play, const std::string& thing, const Box& at) {
    const std::vector<Box> before = boxesOf(play, thing);
    play.down(at.cx(), at.cy());
    // The nudge makes the thing follow the finger; the one that moved is the one held.
    const float fx = at.cx() + 3, fy = at.cy() + 3;
    play.move(fx, fy);
    for (const Box& b : boxesOf(play, thing)) {
        bool stayed = false;
        for (const Box& old : before)
            if (std::abs(old.cx() - b.cx()) < 0.5f && std::abs(old.cy() - b.cy()) < 0.5f) stayed = true;
        if (!stayed) return Offset{b.cx() - fx, b.cy() - fy};
    }
    return std::nullopt;
}

void glideTo(Play& play, const Offset& offset, const Box& at, float x, float y, int steps) {
    const float fromX = at.cx() + 3, fromY = at.cy() + 3;
    const float toX = x - offset.dx, toY = y - offset.dy;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        play.move(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    }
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
