#pragma once
// Carrying a thing with one finger, as the players of the drag scenes do: the finger goes down
// on the thing, the thing follows (often riding a little above the finger), and the finger
// glides until the thing itself stands where the hint or the ring shows.

#include "tools/play/play.h"

#include <optional>
#include <string>

namespace pv::play {

/// Where a held thing stands from the finger that carries it.
struct Offset {
    float dx = 0, dy = 0;
};

/// Puts a finger down on `thing` (a picture of that name at `at`) and nudges it: answers how far
/// the thing then stands from the finger, or nothing when it does not follow (the finger stays
/// down either way).
std::optional<Offset> pickUp(Play& play, const std::string& thing, const Box& at);

/// With the thing held at `offset`, glides the finger until the thing's centre stands at
/// (`x`, `y`); the finger stays down.
void glideTo(Play& play, const Offset& offset, const Box& at, float x, float y, int steps = 12);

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

} // namespace pv::play
