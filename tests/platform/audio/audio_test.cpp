/*
 * Checks MP3 decoding and the sound engine built on it, from a request to the moment an output
 * starts the sound. The fixture fills a temporary asset folder, records reported events as text,
 * and queues work the engine posts until runPosted() runs it. The engine decodes in the
 * background, so tests call waitUntilDecoded() before judging what came of a request. A silent
 * output serves for events and ids, HeldOutput blocks decoding so that requests can arrive
 * meanwhile, and the SDL mixer shows how channels are shared.
 */
#include "platform/audio/audio.h"
#include "platform/audio/sdl_mixer/sdl_mixer_output.h"
#include "platform/audio/silent/silent_output.h"
#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/image.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>

namespace pv::audio {
namespace {

namespace fs = std::filesystem;

// Read from the test data, not the fixture's folder, so the decoding tests need no fixture. The
// path is joined to a macro, which must therefore be a string literal.
std::string chimeBytes() { return *readFile(PLUMVALE_TEST_DATA "/audio/chime.mp3"); }

// An asset folder with one good sound, one that is not a sound at all and one cut short,
// and a record of every event reported.
class AudioTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test programs running at the same time apart. The
    // files are written before the folder becomes the asset root, and the record of missing files
    // is reset so that an earlier test cannot swallow a report expected here.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        std::string chime = chimeBytes();
        ASSERT_TRUE(writeFileAtomically(folder_ / "chime.mp3", chime));
        ASSERT_TRUE(writeFileAtomically(folder_ / "loop me.mp3", chime));
        ASSERT_TRUE(writeFileAtomically(folder_ / "hum.mp3", *readFile(PLUMVALE_TEST_DATA "/audio/hum.mp3")));
        ASSERT_TRUE(writeFileAtomically(folder_ / "broken.mp3", "this is no sound"));
        ASSERT_TRUE(writeFileAtomically(folder_ / "half.mp3", chime.substr(0, chime.size() / 2)));
        ASSERT_TRUE(assets::setRoot(folder_));
        events::resetMissing();
        events::setListener([this](const events::Event& e) {
            std::lock_guard lock(mutex_);
            // An event is kept as its kind and name, such as "effect chime.mp3", so tests can
            // compare whole lists in order.
            events_.push_back(std::string(events::kindName(e.kind)) + " " + e.name);
        });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it has to go before the fixture does.
        // The Audio of a test is local to the test body and is already gone by now.
        events::setListener(nullptr);
        fs::remove_all(folder_);
    }
    // Returns a copy, so the caller compares it without holding the lock.
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Stands in for the frame thread's queue of posted work.
    Audio::Poster poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(work));
        };
    }
    // Runs what has been posted so far. Work posted meanwhile waits for the next call.
    void runPosted() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            // The queue is swapped out so that the work runs without the lock. A report made by
            // that work enters the listener, which takes the same mutex, and would otherwise
            // deadlock.
            now.swap(posted_);
        }
        for (auto& work : now) work();
    }

    fs::path folder_;
    // Guards events_ and posted_, which may be reached from the decoder's thread as well as the
    // test's.
    std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::function<void()>> posted_;
};

TEST(Mp3, DecodesWholeOrJustEnoughToJudge) {
    std::string chime = chimeBytes();
    auto whole = decodeMp3(chime, DecodeDepth::Whole);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rate, 22050);
    EXPECT_EQ(whole->channels, 1);
    EXPECT_GE(whole->seconds(), 0.2);
    EXPECT_LT(whole->seconds(), 0.3); // the encoder pads a little
    // Decoding just the first frame is enough to tell a sound from a damaged file, and costs less
    // than the whole.
    auto first = decodeMp3(chime, DecodeDepth::FirstFrame);
    ASSERT_TRUE(first);
    EXPECT_LT(first->samples.size(), whole->samples.size());
    // A file cut short plays what it holds.
    auto half = decodeMp3(chime.substr(0, chime.size() / 2), DecodeDepth::Whole);
    ASSERT_TRUE(half);
    EXPECT_LT(half->samples.size(), whole->samples.size());
}

