#pragma once
// What a scene finds left by the scenes before it, set directly, so that a player, a test or a
// benchmark can open a scene halfway through a chapter without playing up to it.

namespace pv::play {

/// Three cakes made, as cake making hands them to the boxing: one of each type, each with
/// something of every kind on it.
void threeCakesMade();

} // namespace pv::play
