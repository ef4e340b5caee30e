// The sound bake: reading scores and tables, making MIDI, levelling and looping buffers, the
// sing-song of laughs and refusing a bad catalog; and, with the real synthesisers under the bake
// runner, that one edited row bakes one sound again.

#include "catalog.h"
#include "job.h"
#include "pcm.h"
#include "runner.h"
#include "score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace pv::bake::sound;
using pv::bake::Error;
namespace fs = std::filesystem;

namespace {

const char* kTune = R"(file tune.mp3
tempo 120
beats 4
instrument lead program 12
instrument bass program 32
instrument drums program drums
style bass walk 90
style drums light 70
section A
chords: | C | F . G7 . |
lead:   | C5:1 E5:1 G5:2 | A5:0.5 G5:0.5 F5:1 r:1 D5+F5:1 |
form A A
)";

std::string withLine(const std::string& text, const std::string& from, const std::string& to) {
    std::string out = text;
    out.replace(out.find(from), from.size(), to);
    return out;
}

std::string errorOf(const std::string& text) {
    try {
        parseScore(text, "tune.score");
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(Score, UnrollsTheFormAndAccompaniesTheChords) {
    Score score = parseScore(kTune, "tune.score");
    EXPECT_EQ(score.file, "tune.mp3");
    EXPECT_EQ(score.bars, 4);
    EXPECT_DOUBLE_EQ(score.seconds(), 8.0);
    int leadChannel = score.instruments[0].channel;
    int bassChannel = score.instruments[1].channel;
    EXPECT_EQ(score.instruments[2].channel, 9); // drums on the percussion channel
    // The second pass of the section starts 8 beats in; the chord note sounds both keys at once.
    auto at = [&](double beat, int key) {
        return std::any_of(score.notes.begin(), score.notes.end(), [&](const Note& n) {
            return n.channel == leadChannel && n.key == key && std::fabs(n.beat - beat) < 1e-9;
        });
    };
    EXPECT_TRUE(at(8.0, 72));
    EXPECT_TRUE(at(15.0, 74) && at(15.0, 77));
    // A walking bass note on every beat, on the chord's root where the chord changes (G2 at beat 6).
    EXPECT_EQ(
        std::count_if(score.notes.begin(), score.notes.end(), [&](const Note& n) { return n.channel == bassChannel; }),
        16);
    EXPECT_TRUE(std::any_of(score.notes.begin(), score.notes.end(), [&](const Note& n) {
        return n.channel == bassChannel && n.key == 43 && std::fabs(n.beat - 6.0) < 1e-9;
    }));
}

TEST(Score, ASectionsOwnStyleHoldsForThatSectionAlone) {
    std::string text =
        withLine(kTune, "form A A", "section B\nstyle bass none\nstyle drums shaker 60\nchords: | C |\nform A B");
    Score score = parseScore(text, "tune.score");
    int bass = score.instruments[1].channel;
    auto count = [&](int channel, int key, double from, double to) {
        return std::count_if(score.notes.begin(), score.notes.end(), [&](const Note& n) {
            return n.channel == channel && (key < 0 || n.key == key) && n.beat >= from && n.beat < to;
        });
    };
    EXPECT_EQ(count(bass, -1, 0, 8), 8);  // the walking bass in A
    EXPECT_EQ(count(bass, -1, 8, 12), 0); // and none in B
    EXPECT_EQ(count(9, 38, 0, 8), 4);     // A's snare on beats 2 and 4
    EXPECT_EQ(count(9, 70, 8, 12), 8);    // B's shaker on every eighth
}

TEST(Score, NamesTheLineOfEachMistake) {
    struct Case {
        std::string from, to, says;
    } cases[] = {
        {"G5:2 |", "G5:1 |", "tune.score: line 11: bar 1 of lead holds 3 beats, not 4"},
        {"E5:1", "H5:1", "tune.score: line 11: unknown note \"H5\""},
        {"G7 .", "Gx7 .", "tune.score: line 10: unknown chord \"Gx7\""},
        {"style bass walk", "style bass waltz", "tune.score: line 7: unknown style \"waltz\""},
        {"form A A", "form A B", "tune.score: line 12: the form names unknown section \"B\""},
        {"lead:   | C5:1", "flute:  | C5:1", "tune.score: line 11: unknown instrument \"flute\""},
        {"chords: | C | F . G7 . |", "chords: | C | F . G7 . | C |", "has 2 bars and the chords 3"},
    };
    for (const Case& c : cases) {
        std::string error = errorOf(withLine(kTune, c.from, c.to));
        EXPECT_NE(error.find(c.says), std::string::npos) << c.to << " gave: " << error;
    }
}

TEST(Score, ReadsNoteNamesAndKeepsSharpsOutOfComments) {
    EXPECT_EQ(keyOf("C4"), 60);
    EXPECT_EQ(keyOf("c#5"), 73);
    EXPECT_EQ(keyOf("Bb2"), 46);
    EXPECT_EQ(keyOf("Cb4"), 59);
    EXPECT_EQ(keyOf("X4"), -1);
    EXPECT_EQ(keyOf("C"), -1);
    Score score = parseScore(withLine(kTune, "E5:1", "C#5:1  "), "tune.score");
    EXPECT_TRUE(std::any_of(score.notes.begin(), score.notes.end(), [](const Note& n) { return n.key == 73; }));
}

TEST(Score, WritesAFormatZeroMidiFileWithItsTempoAndATail) {
    Score score = parseScore(kTune, "tune.score");
    std::vector<std::uint8_t> midi = toMidi(score, 2.0);
    ASSERT_GT(midi.size(), 22u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    EXPECT_EQ(midi[9], 0);                    // format 0
    EXPECT_EQ(midi[12] << 8 | midi[13], 480); // ticks a beat
    EXPECT_EQ(std::string(midi.begin() + 14, midi.begin() + 18), "MTrk");
    uint32_t size = uint32_t(midi[18]) << 24 | uint32_t(midi[19]) << 16 | uint32_t(midi[20]) << 8 | midi[21];
    EXPECT_EQ(size, midi.size() - 22);
    // 500000 microseconds a beat at 120 beats a minute; the track ends with its end marker.
    const std::uint8_t tempo[] = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    EXPECT_NE(std::search(midi.begin(), midi.end(), std::begin(tempo), std::end(tempo)), midi.end());
    EXPECT_EQ(std::vector<std::uint8_t>(midi.end() - 3, midi.end()), (std::vector<std::uint8_t>{0xFF, 0x2F, 0x00}));
}

TEST(Pcm, LevelsByTheSoundingPartAndNeverPastTheCeiling) {
    Pcm pcm;
    pcm.rate = 1000;
    pcm.samples.assign(2000, 0.0f); // a second of silence, then a second of a square wave at 0.1
    for (int i = 0; i < 1000; ++i) pcm.samples.push_back(i % 2 ? 0.1f : -0.1f);
    EXPECT_NEAR(activeRmsDb(pcm), -20.0, 0.01);
    levelTo(pcm, -12.0, -1.0);
    EXPECT_NEAR(activeRmsDb(pcm), -12.0, 0.01);
    levelTo(pcm, 0.0, -6.0); // a square wave's peak is its RMS: the ceiling wins
    EXPECT_NEAR(peakDb(pcm), -6.0, 0.01);
}

TEST(Pcm, FoldsTheTailIntoTheHeadOfALoop) {
    Pcm pcm;
    pcm.samples = {1, 2, 3, 4, 5, 6, 7};
    foldTail(pcm, 3);
    EXPECT_EQ(pcm.samples, (std::vector<float>{1 + 4 + 7, 2 + 5, 3 + 6}));
}

TEST(Pcm, WavRoundTrips) {
    fs::path path = fs::temp_directory_path() / "sound_bake_test.wav";
    Pcm pcm;
    pcm.rate = 22050;
    pcm.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f};
    writeWav(path, pcm);
    Pcm back = readWav(path);
    fs::remove(path);
    EXPECT_EQ(back.rate, 22050);
    ASSERT_EQ(back.samples.size(), pcm.samples.size());
    for (size_t i = 0; i < pcm.samples.size(); ++i) EXPECT_NEAR(back.samples[i], pcm.samples[i], 1.0 / 32000);
}

/// A sound folder written to a temporary place, one table at a time.
class CatalogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sound_catalog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        write("speakers.table", kSpeakers + "| guide | festival | v | 1.0 | pitch 40 |\n");
        write("voices.table", kVoices + "| HELLO .mp3 | Hello! | guide | 1.5 | - |\n");
        write("effects.table", kEffects + "| click.mp3 | -30 | 0 | 0 | synth 0.05 sine 900 |\n");
    }
    void TearDown() override { fs::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    std::string loadError() {
        try {
            SoundCatalog::load(dir_);
        } catch (const SourceError& e) {
            return e.file().filename().string() + ": " + e.what();
        }
        return "";
    }
    const std::string kSpeakers = "| speaker | engine | voice | rate | effects |\n";
    const std::string kVoices = "| file | words | speaker | limit | effects |\n";
    const std::string kEffects = "| file | level | at | gain | recipe |\n";
    fs::path dir_;
};

TEST_F(CatalogFolder, ListsEverySourceWithItsLimitAndStamp) {
    write("effects.table",
          kEffects + "| hum.mp3 | -30 | 0 | 0 | synth 1 sine 90 |\n| hum.mp3 | \" | - | - | loop 1.0 |\n");
    SoundCatalog catalog = SoundCatalog::load(dir_);
    ASSERT_EQ(catalog.sources().size(), 2u);
    const SoundSource& voice = catalog.sources()[0];
    EXPECT_EQ(voice.file, "HELLO .mp3");
    EXPECT_EQ(voice.kind, SoundKind::Voice);
    EXPECT_EQ(voice.limit, 1.5);
    EXPECT_EQ(voice.origin, "sound/voices.table line 2");
    EXPECT_NE(voice.stamp.find("pitch 40"), std::string::npos); // the speaker's row is part of the stamp
    EXPECT_EQ(catalog.sources()[1].loop, 1.0);
}

TEST_F(CatalogFolder, RefusesWhatWouldBakeWrong) {
    struct Case {
        std::string table, text, says;
    } cases[] = {
        {"voices.table", kVoices + "| A.mp3 | Hi | nobody | - | - |\n",
         "voices.table: line 2: unknown speaker \"nobody\""},
        {"voices.table", kVoices + "| click.mp3 | Hi | guide | - | - |\n",
         "effects.table: \"click.mp3\" is named twice"},
        {"voices.table", kVoices + "| ../up.mp3 | Hi | guide | - | - |\n", "not a file name inside the asset folder"},
        {"voices.table", kVoices + "| A.mp3 | Hi | guide | soon | - |\n",
         "voices.table: line 2: limit \"soon\" is not a number"},
        {"effects.table", kEffects + "| A.mp3 | -30 | 0 | 0 | boom 1 |\n",
         "effects.table: line 2: unknown recipe \"boom\""},
        {"effects.table", kEffects + "| A.mp3 | -30 | - | - | loop |\n", "loop takes one number"},
        {"speakers.table", "| speaker | engine | voice | rate |\n", "speakers.table: no column \"effects\""},
    };
    for (const Case& c : cases) {
        SetUp();
        write(c.table, c.text);
        std::string error = loadError();
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(Lilt, BendsEachSyllableUpAndBackDown) {
    // Two 100 ms syllables with 100 ms between them, after 50 ms of quiet.
    Pcm pcm;
    pcm.rate = 1000;
    pcm.samples.assign(350, 0.0f);
    for (size_t i = 50; i < 150; ++i) pcm.samples[i] = i % 2 ? 0.5f : -0.5f;
    for (size_t i = 250; i < 350; ++i) pcm.samples[i] = i % 2 ? 0.5f : -0.5f;
    std::vector<std::string> bends = lilting(pcm, 200);
    ASSERT_EQ(bends.size(), 4u);
    EXPECT_EQ(bends[0], "0.05,200,0.03"); // rise over the first 30 % of the first syllable
    EXPECT_EQ(bends[1], "0,-250,0.07");   // and fall a little below where it began
    EXPECT_EQ(bends[2], "0.1,200,0.03");  // the second waits for its own start
    EXPECT_TRUE(lilting(Pcm{}, 200).empty());
}

/// The sound kind under the real bake runner, on a tiny art folder of one voice, one effect and
/// one tune: it makes them all, then makes again only what an edit touched.
TEST_F(CatalogFolder, OneEditedRowBakesOneSoundAgain) {
    fs::path art = dir_ / "art";
    fs::create_directories(art / "sound" / "music");
    fs::rename(dir_ / "voices.table", art / "sound" / "voices.table");
    std::ofstream(art / "sound" / "effects.table")
        << kEffects
        << "| click.mp3 | -30 | 0 | 0 | synth 0.05 sine 900 |\n| hum.mp3 | -30 | 0 | 0 | synth 1 sine 90 |\n";
    std::ofstream(art / "sound" / "music" / "tune.score") << kTune;
    std::ofstream(art / "sound" / "speakers.table")
        << kSpeakers << "| guide | festival | cmu_us_slt_arctic_hts | 1.0 | - |\n";
    std::vector<pv::bake::Kind> sounds;
    for (const pv::bake::Kind& kind : pv::bake::registeredKinds())
        if (kind.name == "sounds") sounds.push_back(kind);
    ASSERT_EQ(sounds.size(), 1u);
    pv::bake::Options options;
    options.art = art;
    options.assets = dir_ / "assets";
    options.kinds = sounds;
    options.log = [](const std::string&) {};

    pv::bake::Report first = pv::bake::bake(options);
    std::string errors;
    for (const std::string& e : first.errors) errors += e + "\n";
    ASSERT_TRUE(first.ok()) << errors;
    EXPECT_EQ(first.made, 4u);
    for (const char* name : {"HELLO .mp3", "click.mp3", "hum.mp3", "tune.mp3"})
        EXPECT_TRUE(fs::file_size(options.assets / name) > 0) << name;

    std::ofstream(art / "sound" / "effects.table")
        << kEffects
        << "| click.mp3 | -30 | 0 | 0 | synth 0.05 sine 900 |\n| hum.mp3 | -30 | 0 | 0 | synth 1 sine 95 |\n";
    pv::bake::Report second = pv::bake::bake(options);
    EXPECT_TRUE(second.ok());
    EXPECT_EQ(second.made, 1u);
    EXPECT_EQ(second.upToDate, 3u);
}
