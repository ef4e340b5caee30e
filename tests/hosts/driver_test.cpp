/*
 * Sends text commands to one headless driver and checks the JSON answers, with a small test
 * application standing in as the game. What the game asks of its host is read from an answer's
 * events through hostCalls(), and what the host tells the game is read from testapp::Record
 * through received(). The driver is started once for the suite, so its clock and scene carry over
 * from test to test; SetUp() lets go of any touch and empties the record. A test that changes the
 * driver's mode has to change it back.
 */
#include "hosts/headless/driver.h"

#include "platform/base/image.h"
#include "platform/base/random.h"
#include "tests/hosts/app/test_application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <malloc.h>
#include <unistd.h>

namespace pv::headless {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The surface is not the design size, so every point in a command and an answer is converted.
constexpr int kWidth = 800, kHeight = 600;

// One driver for the process: the engine it drives is the process's own.
class DriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("plumvale-driver-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        DriverOptions options;
        options.size = {kWidth, kHeight};
        options.seed = 7;
        options.assets = PLUMVALE_TEST_APP_ASSETS;
        options.data = (folder / "data").string();
        options.language = 2;
        std::string error;
        // Ownership passes to the raw static pointer here, and TearDownTestSuite() deletes it
        // before the data folder is removed.
        driver = Driver::start(options, testapp::game(), &error).release();
        ASSERT_NE(driver, nullptr) << error;
        // The first answer is kept because it carries the events of the launch, which
        // StartsTheGameAsAHostWould reads whatever tests ran before it.
        first = driver->run("wait 0");
    }
    static void TearDownTestSuite() {
        delete driver;
        driver = nullptr;
        fs::remove_all(folder);
    }
    void SetUp() override {
        ASSERT_NE(driver, nullptr);
        driver->run("cancel");
        // Cleared after the cancel, since cancelling a touch left down by an earlier test can
        // itself add a line to the record.
        testapp::Record::clear();
    }

    static json run(const std::string& line) { return driver->run(line); }
    static std::vector<std::string> hostCalls(const json& answer) {
        std::vector<std::string> names;
        for (const auto& e : answer["events"])
            if (e["kind"] == "host") names.push_back(e["name"]);
        return names;
    }
    static std::vector<std::string> received() {
        std::vector<std::string> lines = testapp::Record::lines();
        // A line without the ending stays whole: rfind gives npos, and substr then takes
        // everything.
        for (auto& l : lines) l = l.substr(0, l.rfind(" on the frame thread"));
        return lines;
    }

    static inline Driver* driver = nullptr;
    static inline json first;
    static inline fs::path folder;
};

TEST_F(DriverTest, StartsTheGameAsAHostWould) {
    EXPECT_EQ(first["scene"], "CardLayer");
    ASSERT_FALSE(first["events"].empty());
    const json& told = first["events"][0];
    EXPECT_EQ(told["kind"], "host");
    EXPECT_EQ(told["name"], "call_multilang");
    EXPECT_EQ(told["detail"], "2"); // --language
    EXPECT_TRUE(random::isSeeded());
}

TEST_F(DriverTest, NodesAreInDesignUnitsWhateverTheSurfaceSize) {
    json answer = run("nodes");
    ASSERT_EQ(answer["nodes"].size(), 1u);
    const json& card = answer["nodes"][0];
    EXPECT_EQ(card["kind"], "picture");
    // The box is centred on 512, 384 (412 + 100 and 284 + 100), the middle of a 1024 x 768 design.
    // In surface units the card would be 200 * 800 / 1024 = 156.25 wide, so a missing conversion
    // shows.
    EXPECT_EQ(card["box"], json::array({412, 284, 200, 200}));
    EXPECT_EQ(card["visible"], true);
    EXPECT_EQ(card["opacity"], 255);
    EXPECT_TRUE(card.contains("tag"));
}

TEST_F(DriverTest, TouchesReachTheSceneInDesignUnits) {
    json down = run("down 512 384");
    EXPECT_EQ(hostCalls(down).size(), 3 * 15u) << "a touch on the card makes every host call three times";
    run("move 530 370");
    // The touch began without a number and ends with an explicit 0, so both must mean the same
    // finger.
    json up = run("up 530 370 0");
    EXPECT_EQ(hostCalls(up), std::vector<std::string>{"openURL"});
    run("down 20 30 3");
    run("cancel");
    EXPECT_EQ(received(), (std::vector<std::string>{"touch began 512 384", "touch moved 530 370", "touch ended 530 370",
                                                    "touch began 20 30", "touch cancelled 20 30"}));
}

TEST_F(DriverTest, HostEventsReachTheGame) {
    EXPECT_EQ(hostCalls(run("back")), std::vector<std::string>{"getInstance"});
    run("background");
    run("foreground");
    // The two spaces inside the text have to arrive as they are; just the one after the command
    // word is dropped.
    run("banner -91  wide text");
    run("banner");
    EXPECT_EQ(received(),
              (std::vector<std::string>{"back", "background", "foreground", "banner -91  wide text", "banner "}));
}

TEST_F(DriverTest, WaitStepsTimeInWholeFrames) {
    double before = run("wait 0")["time"];
    double after = run("wait 1.5")["time"];
    EXPECT_NEAR(after - before, 1.5, 1e-9);
}

