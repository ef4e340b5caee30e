#pragma once
// Sound effects and background music for the scenes. Effects overlap freely; starting one never
// waits for its file: files are decoded on a worker thread into a cache, and an effect asked for
// before its decode is done starts as soon as it is ready. Every start is reported as an event;
// a missing or damaged file is reported once as missing and plays nothing.
//
// All calls are made on the frame thread.

#include "platform/audio/output.h"
#include "platform/host/engine.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pv::audio {

class Audio {
public:
    /// Runs work on the frame thread: a file found damaged by the decoder is reported there.
    using Poster = std::function<void(std::function<void()>)>;

    /// `cacheBytes` bounds the decoded effects kept for later; sounds that play are never dropped.
    explicit Audio(std::unique_ptr<Output> output, Poster poster = Poster(&engine::post),
                   size_t cacheBytes = size_t{48} << 20);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// Starts an effect (looping until stopped if asked) and answers its id, or 0 when the file
    /// is missing or damaged.
    SoundId playEffect(std::string_view file, bool loop = false);
    /// Stops one effect, also one still waiting for its decode.
    void stopEffect(SoundId id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float effectsVolume() const;
    /// Decodes a file ahead of its first use.
    void preloadEffect(std::string_view file);

    /// A looping effect that was started and not stopped since.
    struct Loop {
        SoundId id = 0;
        std::string file;
    };
    /// Every looping effect that plays (or waits for its decode) now, oldest first: what a
    /// scene change must have stopped.
    std::vector<Loop> loopingEffects() const;

    /// Plays music, looped unless asked otherwise. Asking again for the music that already plays
    /// lets it play on.
    void playMusic(std::string_view file, bool loop = true);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    void setMusicVolume(float volume);
    float musicVolume() const;

    const char* outputName() const { return output_->name(); }
    /// Blocks until the decoder has nothing left to do: for tests and tools, never for play.
    void waitUntilDecoded();

private:
    enum class State { Queued, Ready, Damaged };
    struct Entry {
        State state = State::Queued;
        PreparedRef sound;
        uint64_t lastUse = 0;
    };
    struct Waiting {
        SoundId id = 0;
        std::string file;
        bool loop = false;
        bool paused = false;
    };
    struct Job {
        std::string file;
        bool music = false;
        uint64_t musicGeneration = 0;
    };
    enum class MusicState { Stopped, Loading, Playing };

    SoundId nextId();
    void enqueue(Job job, bool urgent);
    void work();
    void decodeEffect(const std::string& file);
    void loadMusic(const Job& job);
    void trimCache();
    void reportDamaged(const std::string& file, const std::string& error);

    std::unique_ptr<Output> output_;
    Poster poster_;
    const size_t cacheBudget_;

    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> cache_;
    std::vector<Waiting> waiting_;
    std::vector<Loop> loops_;
    uint64_t useClock_ = 0;
    SoundId lastId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;

    std::string musicFile_;
    bool musicLoop_ = true;
    MusicState musicState_ = MusicState::Stopped;
    bool musicPaused_ = false;
    uint64_t musicGeneration_ = 0;
    std::string musicBytesFile_;
    std::shared_ptr<const std::string> musicBytes_;

    std::deque<Job> jobs_;
    bool busy_ = false;
    bool quitting_ = false;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::thread worker_;
};

/// Chooses the output: the sound device, or silence when there is none (or SDL_AUDIODRIVER is
/// "dummy"), with the same timing either way.
std::unique_ptr<Output> openOutput();

/// The game's audio. Hosts install one at start; otherwise the first use opens the default.
Audio& engine();
void install(std::unique_ptr<Audio> audio);
/// Stops all sound and closes the device (hosts, at exit).
void shutdown();

} // namespace pv::audio
