/*
 * Turns an MP3 held in memory into signed 16-bit samples through libmpg123. decodeMp3 opens a
 * decoder of its own, feeds it all the bytes at once, then reads until the input ends, the format
 * changes or, for FirstFrame, some samples have come out. Calls share only the one-time library
 * set-up. The handle sits in a unique_ptr, so every early return releases it.
 */
#include "platform/audio/mp3.h"

#include <mpg123.h>

#include <memory>
#include <mutex>

namespace pv::audio {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// Lets a caller store the reason and return in one expression. A null error drops the reason.
std::nullopt_t refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

// Opens a feeding decoder that answers signed 16-bit samples at any rate it meets.
Handle openDecoder(std::string* error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int code = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &code));
    if (!handle) {
        refuse(error, std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(code));
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats before adding back just 16-bit ones: decodeMp3 reads the buffer
    // as int16_t, so another encoding would come out as noise.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        refuse(error, std::string("MP3 decoder unavailable: ") + mpg123_strerror(handle.get()));
        return nullptr;
    }
    return handle;
}

} // namespace

std::optional<Pcm> decodeMp3(std::string_view bytes, DecodeDepth depth, std::string* error) {
    if (bytes.empty()) return refuse(error, "empty file");
    Handle handle = openDecoder(error);
    if (!handle) return std::nullopt;
    if (mpg123_feed(handle.get(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != MPG123_OK)
        return refuse(error, std::string("not an MP3 file: ") + mpg123_strerror(handle.get()));

    Pcm pcm;
    // One frame of stereo samples at most when only judging, many frames when decoding it all.
    std::vector<unsigned char> buffer(depth == DecodeDepth::FirstFrame ? size_t{1152} * 2 * sizeof(int16_t) : 65536);
    std::string stopReason;
    for (;;) {
        size_t done = 0;
        int code = mpg123_read(handle.get(), buffer.data(), buffer.size(), &done);
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle.get(), &rate, &channels, &encoding);
            // The result has room for one rate and channel count. A stream that goes from 44100 to
            // 22050 Hz ends here and keeps its 44100 Hz part.
            if (pcm.rate != 0 && (pcm.rate != rate || pcm.channels != channels)) break; // keep one format
            pcm.rate = static_cast<int>(rate);
            pcm.channels = channels;
        }
        // Samples are taken before the code is judged, so those delivered together with an error
        // or the end of input are kept.
        if (done > 0) {
            const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
            pcm.samples.insert(pcm.samples.end(), samples, samples + done / sizeof(int16_t));
            if (depth == DecodeDepth::FirstFrame) break;
        }
        if (code == MPG123_OK || code == MPG123_NEW_FORMAT) continue;
        if (code != MPG123_NEED_MORE && code != MPG123_DONE) stopReason = mpg123_strerror(handle.get());
        break; // all input is fed, so needing more means the end
    }
    // A stop reason matters only if nothing was decoded; good frames before a damaged part still
    // count as a sound.
    if (pcm.samples.empty() || pcm.rate <= 0 || pcm.channels <= 0)
        return refuse(error, stopReason.empty() ? "no MP3 audio frames found" : "not an MP3 file: " + stopReason);
    return pcm;
}

} // namespace pv::audio
