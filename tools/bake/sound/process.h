#pragma once
// Running the outside programs of the sound bake (speech synthesiser, sox, FluidSynth, LAME).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace pv::bake::sound {

/// A bake step that failed; what() names the sound and says why.
class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs a program found on PATH with these arguments, standard input from `input` (or nothing),
/// and waits for it. Throws SoundError, with the tail of what the program wrote to standard error,
/// when it cannot start or exits with anything but 0.
void run(const std::vector<std::string>& argv, const std::filesystem::path& input = {});

/// Runs a program and returns what it wrote to standard output (standard error is kept for the
/// message if it fails, as above).
std::string capture(const std::vector<std::string>& argv);

} // namespace pv::bake::sound
