/*
 * Checks the settings store against a real file in a folder made for each test. Values are set on
 * one store, flushed, and read back through a second one opened on the same path, so what is
 * compared has been through the disk. Further tests cover the shared store that moves with the
 * writable folder, the renaming of damaged files, and a writer process killed in the middle of its
 * work.
 */
#include "platform/storage/settings.h"

#include "platform/base/assets.h"
#include "platform/base/image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pv::storage {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    // The folder name joins process id and test name, so tests do not share files. What an earlier
    // run left is removed, and the settings file itself is not created: a test starts with no
    // store on disk.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = (folder_ / "settings.json").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::string file_;
};

TEST_F(SettingsTest, TypedValuesSurviveAFlushAndUnsetKeysReadEmpty) {
    {
        // The inner scope ends this store before the next one opens the file, so the values
        // checked below come from disk.
        Settings s(file_);
        s.setBool("GameLaunchFirstTime", true);
        s.setInt("Phase5_Level", 21);
        s.setFloat("Scale_Ratio", 0.9f);
        // The key looks like a number, and the value holds quotes and a two-byte UTF-8 letter,
        // which the file format must escape or carry unchanged.
        s.setString("1000", "Mom_1 \"quoted\" \xc3\xa9");
        s.setInt("negative", -7);
        ASSERT_TRUE(s.flush());
    }
    Settings s(file_);
    EXPECT_TRUE(s.getBool("GameLaunchFirstTime"));
    EXPECT_EQ(s.getInt("Phase5_Level"), 21);
    EXPECT_FLOAT_EQ(s.getFloat("Scale_Ratio"), 0.9f);
    EXPECT_EQ(s.getString("1000"), "Mom_1 \"quoted\" \xc3\xa9");
    EXPECT_EQ(s.getInt("negative"), -7);
    // Never set: false, 0, empty.
    EXPECT_FALSE(s.getBool("IsLocalAppLanguage"));
    EXPECT_EQ(s.getInt("MyMultiLanguageID"), 0);
    EXPECT_EQ(s.getFloat("nothing"), 0.0f);
    EXPECT_EQ(s.getString("1001"), "");
    // Numbers and switches read as one another; text does not.
    EXPECT_TRUE(s.getBool("Phase5_Level"));
    // A stored true reads as 1, as the stored 21 reads as true above; the text under "1000" gives
    // 0.
    EXPECT_EQ(s.getInt("GameLaunchFirstTime"), 1);
    EXPECT_EQ(s.getInt("1000"), 0);
}

TEST_F(SettingsTest, TheGamesStoreFollowsTheWritableFolder) {
    const fs::path first = folder_ / "first", second = folder_ / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    assets::setWritableFolder(first.string() + "/");
    settings().setInt("Phase5_Level", 20); // set, not yet flushed
    // Changing the folder is the only thing that can write the 20 to disk here, as the test itself
    // never flushes.
    assets::setWritableFolder(second.string() + "/");
    EXPECT_EQ(settings().getInt("Phase5_Level"), 0) << "a new folder starts with its own, empty store";
    EXPECT_EQ(settings().file(), (second / "settings.json").string());
    assets::setWritableFolder(first.string() + "/");
    EXPECT_EQ(settings().getInt("Phase5_Level"), 20) << "the old store was flushed before it was left";
    // The shared store is closed while its folder still exists; TearDown deletes that folder next.
    closeSettings();
}

