#pragma once
// Where sound goes: a device, or nowhere. The audio engine keeps the books (ids, the cache of
// decoded sounds, what waits for its decode) and tells an output only what to start and stop.
// The engine calls an output with its own lock held, from the frame thread or the decoder
// thread, never from two at once.

#include "platform/audio/mp3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace pv::audio {

/// Names one started effect; 0 is never used, so it can mean "none".
using SoundId = uint32_t;

/// A decoded sound in whatever form its output plays it.
class PreparedSound {
public:
    virtual ~PreparedSound() = default;
    /// Memory it holds, for the cache's budget.
    virtual size_t bytes() const = 0;
};
using PreparedRef = std::shared_ptr<const PreparedSound>;

class Output {
public:
    virtual ~Output() = default;
    virtual const char* name() const = 0;

    /// How much of each file the decoder must decode for this output.
    virtual DecodeDepth depth() const = 0;
    /// Turns decoded samples into a playable sound. Runs on the decoder thread, unlocked.
    virtual PreparedRef prepare(Pcm pcm) = 0;

    /// Starts an effect at once, cutting off an older one only when every voice is busy.
    virtual void start(SoundId id, PreparedRef sound, bool loop) = 0;
    /// Stops that effect if it still plays; an id that ended or never started is ignored.
    virtual void stop(SoundId id) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    /// 0 silent to 1 full.
    virtual void setEffectsVolume(float volume) = 0;

    /// Streams music from the file's bytes, which stay alive while it plays.
    virtual void startMusic(std::shared_ptr<const std::string> bytes, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

} // namespace pv::audio
