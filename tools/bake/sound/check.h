#pragma once
// What a baked sound must be: a valid MP3 that sounds, does not clip, fits the time its scene
// gives it and, if it loops, loops without a gap.

#include "catalog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pv::bake::sound {

/// Decodes an MP3 with the game's own decoder, into mono. Throws Error when the file is missing
/// or is not an MP3 that decodes.
Pcm decodeMp3(const std::filesystem::path& path);

/// The faults of one baked sound, each a sentence naming the file; empty when it is good.
std::vector<std::string> checkSound(const SoundSource& source, const std::filesystem::path& assets);

} // namespace pv::bake::sound