TEST_F(DriverTest, TheGameStandsStillInTheBackground) {
    double before = run("background")["time"];
    EXPECT_EQ(run("wait 2")["time"], before);
    // The driver is shared, so without this the clock would also stand still for the tests that
    // follow.
    run("foreground");
    EXPECT_GT(run("wait 1")["time"].get<double>(), before);
}

TEST_F(DriverTest, ShotSavesTheSurfaceAndTheCardSurvivesALostContext) {
    auto centre = [](const std::string& file) {
        auto image = decodePng(readFile(file).value_or(""));
        EXPECT_TRUE(image);
        // EXPECT_TRUE does not stop the lambda, so it returns here before using the missing image;
        // the empty vector then fails the caller's comparison with four values.
        if (!image) return std::vector<int>{};
        EXPECT_EQ(image->width, kWidth);
        EXPECT_EQ(image->height, kHeight);
        // Four bytes to a pixel: row 300, then 400 * 4 = 1600 bytes along, which is the middle of
        // the surface and so inside the card.
        const uint8_t* p = image->row(kHeight / 2) + (kWidth / 2) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // The space in the name checks that the command takes the rest of the line as one path.
    std::string file = (folder / "shot one.png").string();
    ASSERT_FALSE(run("shot " + file).contains("error"));
    EXPECT_EQ(centre(file), (std::vector<int>{0x3F, 0xA9, 0xF5, 255}));

    json lost = run("lose-context");
    EXPECT_FALSE(lost.contains("error"));
    EXPECT_EQ(lost["scene"], "CardLayer");
    ASSERT_FALSE(run("shot " + file).contains("error"));
    EXPECT_EQ(centre(file), (std::vector<int>{0x3F, 0xA9, 0xF5, 255}));
    EXPECT_EQ(received(), std::vector<std::string>{}) << "no second launch";
}

TEST_F(DriverTest, FramesReportTimingsAndTheDrawing) {
    json answer = run("frames 5");
    for (const char* field : {"step_ms", "draw_ms", "worst_ms"}) {
        ASSERT_TRUE(answer[field].is_number()) << field;
        EXPECT_GE(answer[field].get<double>(), 0) << field;
    }
    EXPECT_GE(answer["worst_ms"].get<double>(), answer["draw_ms"].get<double>());
    EXPECT_GE(answer["draw_calls"].get<int>(), 1);
    // The card's own picture at four bytes a pixel is 160,000 bytes, the least that must be
    // counted.
    EXPECT_GE(answer["texture_bytes"].get<size_t>(), 200u * 200u * 4u);
}

// A frame drawn for a touch is waited for, as a buffer swap waits: a software GL driver that is
// never waited for keeps every frame's drawing, and a long play ran out of memory.
TEST_F(DriverTest, FramesDrawnForTouchesLeaveNoMemoryBehind) {
    auto heap = [] {
        struct mallinfo2 m = ::mallinfo2();
        // Blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both
        // are needed to notice large buffers.
        return m.uordblks + m.hblkhd;
    };
    run("down 100 100");
    // A warm-up before the first measurement, so that buffers which grow once are not taken for a
    // leak. The y runs from 100 to 149 and round again, so successive moves differ.
    for (int i = 0; i < 100; ++i) run("move 100 " + std::to_string(100 + i % 50));
    const size_t before = heap();
    for (int i = 0; i < 1500; ++i) run("move 100 " + std::to_string(100 + i % 50));
    run("up 100 100");
    // One mebibyte over 1500 moves allows about 700 bytes a move, far less than a kept frame.
    EXPECT_LT(heap(), before + (1u << 20));
}

TEST_F(DriverTest, ABadCommandAnswersWithAnErrorAndChangesNothing) {
    double time = run("wait 0")["time"];
    for (const char* bad :
         {"",          "jump",           "wait",         "wait -1",  "wait soon", "wait nan",
          "wait 1 2",  "down 1",         "down 1 2 3 4", "down a b", "up 1 2 -1", "move 1 2 1.5",
          "frames 0",  "frames 1.5",     "nodes all",    "back now", "shot",      "lose-context twice",
          "sight 1 2", "sight a b c.png"}) {
        json answer = run(bad);
        EXPECT_TRUE(answer.contains("error")) << '"' << bad << '"';
        // Compared exactly: a refused command must not step the clock by even one frame.
        EXPECT_EQ(answer["time"], time) << bad;
        EXPECT_EQ(answer["scene"], "CardLayer") << bad;
        EXPECT_TRUE(answer["events"].empty()) << bad;
    }
    EXPECT_EQ(received(), std::vector<std::string>{});
    // Kept out of the list because the command is well formed and fails just in writing the file,
    // so the error alone is asked for.
    EXPECT_TRUE(run("shot /no/such/folder/x.png").contains("error"));
}

TEST_F(DriverTest, AnswersAreOneLineOfJson) {
    // The line break inside the command must not reach the answer as a raw one, or a reader taking
    // one answer per line would lose its place.
    std::string line = driver->runLine("banner two\nlines é");
    EXPECT_EQ(line.find('\n'), std::string::npos);
    json answer = json::parse(line);
    EXPECT_TRUE(answer.contains("time"));
    EXPECT_TRUE(answer.contains("scene"));
    EXPECT_TRUE(answer["events"].is_array());
}

} // namespace
} // namespace pv::headless
