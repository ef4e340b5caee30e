/*
 * Plays sound effects and one music track through an Output, reading and decoding MP3 files on a
 * worker thread so that callers do not wait for a decode. A request for an effect that is ready
 * starts at once; otherwise it is parked in waiting_ and a job is queued, and the worker starts it
 * when the decode ends. Music takes the same queue but keeps the file's bytes and a generation
 * number that tells late loads from current ones. Callers and worker share the cache, the queue
 * and the playback state under mutex_, which is let go during file reading and decoding.
 */
#include "platform/audio/audio.h"

#include "platform/audio/sdl_mixer/sdl_mixer_output.h"
#include "platform/audio/silent/silent_output.h"
#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pv::audio {

Audio::Audio(std::unique_ptr<Output> output, Poster poster, size_t cacheBytes)
    : output_(std::move(output)), poster_(std::move(poster)), cacheBudget_(cacheBytes), worker_([this] { work(); }) {}

Audio::~Audio() {
    {
        // The lock ends with this block, because the worker must take mutex_ to see quitting_;
        // joining while holding it would deadlock. A job already under way still runs to its end
        // first.
        std::lock_guard lock(mutex_);
        quitting_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
    std::lock_guard lock(mutex_);
    output_->stopAll();
    output_->stopMusic();
    waiting_.clear();
    cache_.clear(); // the output must outlive the sounds it made
}

SoundId Audio::nextId() {
    // Zero means "no sound" to playEffect and stopEffect, so a counter that comes round to 0 moves
    // on to 1.
    if (++lastId_ == 0) ++lastId_;
    return lastId_;
}

SoundId Audio::playEffect(std::string_view file, bool loop) {
    SoundId id = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(file);
        // A file that failed before gives 0 without a second report. Missing files are stored as
        // Damaged too, so each is looked up and reported once while its entry lasts.
        if (it != cache_.end() && it->second.state == State::Damaged) return 0;
        if (it == cache_.end() && !assets::exists(file)) {
            cache_[std::string(file)].state = State::Damaged;
            // Reported below, once the lock is let go.
        } else {
            id = nextId();
            // Listed before the decode, so loopingEffects also shows loops that are still waiting;
            // decodeEffect takes them out again if the file turns out damaged.
            if (loop) loops_.push_back({id, std::string(file)});
            if (it != cache_.end() && it->second.state == State::Ready) {
                it->second.lastUse = ++useClock_;
                output_->start(id, it->second.sound, loop);
            } else {
                waiting_.push_back({id, std::string(file), loop, false});
                if (it == cache_.end()) cache_[std::string(file)].state = State::Queued;
                // Urgent even if a preload is queued already: enqueue then moves that job to the
                // front.
                enqueue({std::string(file)}, true);
            }
        }
    }
    if (id == 0) {
        events::reportMissing(file);
        return 0;
    }
    // Reported outside the lock, so a listener that calls back into this class does not run into a
    // held mutex_.
    events::report(events::Kind::Effect, file);
    return id;
}

void Audio::preloadEffect(std::string_view file) {
    bool missing = false;
    {
        std::lock_guard lock(mutex_);
        if (cache_.contains(file)) return;
        if (!assets::exists(file)) {
            cache_[std::string(file)].state = State::Damaged;
            missing = true;
        } else {
            cache_[std::string(file)].state = State::Queued;
            enqueue({std::string(file)}, false);
        }
    }
    if (missing) events::reportMissing(file);
}

void Audio::stopEffect(SoundId id) {
    if (id == 0) return;
    std::lock_guard lock(mutex_);
    std::erase_if(loops_, [id](const Loop& l) { return l.id == id; });
    auto waiting = std::find_if(waiting_.begin(), waiting_.end(), [id](const Waiting& w) { return w.id == id; });
    // A waiting sound was never handed to the output, so dropping its entry is enough; its decode
    // still runs and fills the cache.
    if (waiting != waiting_.end())
        waiting_.erase(waiting);
    else
        output_->stop(id);
}

