#pragma once
// What the players of the drag scenes share: carrying a thing with one finger (the finger goes
// down on the thing, the thing follows, often riding a little above the finger, and the finger
// glides until the thing itself stands where the hint or the ring shows), and playing a scene
// step by step until it hands over.

#include "tools/play/play.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pv::play {

/// A thing held by a finger: where the finger is, where the thing stands from it, and the
/// picture it shows while held.
struct Held {
    float fingerX = 0, fingerY = 0;
    float dx = 0, dy = 0;
    std::string picture;
};

/// Puts a finger down on `thing` (a picture of that name at `at`), at a point of it that nothing
/// drawn over it hides (at the centre of `at` when it shows no such point, or `at` is not one of
/// the screen's boxes), and nudges it twice: the thing
/// held is the one that follows the second nudge step for step (what rides on a moving trolley
/// does not). Answers it, or nothing when nothing follows; the finger stays down either way.
/// `held` names its picture while held, where that changes.
/// Before the finger goes down the thing must be in sight, as it must be where the hint's hand
/// points at it (Play::expectInSight).
std::optional<Held> pickUp(Play& play, const std::string& thing, const Box& at, const std::string& held = {});

/// Glides the finger until the held thing's centre stands at (`x`, `y`); the finger stays down
/// there (`held` follows it). The thing must be in sight on its way: at the first step, every
/// few steps and the last, while it still follows the finger.
void glideTo(Play& play, Held& held, float x, float y, int steps = 12);
/// Lifts the finger that holds the thing where it is.
void letGo(Play& play, const Held& held);

/// Before a finger goes down on `thing` (a picture of that name at `at`): it must be in sight,
/// as it must where the hint's hand points at it, and a child waits a moment for what passes
/// over it. Answers what the screen shows then.
std::vector<Seen> beforeTaking(Play& play, const std::string& thing, const Box& at);

/// For a drag that a player moves by hand: told where the finger is after each move, it finds
/// the picture that follows the finger step for step and checks that it is in sight on its
/// way, every few moves and at the last. Does nothing while the in-sight check is off.
class CarryWatch {
public:
    explicit CarryWatch(Play& play);
    void moved(float fingerX, float fingerY);
    /// The drag's last move: checked, if it was not just now.
    void last();

private:
    void check();
    std::optional<Held> follower(float dx, float dy);

    Play& play_;
    bool on_;
    std::vector<Seen> before_;
    std::optional<Held> held_;
    float lastX_ = 0, lastY_ = 0;
    int steps_ = 0, checkedAt_ = -1;
};

/// Play::drag from the middle of `thing`, with the finger's take checked as pickUp checks it
/// and what it carries watched on its way.
void dragInSight(Play& play, const Seen& thing, float toX, float toY, int steps = 12);

/// Carries `thing` until it stands on the ring that shows once it is held, holds it there for
/// `hold` seconds and lets go. False when it does not follow or no ring shows (it is not ready
/// yet, or the scene takes no touch now). The ring goes once the thing is taken; fails with
/// "`what` on the ring is not taken" when it stays.
bool carryToRing(Play& play, const Seen& thing, const std::string& what, double hold = 0, const std::string& held = {});

/// Where the hint's hand points, when it shows: the point its picture stands 50 units right of
/// while it slides, or its own middle while it blinks in place.
std::vector<std::pair<float, float>> hintPoints(const std::vector<Seen>& seen);

/// The first touchable picture of that name whose centre lies nearest to (`x`, `y`), within `reach`.
std::optional<Seen> nearest(Play& play, const std::string& name, float x, float y, float reach);

/// Waits, a little at a time, until `done` answers true; false after `seconds` of game time.
template <typename Done> bool waitUntil(Play& play, double seconds, Done done) {
    for (double waited = 0;; waited += 0.25) {
        if (done()) return true;
        if (waited >= seconds) return false;
        play.wait(0.25);
    }
}

/// Whether a picture's name begins so ("Stall1_Bad_food" for every rotten item).
inline bool startsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

/// How long a scene may show nothing to do before its player gives up on it (game seconds).
inline constexpr double kPatience = 40;

/// How long any scene may take to play to its end before its player gives up (game seconds):
/// one whose steps keep doing something that never finishes it.
inline constexpr double kLongestPlay = 15 * 60;

/// Plays `step` until the scene is no longer `scene`; `step` answers whether it did anything.
/// Fails with "`scene`: `stuck`" when nothing could be done for the scene's patience, and
/// when the steps have not finished it in the longest play.
template <typename Step> void playUntilLeft(Play& play, const std::string& scene, Step step, const char* stuck) {
    double idle = 0;
    const double start = play.time();
    while (play.scene() == scene) {
        if (play.time() - start > kLongestPlay)
            play.fail(scene + ": not finished after " + std::to_string(static_cast<int>(kLongestPlay / 60)) +
                      " minutes of play");
        if (step()) {
            idle = 0;
            continue;
        }
        if (idle >= kPatience) play.fail(scene + ": " + stuck);
        play.wait(0.5);
        idle += 0.5;
    }
}

} // namespace pv::play
