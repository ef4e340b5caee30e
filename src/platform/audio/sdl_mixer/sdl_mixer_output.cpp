/*
 * Plays effects and music on the default sound device through SDL_mixer. Decoded samples are first
 * converted to the mixer's own format; starting an effect then picks a channel and records id, age
 * and sound in the slot of the same index. That slot shares ownership of the samples, because the
 * mixer reads them in place. Music works the same way: its file bytes are held for as long as the
 * mixer streams from them. Halting therefore comes before releasing throughout.
 */
#include "platform/audio/sdl_mixer/sdl_mixer_output.h"

#include "platform/base/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace pv::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kChannelsOut = 2;
constexpr int kVoices = 32; // more than any scene sounds at once
constexpr int kVoicesMore = 8;

// A decoded effect in the device's own format, so that starting it costs nothing.
class MixerSound final : public PreparedSound {
public:
    explicit MixerSound(std::vector<uint8_t> data)
        : data_(std::move(data)), chunk_(Mix_QuickLoad_RAW(data_.data(), static_cast<Uint32>(data_.size()))) {}
    ~MixerSound() override {
        if (chunk_) Mix_FreeChunk(chunk_); // also halts a channel that still plays it
    }
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    size_t bytes() const override { return data_.size(); }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    // Must stay declared before chunk_: members are initialised in this order, and the chunk
    // points into these bytes without copying them.
    std::vector<uint8_t> data_;
    Mix_Chunk* chunk_ = nullptr;
};

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64, 0.3 gives 38.
// Values outside the range are clamped.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

std::unique_ptr<SdlMixerOutput> SdlMixerOutput::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("audio: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    // No format changes allowed: SDL converts to the device, and decoded effects match the mixer.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannelsOut, 1024, nullptr, 0) != 0) {
        logf("audio: %s", Mix_GetError());
        // Undoes the set-up in reverse, after the error text has been logged, so that a failed
        // open leaves no audio subsystem held.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlMixerOutput>(new SdlMixerOutput(kRate, kChannelsOut));
}

SdlMixerOutput::SdlMixerOutput(int rate, int channels) : rate_(rate), channelsOut_(channels) {
    // Sized by what the mixer really allocated, so that index i here is always mixer channel i.
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kVoices)));
}

SdlMixerOutput::~SdlMixerOutput() {
    Mix_HaltChannel(-1);
    // Dropping the slots can free chunks, and stopMusic frees the music; both must happen while
    // the mixer is still open.
    channels_.clear();
    stopMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

PreparedRef SdlMixerOutput::prepare(Pcm pcm) {
    // Converts rate and channel count in one go: one second of mono at 22050 Hz, 44100 bytes,
    // becomes about 176400 bytes of stereo at 44100 Hz.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.rate, AUDIO_S16SYS,
                                                 static_cast<Uint8>(channelsOut_), rate_);
    if (!stream) return nullptr;
    std::vector<uint8_t> data;
    // The flush pushes out what the resampler still holds back; without it the end of the sound
    // would be missing.
    if (SDL_AudioStreamPut(stream, pcm.samples.data(), static_cast<int>(pcm.samples.size() * sizeof(int16_t))) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        data.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        int got = SDL_AudioStreamGet(stream, data.data(), static_cast<int>(data.size()));
        data.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (data.empty()) return nullptr;
    auto sound = std::make_shared<MixerSound>(std::move(data));
    return sound->chunk() ? sound : nullptr;
}

// A channel that is silent, else the one with the oldest effect that does not loop, else a new one.
int SdlMixerOutput::freeChannel() {
    int oldest = -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        int channel = static_cast<int>(i);
        // A paused channel also counts as playing, so a paused effect is not taken for a silent
        // one.
        if (!Mix_Playing(channel)) return channel;
        if (!channels_[i].loop && (oldest < 0 || channels_[i].started < channels_[static_cast<size_t>(oldest)].started))
            oldest = channel;
    }
    if (oldest >= 0) return oldest;
    int first = static_cast<int>(channels_.size());
    // Reached only when every channel loops. With 32 in use the mixer is asked for 40, and channel
    // 32 is the first new one.
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(first + kVoicesMore)));
    // New channels start at full volume, so the current setting is applied again.
    Mix_Volume(-1, effectsVolume_);
    return first < static_cast<int>(channels_.size()) ? first : -1;
}

void SdlMixerOutput::start(SoundId id, PreparedRef sound, bool loop) {
    const auto* mixerSound = dynamic_cast<const MixerSound*>(sound.get());
    if (!mixerSound) return;
    int channel = freeChannel();
    if (channel < 0) return;
    // Halt first: clearing the slot may drop the last reference to the old samples. The slot then
    // stays empty if the new effect fails to start, so its id is not recorded.
    Mix_HaltChannel(channel);
    Channel& slot = channels_[static_cast<size_t>(channel)];
    slot = {};
    if (Mix_PlayChannel(channel, mixerSound->chunk(), loop ? -1 : 0) < 0) {
        logf("audio: %s", Mix_GetError());
        return;
    }
    slot = {id, loop, ++startClock_, std::move(sound)};
}

void SdlMixerOutput::stop(SoundId id) {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == id) {
            Mix_HaltChannel(static_cast<int>(i));
            channels_[i] = {};
        }
}

bool SdlMixerOutput::playing(SoundId id) const {
    // A slot keeps its id after the effect has run out, until it is stopped or the channel is
    // reused, so the mixer has to be asked as well.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].id == id) return Mix_Playing(static_cast<int>(i)) != 0;
    return false;
}

void SdlMixerOutput::pauseAll() { Mix_Pause(-1); }
void SdlMixerOutput::resumeAll() { Mix_Resume(-1); }

void SdlMixerOutput::stopAll() {
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) c = {};
}

void SdlMixerOutput::setEffectsVolume(float volume) {
    effectsVolume_ = mixerVolume(volume);
    Mix_Volume(-1, effectsVolume_);
}

void SdlMixerOutput::startMusic(std::shared_ptr<const std::string> bytes, bool loop) {
    stopMusic();
    // Reads the bytes in place, so they must outlive the music. The 1 passed to the loader hands
    // it the stream to close.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    music_ = rw ? Mix_LoadMUSType_RW(rw, MUS_MP3, 1) : nullptr;
    if (!music_) {
        logf("audio: %s", Mix_GetError());
        return;
    }
    musicBytes_ = std::move(bytes);
    // Music counts plays, so 1 means once; for effects the mixer counts repeats, and once is 0.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) logf("audio: %s", Mix_GetError());
}

void SdlMixerOutput::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerOutput::resumeMusic() { Mix_ResumeMusic(); }

void SdlMixerOutput::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    // The music goes before its bytes, since it may read from them until it is freed.
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.reset();
}

void SdlMixerOutput::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

} // namespace pv::audio
