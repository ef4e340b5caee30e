/*
 * Measures a baked file against what its source promises. `checkSound` decodes it to mono, takes
 * its level and peak, compares its length with the limits and, for a looping source, compares its
 * first and last tenth of a second. A file that cannot be decoded ends the check with that one
 * fault, as there is nothing to measure; the other faults add up, so one call can report several.
 * Nothing is kept between calls.
 */
#include "check.h"

#include "files.h"
#include "platform/audio/mp3.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace pv::bake::sound {
namespace {

// Quietest active level a sound may have and still count as sounding.
constexpr double kSilentDb = -45;
// Decoded peaks must stay below this: the codec may overshoot what was encoded.
constexpr double kClipDb = -1;
// The shortest background tune.
constexpr double kShortestTune = 45;

// For messages only; tests use the unrounded value. A peak of -0.996 is a fault yet prints as
// "-1.00".
std::string fixed(double value) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << value;
    return text.str();
}

Pcm slice(const Pcm& pcm, double from, double seconds) {
    Pcm part;
    part.rate = pcm.rate;
    auto begin = static_cast<size_t>(std::max(0.0, from) * pcm.rate);
    auto end = std::min(pcm.samples.size(), begin + static_cast<size_t>(seconds * pcm.rate));
    if (begin < end)
        part.samples.assign(pcm.samples.begin() + static_cast<long>(begin),
                            pcm.samples.begin() + static_cast<long>(end));
    return part;
}

// Averages over all samples, quiet ones included, so a gap pulls the result down. The 1e-20 floor
// keeps zero out of the logarithm and gives digital silence -200, the same as an empty buffer.
double rmsDb(const Pcm& pcm) {
    double sum = 0;
    for (float s : pcm.samples) sum += double(s) * s;
    return pcm.samples.empty() ? -200 : 10 * std::log10(std::max(sum / static_cast<double>(pcm.samples.size()), 1e-20));
}

} // namespace

Pcm decodeMp3(const std::filesystem::path& path) {
    std::optional<std::string> bytes = readText(path);
    if (!bytes) throw Error(path.string() + ": is missing");
    std::string why;
    std::optional<audio::Pcm> decoded = audio::decodeMp3(*bytes, audio::DecodeDepth::Whole, &why);
    if (!decoded || decoded->channels < 1) throw Error(path.string() + ": does not decode: " + why);
    Pcm pcm;
    pcm.rate = decoded->rate;
    auto channels = static_cast<size_t>(decoded->channels);
    pcm.samples.reserve(decoded->samples.size() / channels);
    // Averages the channels of each frame and drops an incomplete last one. Stereo samples 16384
    // and 0 become 0.5 and 0, then 0.25.
    for (size_t i = 0; i + channels <= decoded->samples.size(); i += channels) {
        float sum = 0;
        for (size_t c = 0; c < channels; ++c) sum += decoded->samples[i + c] / 32768.0f;
        pcm.samples.push_back(sum / static_cast<float>(channels));
    }
    if (pcm.samples.empty()) throw Error(path.string() + ": decodes to nothing");
    return pcm;
}

std::vector<std::string> checkSound(const SoundSource& source, const std::filesystem::path& assets) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) {
        faults.push_back("\"" + source.file + "\" (" + source.origin + ") " + what);
    };
    Pcm pcm;
    try {
        pcm = decodeMp3(assets / source.file);
    } catch (const Error& e) {
        fault(std::string("is not a baked MP3: ") + e.what());
        return faults;
    }
    double level = activeRmsDb(pcm);
    double peak = peakDb(pcm);
    // Written as a negation so that a level that is not a number also counts as silent.
    if (!(level > kSilentDb)) fault("is silent (" + fixed(level) + " dBFS)");
    if (peak >= kClipDb) fault("peaks at " + fixed(peak) + " dBFS, above " + fixed(kClipDb));
    // Tests the full limit, while voice lines are baked to end 0.12 s inside it: a 3 s limit aims
    // for 2.88 s.
    if (source.limit && pcm.seconds() > *source.limit)
        fault("lasts " + fixed(pcm.seconds()) + " s, longer than the " + fixed(*source.limit) + " s its scene allows");
    if (source.kind == SoundKind::Music && pcm.seconds() < kShortestTune)
        fault("lasts " + fixed(pcm.seconds()) + " s; a tune needs " + fixed(kShortestTune));
    if (source.loop) {
        // A loop decodes to exactly one pass (the codec's delay and padding are skipped), has no
        // silence at either end, and its tail is as loud as the head it runs into.
        if (std::fabs(pcm.seconds() - *source.loop) > 0.005)
            fault("decodes to " + fixed(pcm.seconds()) + " s, not the " + fixed(*source.loop) +
                  " s of its loop: it would gap");
        double head = rmsDb(slice(pcm, 0, 0.1));
        double tail = rmsDb(slice(pcm, pcm.seconds() - 0.1, 0.1));
        // Relative to the sound's own level: at -24 dBFS, an end below -44 is a gap.
        if (head < level - 20 || tail < level - 20)
            fault("has a gap at its loop point (head " + fixed(head) + ", tail " + fixed(tail) + " dBFS)");
        // Catches what the gap test lets through: at level -24, a head of -20 and a tail of -33
        // are both above -44 but differ by 13 dB.
        if (std::fabs(head - tail) > 12)
            fault("jumps in level at its loop point (head " + fixed(head) + ", tail " + fixed(tail) + " dBFS)");
    }
    return faults;
}

} // namespace pv::bake::sound