TEST_F(SettingsTest, NothingReachesTheFileBeforeTheFlush) {
    Settings s(file_);
    s.setBool("GameLaunchFirstTime", true);
    s.setInt("Phase5_Level", 1);
    EXPECT_FALSE(fs::exists(file_));
    ASSERT_TRUE(s.flush());
    Settings reread(file_);
    EXPECT_TRUE(reread.getBool("GameLaunchFirstTime"));
    EXPECT_EQ(reread.getInt("Phase5_Level"), 1);
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndTheGameStartsAnew) {
    std::string good;
    {
        Settings s(file_);
        s.setInt("Phase5_Level", 4);
        s.setBool("GameLaunchFirstTime", true);
        ASSERT_TRUE(s.flush());
        // Keeps the bytes of a sound file so that half of them can serve as a truncated one.
        good = *readFile(file_);
    }
    const std::string damaged[] = {
        good.substr(0, good.size() / 2), // cut short
        "",                              // emptied
        "\x89PNG garbage",               // not text at all
        "[1, 2, 3]",                     // JSON, but no store
        R"({"$format": 1, "Phase5_Level": [4]})",
        R"({"Phase5_Level": 4})", // no format mark
    };
    // Counts the files set aside so far and so predicts the next name: round 0 gives ".damaged",
    // round 1 ".damaged-2", round 5 ".damaged-6".
    int round = 0;
    for (const std::string& bytes : damaged) {
        ASSERT_TRUE(writeFileAtomically(file_, bytes));
        Settings s(file_);
        EXPECT_EQ(s.getInt("Phase5_Level"), 0) << round;
        EXPECT_FALSE(s.getBool("GameLaunchFirstTime")) << round;
        ASSERT_FALSE(s.setAside().empty()) << round;
        // Each damaged file keeps its own name; none is overwritten.
        EXPECT_EQ(s.setAside(), file_ + (round == 0 ? ".damaged" : ".damaged-" + std::to_string(round + 1)));
        EXPECT_EQ(*readFile(s.setAside()), bytes) << round;
        // The file is moved, not copied: its old path is free again, which lets the next round
        // write there.
        EXPECT_FALSE(fs::exists(file_));
        ++round;
    }
    Settings fresh(file_);
    fresh.setInt("Phase5_Level", 1);
    ASSERT_TRUE(fresh.flush());
    // After a proper flush the same path opens without anything being set aside, so the damage
    // does not linger.
    EXPECT_TRUE(Settings(file_).setAside().empty());
}

// A child process keeps writing a generation number into several keys at once; it is killed at
// a random moment, many times over. The file must always read back whole: one generation in
// every key, never older than the last one seen.
TEST_F(SettingsTest, KillingTheWriterLeavesTheOldOrTheNewValues) {
    const std::vector<std::string> keys = {"GameLaunchFirstTime_gen", "Phase5_Level", "Scale_Ratio", "1000"};
    // A fixed seed repeats the same delays from run to run on one library; where the kill lands in
    // the child's work still varies.
    std::mt19937 chance(12345);
    int lastSeen = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s(file_);
            // Goes on from the number found in the file, so generations rise across rounds. The
            // loop has no exit: the child must never return into the test runner, and only the
            // kill ends it.
            for (int generation = s.getInt(keys[0]) + 1;; ++generation) {
                for (const std::string& key : keys) {
                    if (key == "1000")
                        s.setString(key, std::to_string(generation));
                    else
                        s.setInt(key, generation);
                }
                // The padding runs from 0 to 4095 characters, so the file changes length from one
                // flush to the next.
                s.setString("padding", std::string(static_cast<size_t>(generation % 4096), 'x'));
                s.flush();
            }
        }
        // Between 0.2 and 8 milliseconds: the kill may come before the child's first flush, during
        // one or between two.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(200, 8000)(chance)));
        ::kill(child, SIGKILL);
        // The wait makes sure the child is gone before the file is read, and leaves no zombie
        // behind after each of the 40 rounds.
        int status = 0;
        ::waitpid(child, &status, 0);

        Settings s(file_);
        ASSERT_TRUE(s.setAside().empty()) << "round " << round << " left a damaged file";
        int generation = s.getInt(keys[0]);
        EXPECT_EQ(s.getInt("Phase5_Level"), generation);
        EXPECT_EQ(s.getInt("Scale_Ratio"), generation);
        // If no flush has finished yet there is no file, so the generation is 0 and the text key
        // reads empty instead of "0".
        EXPECT_EQ(s.getString("1000"), generation ? std::to_string(generation) : "");
        // Equal is allowed, since a child may be killed before it completes a flush of its own.
        EXPECT_GE(generation, lastSeen);
        lastSeen = generation;
    }
    // Without this, a writer that never wrote would pass: zeros in every round satisfy the checks
    // above.
    EXPECT_GT(lastSeen, 0) << "the writer never finished a single flush";
}

} // namespace
} // namespace pv::storage