TEST(Mp3, RefusesWhatHoldsNoSound) {
    std::string chime = chimeBytes();
    std::string noise(4096, '\0');
    // A fixed formula gives the same noise on every run. For i = 1 it is 7919 >> 3 = 989, of which
    // the low byte, 221, is kept.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
    // Nothing at all, a bare tag mark, plain text, too little of a real file, and noise. Each must
    // fail and say why; the size in the message tells which one did not.
    for (const std::string& bad :
         {std::string(), std::string("ID3"), std::string("plain text, not a sound"), chime.substr(0, 60), noise}) {
        std::string error;
        EXPECT_FALSE(decodeMp3(bad, DecodeDepth::Whole, &error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(AudioTest, SilentOutputReportsEveryStartAndGivesDistinctIds) {
    Audio audio(std::make_unique<SilentOutput>(), poster());
    std::set<SoundId> ids;
    // The same file played three times must give three ids, since each playing can be stopped by
    // itself. Zero is kept for a sound that did not play.
    for (int i = 0; i < 3; ++i) ids.insert(audio.playEffect("chime.mp3"));
    ids.insert(audio.playEffect("loop me.mp3", true));
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_FALSE(ids.count(0));
    audio.playMusic("loop me.mp3");
    audio.playMusic("loop me.mp3"); // plays on, and is reported again
    audio.waitUntilDecoded();
    EXPECT_EQ(events(), (std::vector<std::string>{"effect chime.mp3", "effect chime.mp3", "effect chime.mp3",
                                                  "effect loop me.mp3", "music loop me.mp3", "music loop me.mp3"}));
}

TEST_F(AudioTest, LoopingEffectsAreListedUntilStopped) {
    Audio audio(std::make_unique<SilentOutput>(), poster());
    auto files = [&] {
        std::vector<std::string> names;
        for (const auto& loop : audio.loopingEffects()) names.push_back(loop.file);
        return names;
    };
    SoundId first = audio.playEffect("loop me.mp3", true);
    audio.playEffect("chime.mp3");
    SoundId second = audio.playEffect("chime.mp3", true);
    // The file exists, so the request is accepted at first. The loop can be dropped only after
    // decoding fails, which is why the list is read after the wait.
    audio.playEffect("broken.mp3", true);
    audio.waitUntilDecoded();
    EXPECT_EQ(files(), (std::vector<std::string>{"loop me.mp3", "chime.mp3"})) << "a damaged file never loops";
    audio.stopEffect(first);
    // Loops are listed in the order they were started, so with the first gone the second comes to
    // the front.
    EXPECT_EQ(audio.loopingEffects().front().id, second);
    audio.playEffect("loop me.mp3", true);
    audio.stopAllEffects();
    EXPECT_TRUE(files().empty());
}

TEST_F(AudioTest, MissingAndDamagedFilesAreReportedOnceAndPlayNothing) {
    Audio audio(std::make_unique<SilentOutput>(), poster());
    EXPECT_EQ(audio.playEffect("nowhere.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("nowhere.mp3"), 0u);
    audio.playEffect("broken.mp3"); // its damage shows only once decoded
    audio.waitUntilDecoded();
    // The two are "missing nowhere.mp3", reported once for two requests, and "effect broken.mp3".
    // The report of the damage is still queued.
    EXPECT_EQ(events().size(), 2u) << "the decoder reports through the frame thread only";
    runPosted();
    // Now that the damage is known, the request is refused at once and adds no event.
    EXPECT_EQ(audio.playEffect("broken.mp3"), 0u);
    EXPECT_NE(audio.playEffect("half.mp3"), 0u);
    audio.playMusic("no music.mp3");
    audio.playMusic("broken.mp3");
    audio.waitUntilDecoded();
    runPosted();
    // Music from the broken file is still reported as music, but its damage is not reported a
    // second time.
    EXPECT_EQ(events(), (std::vector<std::string>{"missing nowhere.mp3", "effect broken.mp3", "missing broken.mp3",
                                                  "effect half.mp3", "missing no music.mp3", "music broken.mp3"}));
}

// Records what the engine starts, and holds every decode until the test lets it finish.
class HeldOutput final : public Output {
public:
    // Shared by the test and the output, because the engine takes ownership of the output and the
    // test still needs to see the calls and release the decode.
    struct Log {
        std::mutex mutex;
        std::condition_variable released;
        // Stays true once set, so later decodes pass straight through.
        bool open = false;
        // Set on the first entry to prepare() and never cleared.
        bool preparing = false;
        std::vector<std::string> calls;
    };
    explicit HeldOutput(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    const char* name() const override { return "held"; }
    DecodeDepth depth() const override { return DecodeDepth::FirstFrame; }
    // Blocks the decoding thread until the test sets open. The wait gives up the mutex, without
    // which the test could not set it. One condition variable serves both directions, so each side
    // waits on its own flag and notify_all() is used.
    PreparedRef prepare(Pcm) override {
        std::unique_lock lock(log_->mutex);
        log_->preparing = true;
        log_->released.notify_all();
        log_->released.wait(lock, [this] { return log_->open; });
        struct Sound final : PreparedSound {
            size_t bytes() const override { return 1; }
        };
        return std::make_shared<Sound>();
    }
    void start(SoundId id, PreparedRef, bool loop) override {
        note("start " + std::to_string(id) + (loop ? " loop" : ""));
    }
    void stop(SoundId id) override { note("stop " + std::to_string(id)); }
    void pauseAll() override { note("pause"); }
    void resumeAll() override { note("resume"); }
    // Stopping everything, stopping music and setting volumes leave no line, so the call lists say
    // nothing about them.
    void stopAll() override {}
    void setEffectsVolume(float) override {}
    void startMusic(std::shared_ptr<const std::string>, bool) override { note("music"); }
    void pauseMusic() override { note("pause music"); }
    void resumeMusic() override { note("resume music"); }
    void stopMusic() override {}
    void setMusicVolume(float) override {}

private:
    // Takes the log's mutex, so a test must not hold it while it calls into the engine or waits
    // for the decoder.
    void note(std::string call) {
        std::lock_guard lock(log_->mutex);
        log_->calls.push_back(std::move(call));
    }
    std::shared_ptr<Log> log_;
};

TEST_F(AudioTest, AnEffectAskedForDuringItsDecodeStartsWhenReady) {
    auto log = std::make_shared<HeldOutput::Log>();
    Audio audio(std::make_unique<HeldOutput>(log), poster());
    SoundId first = audio.playEffect("chime.mp3");
    SoundId stopped = audio.playEffect("chime.mp3");
    // Three requests wait on one file. Each keeps its own id and loop flag, and taking one back
    // leaves the others alone.
    SoundId looping = audio.playEffect("chime.mp3", true);
    audio.stopEffect(stopped); // never starts
    audio.playMusic("loop me.mp3");
    audio.stopMusic(); // stopped while it loads: never starts
    {
        std::lock_guard lock(log->mutex);
        EXPECT_TRUE(log->calls.empty()) << "nothing may start before its decode";
        // Changed under the mutex so that a decoder between checking the flag and going to sleep
        // cannot miss the wake-up.
        log->open = true;
    }
    log->released.notify_all();
    audio.waitUntilDecoded();
    // Declared after audio, so the lock is released before the engine is destroyed.
    std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start " + std::to_string(first),
                                                    "start " + std::to_string(looping) + " loop"}));
}

TEST_F(AudioTest, WhatWaitsThroughAPauseStartsOnResume) {
    auto log = std::make_shared<HeldOutput::Log>();
    Audio audio(std::make_unique<HeldOutput>(log), poster());
    SoundId id = audio.playEffect("chime.mp3");
    audio.pauseAllEffects();
    {
        std::lock_guard lock(log->mutex);
        log->open = true;
    }
    log->released.notify_all();
    // The decode finishes while effects are paused. The sound must not start then, which the list
    // shows by "start" coming after "resume".
    audio.waitUntilDecoded();
    audio.resumeAllEffects();
    std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"pause", "resume", "start " + std::to_string(id)}));
}

TEST_F(AudioTest, MusicAskedAgainPlaysOnAndMusicPausedWhileLoadingStartsPaused) {
    auto log = std::make_shared<HeldOutput::Log>();
    Audio audio(std::make_unique<HeldOutput>(log), poster());
    SoundId effect = audio.playEffect("chime.mp3"); // keeps the decoder busy
    {
        std::unique_lock lock(log->mutex);
        // Makes sure the decoder is held in the effect before music is asked for, so that the
        // pause arrives while the music is still loading.
        log->released.wait(lock, [&] { return log->preparing; });
    }
    audio.playMusic("loop me.mp3");
    audio.pauseMusic();
    {
        std::lock_guard lock(log->mutex);
        log->open = true;
    }
    log->released.notify_all();
    audio.waitUntilDecoded();
    audio.resumeMusic();
    audio.playMusic("loop me.mp3"); // the same tune: it plays on
    audio.playMusic("chime.mp3");   // another: it takes over
    audio.waitUntilDecoded();
    std::lock_guard lock(log->mutex);
    // Music paused while loading is started and then paused, so a later resume has something to
    // resume. The repeated request for the same tune adds no line; the last "music" is the chime.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start " + std::to_string(effect), "music", "pause music",
                                                    "resume music", "music"}));
}

