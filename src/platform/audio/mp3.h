#pragma once
// Decoding MP3 files into samples, off the frame thread. The same decoder judges every file,
// so a sound that one output refuses as damaged is refused by the other as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::audio {

/// Decoded samples: signed 16-bit, channels interleaved, at the file's own rate.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    double seconds() const {
        return rate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / rate : 0.0;
    }
};

enum class DecodeDepth {
    Whole,      // every frame, for an output that plays the samples
    FirstFrame, // only proves that the file holds sound, for an output that plays nothing
};

/// Decodes an MP3 held in memory. A truncated file gives what it holds; a file with no
/// decodable frame at all gives nothing and a reason in `error`.
std::optional<Pcm> decodeMp3(std::string_view bytes, DecodeDepth depth, std::string* error = nullptr);

} // namespace pv::audio