void Audio::pauseAllEffects() {
    std::lock_guard lock(mutex_);
    // Marks only what is waiting now; a request that joins waiting_ later comes in unpaused.
    for (Waiting& w : waiting_) w.paused = true;
    output_->pauseAll();
}

void Audio::resumeAllEffects() {
    std::lock_guard lock(mutex_);
    output_->resumeAll();
    // Those whose decode ended during the pause start now; one dropped from the cache
    // meanwhile is decoded again.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        it->paused = false;
        auto entry = cache_.find(it->file);
        if (entry == cache_.end()) {
            cache_[it->file].state = State::Queued;
            enqueue({it->file}, true);
        }
        // Still to be decoded, perhaps queued just above: it stays in waiting_ with paused
        // cleared, and decodeEffect starts it. A second waiter for the same file finds the new
        // Queued entry and adds no other job.
        if (entry == cache_.end() || entry->second.state != State::Ready) {
            ++it;
            continue;
        }
        entry->second.lastUse = ++useClock_;
        output_->start(it->id, entry->second.sound, it->loop);
        it = waiting_.erase(it);
    }
}

void Audio::stopAllEffects() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
    loops_.clear();
    output_->stopAll();
}

std::vector<Audio::Loop> Audio::loopingEffects() const {
    std::lock_guard lock(mutex_);
    return loops_;
}

void Audio::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    output_->setEffectsVolume(effectsVolume_);
}

float Audio::effectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

void Audio::playMusic(std::string_view file, bool loop) {
    bool missing = false;
    {
        std::lock_guard lock(mutex_);
        if (musicState_ != MusicState::Stopped && musicFile_ == file && musicLoop_ == loop) {
            // The same tune asked again plays on.
        } else if (!assets::exists(file)) {
            // The tune that is playing goes on when the new file does not exist.
            missing = true;
        } else {
            output_->stopMusic();
            musicFile_ = std::string(file);
            musicLoop_ = loop;
            musicPaused_ = false;
            // Outdates loads under way: if A was asked for as generation 1 and B as 2, A's load
            // ends with 1 against 2 and is not started.
            ++musicGeneration_;
            // The last loaded tune's bytes outlive stopMusic, so asking for it again skips the
            // worker.
            if (musicBytes_ && musicBytesFile_ == file) {
                output_->startMusic(musicBytes_, loop);
                musicState_ = MusicState::Playing;
            } else {
                musicState_ = MusicState::Loading;
                enqueue({musicFile_, true, musicGeneration_}, true);
            }
        }
    }
    if (missing)
        events::reportMissing(file);
    else
        events::report(events::Kind::Music, file);
}

void Audio::pauseMusic() {
    std::lock_guard lock(mutex_);
    // Remembered even while loading, when there is nothing to pause yet; loadMusic applies it
    // right after the start.
    musicPaused_ = true;
    if (musicState_ == MusicState::Playing) output_->pauseMusic();
}

void Audio::resumeMusic() {
    std::lock_guard lock(mutex_);
    musicPaused_ = false;
    if (musicState_ == MusicState::Playing) output_->resumeMusic();
}

void Audio::stopMusic() {
    std::lock_guard lock(mutex_);
    ++musicGeneration_; // a load still under way is dropped when it ends
    musicState_ = MusicState::Stopped;
    musicPaused_ = false;
    output_->stopMusic();
}

void Audio::setMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    output_->setMusicVolume(musicVolume_);
}

float Audio::musicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

void Audio::waitUntilDecoded() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since work() takes a job out before running it; busy_ covers
    // that gap.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

// Called with the lock held. A file asked for in play jumps ahead of those merely preloaded.
void Audio::enqueue(Job job, bool urgent) {
    auto same = std::find_if(jobs_.begin(), jobs_.end(),
                             [&](const Job& j) { return j.file == job.file && j.music == job.music; });
    if (same != jobs_.end()) {
        if (!urgent) return;
        // The new job replaces the old one rather than just moving it, because a music job must
        // carry the latest generation.
        jobs_.erase(same);
    }
    if (urgent)
        jobs_.push_front(std::move(job));
    else
        jobs_.push_back(std::move(job));
    wake_.notify_one();
}