// The mixer itself, on SDL's device that discards what it plays.
TEST_F(AudioTest, MixerEffectsOverlapAndOnlyTheOldestGivesWay) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver name from the environment when it opens audio, so the variable is set
    // just around this call and does not leak into other tests.
    auto opened = SdlMixerOutput::open();
    ::unsetenv("SDL_AUDIODRIVER");
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio device here";
    // Taken before the move, and valid as long as audio lives, since audio then owns the mixer.
    SdlMixerOutput* mixer = opened.get();
    Audio audio(std::move(opened), poster());
    // Started first, so it is the oldest sound of all. It is spared later because it loops, not
    // because of its age.
    SoundId looping = audio.playEffect("loop me.mp3", true);
    audio.waitUntilDecoded();
    std::vector<SoundId> ids;
    // 31 hums and the loop make 32 sounds. At 3 s each, none should end by itself before the
    // checks.
    for (int i = 0; i < 31; ++i) ids.push_back(audio.playEffect("hum.mp3")); // 3 s each
    audio.waitUntilDecoded();
    EXPECT_TRUE(mixer->playing(looping));
    for (SoundId id : ids) EXPECT_TRUE(mixer->playing(id)) << id;
    // Every channel is busy now: the next effect takes the oldest that does not loop.
    SoundId extra = audio.playEffect("hum.mp3");
    // No wait is needed this time: hum.mp3 is already decoded, so the effect starts within the
    // call.
    EXPECT_TRUE(mixer->playing(extra));
    EXPECT_FALSE(mixer->playing(ids.front()));
    EXPECT_TRUE(mixer->playing(ids[1]));
    EXPECT_TRUE(mixer->playing(looping));
    audio.stopEffect(looping);
    EXPECT_FALSE(mixer->playing(looping));
}

} // namespace
} // namespace pv::audio
