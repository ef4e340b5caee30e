#pragma once
// Scores of the background tunes: a text of our own (tempo, instruments, sections of melody and
// chord symbols, accompaniment styles, a form) turned into timed notes and a standard MIDI file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pv::bake::sound {

/// One General MIDI instrument of a score, on its own channel (drums on the percussion channel).
struct Instrument {
    std::string name;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
};

/// A sounding note, in beats from the start of the tune.
struct Note {
    double beat = 0;
    double length = 1;
    int key = 60;
    int velocity = 90;
    int channel = 0;
};

/// A whole tune, its form unrolled: every bar of every section in order.
struct Score {
    std::string file; // the asset it bakes into
    double tempo = 120;
    int beatsPerBar = 4;
    double level = -22; // dBFS, active RMS of the baked loop
    int bars = 0;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    double beatSeconds() const { return 60.0 / tempo; }
    /// The length of one pass of the loop.
    double seconds() const { return bars * beatsPerBar * beatSeconds(); }
};

/// Parses a score. `origin` (if any) names it in errors, which say the line and what is wrong: an unknown
/// note, chord, instrument, style or section, or a bar that does not add up to the metre.
Score parseScore(std::string_view text, const std::string& origin);
/// Reads a score file; its errors say the line but leave naming the file to the caller.
Score readScore(const std::filesystem::path& path);

/// A format-0 MIDI file of the score at 480 ticks a beat, with a last silent event `tailSeconds`
/// after the loop's end so that a renderer lets the final notes and the reverb ring out.
std::vector<std::uint8_t> toMidi(const Score& score, double tailSeconds);

/// MIDI key of a note name such as "C4" (60), "f#5" or "Bb2"; -1 if it is not one.
int keyOf(std::string_view name);

} // namespace pv::bake::sound
