#pragma once
// Puts the engine together as every host needs it: the GL renderer made with the first
// surface, sprites loading their pictures through one texture cache, that cache and the
// renderer restored after a lost GL context, and the sound output of the host's choice.

#include "platform/audio/output.h"

#include <memory>

namespace pv::hosts {

/// Call once, before the first surface. A null `sound` keeps the audio engine's default
/// (the sound device, or silence without one).
void wireEngine(std::unique_ptr<audio::Output> sound);

} // namespace pv::hosts
