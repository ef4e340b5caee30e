#pragma once
// Plays like a child who does not follow the story: mashes, puts down a second finger, lets go
// of a drag halfway, has the touch cancelled, pokes the panel, presses back, and has the host
// send odd banner values, go to the background and back, and lose the GL context. Targets are
// partly what the screen shows (the driver's `nodes`, what a child would hit) and partly random
// points. One seed gives one sequence of commands, so a round is its own replay.

#include "tools/play/play.h"

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace pv::rough {

using play::Box;
using play::json;
using play::Play;
using play::PlayFailure;
using play::Seen;
using play::xy;

class RoughPlayer {
public:
    RoughPlayer(Play& play, uint64_t seed);

    /// Plays one burst of inputs (a tap, a drag, a mash, a host event...) and answers how many
    /// inputs it sent; `nodes` looks are not counted.
    int step();
    /// Lifts every finger left down and brings the game back to the foreground, so that an
    /// ordinary player can take over.
    void settle();

private:
    struct Point {
        float x, y;
    };
    Point target();
    Point randomPoint();
    Point near(Point p, float spread);
    const Seen* pickNode();
    void look();

    int tap();
    int mash();
    int drag(bool halfway, bool cancelled);
    int secondFinger();
    int panel();
    int banner();
    int lifeCycle();
    int loseContext();
    int pause();

    int down(Point p, int finger);
    int move(Point p, int finger);
    int up(Point p, int finger);

    double unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Play& play_;
    std::mt19937_64 random_;
    std::vector<Seen> seen_;
    std::string seenIn_;
    int sinceLook_ = 1000;
    std::set<int> down_;
    bool background_ = false;
};

} // namespace pv::rough
