#pragma once
// The output for machines without a sound device, and for the headless driver: it plays
// nothing and keeps no time of its own, so the game runs exactly as it would with sound.
// Files are still decoded far enough to tell a damaged one.

#include "platform/audio/output.h"

namespace pv::audio {

class SilentOutput final : public Output {
public:
    const char* name() const override { return "silent"; }
    DecodeDepth depth() const override { return DecodeDepth::FirstFrame; }
    PreparedRef prepare(Pcm pcm) override;

    void start(SoundId /*id*/, PreparedRef /*sound*/, bool /*loop*/) override {}
    void stop(SoundId /*id*/) override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void stopAll() override {}
    void setEffectsVolume(float /*volume*/) override {}

    void startMusic(std::shared_ptr<const std::string> /*bytes*/, bool /*loop*/) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float /*volume*/) override {}
};

} // namespace pv::audio
