#pragma once
// The sound device, through SDL2_mixer: effects on mixer channels, music streamed from memory.
// There are enough channels for the busiest scene; when all are busy anyway, the oldest effect
// that does not loop gives way, and only if every one loops are more channels added.

#include "platform/audio/output.h"

#include <cstdint>
#include <memory>
#include <vector>

struct _Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name for its music

namespace pv::audio {

class SdlMixerOutput final : public Output {
public:
    /// Opens the default device; nothing when there is none.
    static std::unique_ptr<SdlMixerOutput> open();
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

    const char* name() const override { return "SDL2_mixer"; }
    DecodeDepth depth() const override { return DecodeDepth::Whole; }
    PreparedRef prepare(Pcm pcm) override;

    void start(SoundId id, PreparedRef sound, bool loop) override;
    void stop(SoundId id) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void setEffectsVolume(float volume) override;

    void startMusic(std::shared_ptr<const std::string> bytes, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;

    /// Whether that effect still sounds (or is paused).
    bool playing(SoundId id) const;

private:
    struct Channel {
        SoundId id = 0;
        bool loop = false;
        uint64_t started = 0;
        PreparedRef sound;
    };

    SdlMixerOutput(int rate, int channels);
    int freeChannel();

    const int rate_;
    const int channelsOut_;
    std::vector<Channel> channels_;
    uint64_t startClock_ = 0;
    int effectsVolume_ = 128;
    _Mix_Music* music_ = nullptr;
    std::shared_ptr<const std::string> musicBytes_;
};

} // namespace pv::audio
