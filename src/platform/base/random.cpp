/*
 * Draws numbers from the system's generators or, once seeded, from a repeatable one whose state
 * all draws share, so their order matters as much as the seed.
 */
#include "platform/base/random.h"

#include <cstdlib>

namespace pv::random {
namespace {
bool seeded = false;
uint64_t state[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xorshift128+: small, fast and plenty for a game.
uint64_t next() {
    uint64_t s1 = state[0];
    const uint64_t s0 = state[1];
    state[0] = s0;
    s1 ^= s1 << 23;
    state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state[1] + s0;
}
} // namespace

void seed(uint64_t value) {
    uint64_t x = value;
    // The seed is stretched over both words, so that close seeds start far apart.
    state[0] = splitmix(x);
    state[1] = splitmix(x);
    seeded = true;
}

void unseed() { seeded = false; }
bool isSeeded() { return seeded; }

uint32_t arc4random() {
    if (seeded) return static_cast<uint32_t>(next() >> 32);
    return ::arc4random();
}

long lrand48() {
    // Dropping 33 of 64 bits leaves 31, so the result is never negative.
    if (seeded) return static_cast<long>(next() >> 33);
    return ::lrand48();
}

// 24 bits fit a float exactly; the largest, 16777215 / 16777216, stays below 1.
float unit() { return static_cast<float>(arc4random() >> 8) / 16777216.0f; }

uint32_t below(uint32_t count) { return count == 0 ? 0 : arc4random() % count; }

} // namespace pv::random
