#include "check.h"

#include "process.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace pv::bake::sound {
namespace {

// Quietest active level a sound may have and still count as sounding.
constexpr double kSilentDb = -45;
// Decoded peaks must stay below this: the codec may overshoot what was encoded.
constexpr double kClipDb = -1;
// The shortest background tune.
constexpr double kShortestTune = 45;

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

double rmsDb(const Pcm& pcm) {
    double sum = 0;
    for (float s : pcm.samples) sum += double(s) * s;
    return pcm.samples.empty() ? -200 : 10 * std::log10(std::max(sum / static_cast<double>(pcm.samples.size()), 1e-20));
}

} // namespace

Pcm decodeMp3(const std::filesystem::path& path) {
    static const int initialised = mpg123_init();
    (void)initialised;
    int error = 0;
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> handle(mpg123_new(nullptr, &error), mpg123_delete);
    if (!handle) throw SoundError(path.string() + ": the decoder cannot start");
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(handle.get());
    for (long rate : {22050L, 44100L, 48000L, 32000L, 24000L, 16000L, 11025L})
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK)
        throw SoundError(path.string() + ": cannot be opened as MP3");
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || channels < 1)
        throw SoundError(path.string() + ": holds no MP3 frames");
    Pcm pcm;
    pcm.rate = static_cast<int>(rate);
    std::vector<float> buffer(8192);
    for (;;) {
        size_t done = 0;
        int rc = mpg123_read(handle.get(), reinterpret_cast<unsigned char*>(buffer.data()),
                             buffer.size() * sizeof(float), &done);
        size_t values = done / sizeof(float);
        for (size_t i = 0; i + static_cast<size_t>(channels) <= values; i += static_cast<size_t>(channels)) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += buffer[i + static_cast<size_t>(c)];
            pcm.samples.push_back(sum / static_cast<float>(channels));
        }
        if (rc == MPG123_DONE) break;
        if (rc == MPG123_NEW_FORMAT) continue;
        if (rc != MPG123_OK) throw SoundError(path.string() + ": does not decode: " + mpg123_strerror(handle.get()));
    }
    if (pcm.samples.empty()) throw SoundError(path.string() + ": decodes to nothing");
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
    } catch (const SoundError& e) {
        fault(std::string("is not a baked MP3: ") + e.what());
        return faults;
    }
    double level = activeRmsDb(pcm);
    double peak = peakDb(pcm);
    if (!(level > kSilentDb)) fault("is silent (" + fixed(level) + " dBFS)");
    if (peak >= kClipDb) fault("peaks at " + fixed(peak) + " dBFS, above " + fixed(kClipDb));
    if (source.limit && pcm.seconds() > *source.limit)
        fault("lasts " + fixed(pcm.seconds()) + " s, longer than the " + fixed(*source.limit) + " s its scene allows");
    if (source.kind == SoundKind::Music && pcm.seconds() < kShortestTune)
        fault("lasts " + fixed(pcm.seconds()) + " s; a tune needs " + fixed(kShortestTune));
    if (source.loops) {
        // A loop has no silence at either end, and its tail is as loud as the head it runs into.
        double head = rmsDb(slice(pcm, 0, 0.1));
        double tail = rmsDb(slice(pcm, pcm.seconds() - 0.1, 0.1));
        if (head < level - 20 || tail < level - 20)
            fault("has a gap at its loop point (head " + fixed(head) + ", tail " + fixed(tail) + " dBFS)");
        if (std::fabs(head - tail) > 12)
            fault("jumps in level at its loop point (head " + fixed(head) + ", tail " + fixed(tail) + " dBFS)");
    }
    return faults;
}

} // namespace pv::bake::sound
