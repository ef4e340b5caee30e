#include "tools/rough/rough_player.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pv::rough {
namespace {

// Banner values as a host might send them, and worse.
const std::array<const char*, 18> kBanners{"0",
                                           "50",
                                           "90",
                                           "-90",
                                           "100",
                                           "-1",
                                           "",
                                           "abc",
                                           "12abc",
                                           "1e9",
                                           "-2147483648",
                                           "99999999999999999999",
                                           "nan",
                                           "inf",
                                           "0x40",
                                           "\xe2\x88\x92"
                                           "5",
                                           "\xd9\xa3\xd9\xa0",
                                           " 7 "};

// The panel's buttons by tag: gear, menu, sound, share, mic, previous, next.
constexpr int kFirstPanelTag = 1000;
constexpr int kLastPanelTag = 1006;

std::string waitLine(double seconds) {
    char line[32];
    std::snprintf(line, sizeof line, "wait %.2f", seconds);
    return line;
}

} // namespace

RoughPlayer::RoughPlayer(Play& play, uint64_t seed) : play_(play), random_(seed) {}

int RoughPlayer::step() {
    if (background_) return lifeCycle();
    double r = unit();
    if (r < 0.26) return tap();
    if (r < 0.34) return mash();
    if (r < 0.46) return drag(false, false);
    if (r < 0.54) return drag(true, false);
    if (r < 0.59) return drag(unit() < 0.5, true);
    if (r < 0.65) return secondFinger();
    if (r < 0.71) return panel();
    if (r < 0.75) {
        play_.run("back");
        return 1;
    }
    if (r < 0.78) return banner();
    if (r < 0.81) return lifeCycle();
    if (r < 0.83) return loseContext();
    return pause();
}

void RoughPlayer::settle() {
    for (int finger : std::vector<int>(down_.begin(), down_.end())) up(randomPoint(), finger);
    if (background_) {
        play_.run("foreground");
        background_ = false;
    }
    play_.wait(0.5);
}

// Looks at the screen again now and then, and whenever the scene changed.
void RoughPlayer::look() {
    if (sinceLook_ < 6 && seenIn_ == play_.scene()) return;
    seen_.clear();
    for (Seen& s : play_.nodes())
        if (s.touchable()) seen_.push_back(std::move(s));
    seenIn_ = play_.scene();
    sinceLook_ = 0;
}

const Seen* RoughPlayer::pickNode() {
    look();
    if (seen_.empty()) return nullptr;
    // Later nodes draw on top, and small ones are what a child aims at: favour both a little.
    size_t n = seen_.size();
    size_t i = unit() < 0.5 ? static_cast<size_t>(below(static_cast<int>(n)))
                            : n - 1 - static_cast<size_t>(below(static_cast<int>(std::min<size_t>(n, 12))));
    return &seen_[i];
}

RoughPlayer::Point RoughPlayer::randomPoint() {
    // Now and then the very edges and corners of the screen.
    if (unit() < 0.08) {
        std::array<float, 3> xs{0, 512, 1024}, ys{0, 384, 768};
        return {xs[static_cast<size_t>(below(3))], ys[static_cast<size_t>(below(3))]};
    }
    return {static_cast<float>(unit() * 1024), static_cast<float>(unit() * 768)};
}

RoughPlayer::Point RoughPlayer::near(Point p, float spread) {
    return {std::clamp(p.x + static_cast<float>((unit() - 0.5) * 2 * spread), 0.0f, 1024.0f),
            std::clamp(p.y + static_cast<float>((unit() - 0.5) * 2 * spread), 0.0f, 768.0f)};
}

RoughPlayer::Point RoughPlayer::target() {
    if (unit() < 0.7)
        if (const Seen* s = pickNode()) {
            Point centre{s->box.cx(), s->box.cy()};
            return unit() < 0.6 ? centre : near(centre, std::max(s->box.w, s->box.h) / 2);
        }
    return randomPoint();
}

int RoughPlayer::down(Point p, int finger) {
    play_.run("down " + xy(p.x, p.y) + (finger ? " " + std::to_string(finger) : ""));
    down_.insert(finger);
    ++sinceLook_;
    return 1;
}

