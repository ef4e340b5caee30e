#pragma once
// Mono sample buffers and the measurements the sound bake levels and checks them by.

#include <cstddef>
#include <filesystem>
#include <vector>

namespace pv::bake::sound {

/// One channel of float samples in -1..1 at a sample rate.
struct Pcm {
    int rate = 44100;
    std::vector<float> samples;

    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

/// Reads a RIFF WAVE file of 16-bit, 24-bit or 32-bit integer or 32-bit float samples; channels are
/// averaged into one. Throws Error on anything else.
Pcm readWav(const std::filesystem::path& path);

/// Writes 16-bit mono WAVE, rounding and clamping each sample.
void writeWav(const std::filesystem::path& path, const Pcm& pcm);

/// Largest absolute sample, in dBFS (-inf for silence).
double peakDb(const Pcm& pcm);

/// Loudness of the sounding part: the RMS, in dBFS, of the 50 ms blocks that are within 20 dB of
/// the loudest block and above -60 dBFS, so that pauses and tails do not pull short lines down.
double activeRmsDb(const Pcm& pcm);

/// Scales the buffer so that its active RMS is `targetDb`, but never so far that its peak rises
/// above `ceilingDb`. Returns the gain applied, in dB. A silent buffer is left alone.
double levelTo(Pcm& pcm, double targetDb, double ceilingDb);

/// Cuts what lies below `thresholdDb` (of full scale) at either end.
void trimQuiet(Pcm& pcm, double thresholdDb);

/// Adds `src` (same rate) into `dst` starting `offset` samples in, growing `dst` as needed.
void mixInto(Pcm& dst, const Pcm& src, std::size_t offset, float gain = 1.0f);

/// Makes a seamless loop of `length` samples: whatever rings on past the end is added onto the
/// start, where the next pass of the loop would have heard it, and the buffer is cut to `length`.
void foldTail(Pcm& pcm, std::size_t length);

} // namespace pv::bake::sound
