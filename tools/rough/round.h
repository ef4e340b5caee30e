#pragma once
// One round of rough play in one scene, and its replay. A replay is readable text: a few `@`
// lines that say where and how the game started, then the driver's own commands, one a line,
// with `@enter` and `@finish` where the scene's ordinary player brought the game into the scene
// and where it played the scene to its end:
//
//     # rough play
//     @scene mainscreen
//     @seed 7
//     @size 1024x768
//     @enter
//     down 512.0 300.0
//     up 512.0 300.0
//     back
//     @finish
//
// Lines starting with # are comments.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pv::rough {

struct Setup {
    std::string scene;
    uint64_t seed = 1;
    int width = 1024, height = 768;
    std::string assets;
    std::string data; // a fresh folder when empty
};

struct Outcome {
    bool ok = true;
    std::string failure; // one line, when not ok
    uint64_t inputs = 0;
    double seconds = 0; // of game time
};

/// Plays a round: into the scene, `inputs` rough inputs (back into the scene whenever rough play
/// has left it for a while), then the scene's ordinary player to its end. Every line goes to
/// `replay` as it is sent.
Outcome playRound(const Setup& setup, uint64_t inputs, std::ostream& replay);

struct Replay {
    Setup setup;
    std::vector<std::string> lines; // commands and @ markers, in order
};
std::optional<Replay> readReplay(const std::filesystem::path& file, std::string* error);
std::string replayText(const Replay& replay);

/// Plays a replay again, with the same checks.
Outcome playReplay(const Replay& replay, const std::string& assets);

/// Kills the process when one command runs longer than `seconds`, saying which: a hang.
void startWatchdog(double seconds);

} // namespace pv::rough