int RoughPlayer::move(Point p, int finger) {
    play_.run("move " + xy(p.x, p.y) + (finger ? " " + std::to_string(finger) : ""));
    return 1;
}

int RoughPlayer::up(Point p, int finger) {
    play_.run("up " + xy(p.x, p.y) + (finger ? " " + std::to_string(finger) : ""));
    down_.erase(finger);
    ++sinceLook_;
    return 1;
}

int RoughPlayer::tap() {
    Point p = target();
    int sent = down(p, 0);
    if (unit() < 0.3) sent += pause();
    return sent + up(p, 0);
}

// Many quick taps on one thing, as fast as frames allow.
int RoughPlayer::mash() {
    Point p = target();
    int sent = 0;
    for (int i = 0, n = 3 + below(12); i < n; ++i) {
        Point q = near(p, 12);
        sent += down(q, 0);
        sent += up(q, 0);
    }
    return sent;
}

// From one thing towards another; let go halfway, or have the touch cancelled on the way.
int RoughPlayer::drag(bool halfway, bool cancelled) {
    Point from = target(), to = target();
    int steps = 2 + below(14);
    int last = halfway ? std::max(1, steps / 2 + below(3) - 1) : steps;
    int sent = down(from, 0);
    Point at = from;
    for (int i = 1; i <= last; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        at = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        sent += move(near(at, 3), 0);
        if (unit() < 0.1) sent += pause();
    }
    if (cancelled) {
        play_.run("cancel");
        down_.erase(0);
        return sent + 1;
    }
    return sent + up(at, 0);
}

// A second finger (or a third) comes down while the first is busy, and they lift in any order.
int RoughPlayer::secondFinger() {
    Point a = target(), b = target();
    int other = 1 + below(3);
    int sent = down(a, 0) + down(b, other);
    for (int i = 0, n = below(6); i < n; ++i) {
        sent += move(near(a, 40), 0);
        sent += move(near(b, 40), other);
    }
    if (unit() < 0.5) return sent + up(a, 0) + up(b, other);
    return sent + up(b, other) + up(a, 0);
}

// The panel: the gear, then one of its buttons (hidden or not, answering or not yet).
int RoughPlayer::panel() {
    look();
    std::vector<const Seen*> buttons;
    for (const Seen& s : seen_)
        if (s.tag >= kFirstPanelTag && s.tag <= kLastPanelTag) buttons.push_back(&s);
    if (buttons.empty()) return tap();
    auto at = [](const Seen* s) { return Point{s->box.cx(), s->box.cy()}; };
    const Seen* gear = nullptr;
    for (const Seen* s : buttons)
        if (s->tag == kFirstPanelTag) gear = s;
    const Seen* button = buttons[static_cast<size_t>(below(static_cast<int>(buttons.size())))];
    Point g = gear ? at(gear) : at(button), b = at(button);
    int sent = 0;
    if (gear) sent += down(g, 0) + up(g, 0);
    if (unit() < 0.6) sent += pause();
    sent += down(b, 0) + up(b, 0);
    sinceLook_ = 1000;
    return sent;
}

int RoughPlayer::banner() {
    std::string text = kBanners[static_cast<size_t>(below(static_cast<int>(kBanners.size())))];
    if (unit() < 0.1) text = std::string(2000, '9');
    play_.run("banner " + text);
    return 1;
}

// Off to the background and back, sometimes with a finger down, sometimes twice over.
int RoughPlayer::lifeCycle() {
    if (background_) {
        int sent = 0;
        if (unit() < 0.3) sent += pause();
        if (unit() < 0.2) {
            play_.run("background");
            ++sent;
        }
        play_.run("foreground");
        background_ = false;
        return sent + 1;
    }
    int sent = 0;
    if (unit() < 0.3) sent += down(target(), 0);
    play_.run("background");
    down_.clear(); // going away ends the touch
    background_ = true;
    return sent + 1;
}

int RoughPlayer::loseContext() {
    play_.run("lose-context");
    return 1;
}

int RoughPlayer::pause() {
    double r = unit();
    double seconds = r < 0.85 ? unit() * 1.5 : r < 0.97 ? 2 + unit() * 4 : 8 + unit() * 12;
    play_.run(waitLine(seconds));
    return 1;
}

} // namespace pv::rough
