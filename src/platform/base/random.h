#pragma once
// The one source of chance. In play it is the system's arc4random and lrand48; a driver or a
// test seeds it, and then one seed and one input give one game.

#include <cstdint>

namespace pv::random {

/// A uniformly distributed 32-bit number (the game takes it modulo a count or masks it).
uint32_t arc4random();
/// A non-negative number below 2^31, as the standard shuffle of the shopping list expects.
long lrand48();
/// A float in [0, 1), for particle systems and other engine uses.
float unit();
/// A whole number in [0, count); 0 when count is 0.
uint32_t below(uint32_t count);

/// Switches every draw to a deterministic generator started from this seed.
void seed(uint64_t value);
/// Back to the system's sources.
void unseed();
bool isSeeded();

} // namespace pv::random