void Audio::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || !jobs_.empty(); });
        if (quitting_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        if (job.music)
            loadMusic(job);
        else
            decodeEffect(job.file);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

void Audio::decodeEffect(const std::string& file) {
    std::string error;
    PreparedRef sound;
    if (auto bytes = assets::tryRead(file)) {
        if (auto pcm = decodeMp3(*bytes, output_->depth(), &error)) sound = output_->prepare(std::move(*pcm));
    } else {
        error = "cannot be read";
    }

    {
        std::lock_guard lock(mutex_);
        Entry& entry = cache_[file];
        entry.state = sound ? State::Ready : State::Damaged;
        entry.sound = sound;
        entry.lastUse = ++useClock_;
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            // With a failed decode even paused waiters go on to be removed, as there will be
            // nothing to resume.
            if (it->file != file || (sound && it->paused)) { // a paused one starts on resume
                ++it;
                continue;
            }
            if (sound)
                output_->start(it->id, sound, it->loop);
            else // a damaged file never plays, nor loops
                std::erase_if(loops_, [id = it->id](const Loop& l) { return l.id == id; });
            it = waiting_.erase(it);
        }
        // The local reference to the new sound keeps its use count above one, so trimming cannot
        // drop what was just decoded.
        if (sound) trimCache();
    }
    if (!sound) reportDamaged(file, error);
}

void Audio::loadMusic(const Job& job) {
    std::string error;
    auto bytes = assets::tryRead(job.file);
    if (!bytes)
        error = "cannot be read";
    else if (!decodeMp3(*bytes, DecodeDepth::FirstFrame, &error))
        bytes.reset();

    if (!bytes) {
        reportDamaged(job.file, error);
        std::lock_guard lock(mutex_);
        // A failed load that is outdated must not mark a newer tune as stopped.
        if (job.musicGeneration == musicGeneration_) musicState_ = MusicState::Stopped;
        return;
    }
    std::lock_guard lock(mutex_);
    musicBytesFile_ = job.file;
    musicBytes_ = std::make_shared<const std::string>(std::move(*bytes));
    if (job.musicGeneration != musicGeneration_) return; // stopped or replaced meanwhile
    output_->startMusic(musicBytes_, musicLoop_);
    if (musicPaused_) output_->pauseMusic();
    musicState_ = MusicState::Playing;
}

// Reports on the frame thread, where event listeners expect to be called.
void Audio::reportDamaged(const std::string& file, const std::string& error) {
    // Captures copies, since the caller's strings may be gone when the posted call runs.
    poster_([file, error] { events::reportMissing(file, error); });
}

// Drops the least recently used sounds that nothing plays until the cache fits its budget.
void Audio::trimCache() {
    size_t total = 0;
    for (const auto& [name, entry] : cache_)
        if (entry.sound) total += entry.sound->bytes();
    while (total > cacheBudget_) {
        auto victim = cache_.end();
        // A use count of one means only the cache holds the sound. With a budget of 10 and idle
        // sounds of 6, 5 and 4, oldest first, the 6 goes and the remaining 9 fit. Damaged entries
        // hold no sound and stay, which keeps the failure remembered.
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.sound && it->second.sound.use_count() == 1 &&
                (victim == cache_.end() || it->second.lastUse < victim->second.lastUse))
                victim = it;
        // Everything left is in use, so the cache stays over budget until a later decode trims
        // again.
        if (victim == cache_.end()) return;
        total -= victim->second.sound->bytes();
        cache_.erase(victim);
    }
}

std::unique_ptr<Output> openOutput() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) return std::make_unique<SilentOutput>();
    if (auto device = SdlMixerOutput::open()) return device;
    logLine("audio: no sound device, playing on in silence");
    return std::make_unique<SilentOutput>();
}

namespace {
std::unique_ptr<Audio> current;
} // namespace

Audio& engine() {
    // Created on first use, and again after shutdown() if something still asks for it.
    if (!current) current = std::make_unique<Audio>(openOutput());
    return *current;
}

void install(std::unique_ptr<Audio> audio) { current = std::move(audio); }

void shutdown() { current.reset(); }

} // namespace pv::audio
