// The trolley park played by touch alone through the headless driver: the level buttons, the
// trolleys, their stands and the cells are found on the screen, the solver's paths are drawn as
// finger moves, and every one of the twenty levels is parked in turn, on a tablet's screen and on
// a wide phone's. Unlocked levels are still unlocked after a restart. With PLUMVALE_SHOTS naming
// a folder, the screens along the way are saved there to be looked at.

#include "app/globals.h"
#include "app/navigation.h"
#include "hosts/common/linked_game.h"
#include "hosts/headless/driver.h"
#include "parking_solver.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using parking::testing::Puzzle;

constexpr int kFreeCell = 100;

pv::Rect boxOf(const json& node) {
    const auto& b = node["box"];
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

bool near(float a, float b, float within) { return std::abs(a - b) <= within; }

class ParkingDriveTest : public ::testing::TestWithParam<pv::hosts::PixelSize> {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("pv_parking_drive_" + std::to_string(::getpid()));
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { driver_.reset(); }

    /// The game started afresh on the data folder of the suite, and chapter 5 opened.
    void start() {
        driver_.reset();
        pv::storage::closeSettings(); // as a new process would, read the stored settings again
        pv::headless::DriverOptions options;
        options.size = GetParam();
        options.seed = 11;
        options.assets = PLUMVALE_BAKED_ASSETS;
        options.data = (folder / "data").string();
        std::string error;
        driver_ = pv::headless::Driver::start(options, pv::hosts::linkedGame(), &error);
        ASSERT_TRUE(driver_) << error;
        run("wait 0.5");
        // As the chapter map's tile opens chapter 5.
        Phase_runningView = runningView = 5;
        pv::replaceScene(chapterScene(5));
        run("wait 1.5");
    }

    json run(const std::string& line) {
        json answer = driver_->run(line);
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        for (const auto& e : answer["events"]) {
            const std::string name = e["name"];
            if (e["kind"] == "missing") missing_.push_back(name);
            if (e["kind"] == "effect") effects_.push_back(name);
        }
        return answer;
    }
    /// Saves the screen as NAME-WxH.png in the PLUMVALE_SHOTS folder, if one is named.
    void shot(const std::string& name) {
        const char* shots = std::getenv("PLUMVALE_SHOTS");
        if (!shots) return;
        fs::create_directories(shots);
        const auto size = GetParam();
        run("shot " +
            (fs::path(shots) / (name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
                .string());
    }
    void tap(pv::Vec2 at) {
        run("down " + std::to_string(at.x) + " " + std::to_string(at.y));
        run("up " + std::to_string(at.x) + " " + std::to_string(at.y));
    }

    /// The level buttons on the map by level number, with whether each is bright.
    std::map<int, std::pair<pv::Rect, bool>> levelButtons() {
        std::map<int, std::pair<pv::Rect, bool>> buttons;
        const json screen = run("nodes");
        for (const auto& node : screen["nodes"]) {
            const int tag = node["tag"];
            const auto box = boxOf(node);
            if (node["visible"] && tag >= 1 && tag <= 20 && near(box.size.width, 120, 15))
                buttons[tag] = {box, node["opacity"] == 255};
        }
        return buttons;
    }

    /// The puzzle as a child sees it: the trolleys and their stands (both carry the trolley's
    /// number; a stand is square, a trolley longer than wide), and the cells, where a cell's hit
    /// box and its path piece stand centred together (the hit box drawn first).
    Puzzle puzzleOnScreen() {
        std::map<int, pv::Vec2> trolleys, stands;
        std::vector<std::pair<pv::Vec2, pv::Size>> hidden;
        const json screen = run("nodes");
        for (const auto& node : screen["nodes"]) {
            const int tag = node["tag"];
            const auto box = boxOf(node);
            if (!node["visible"] && tag == kFreeCell) hidden.emplace_back(box.center(), box.size);
            if (!node["visible"] || tag < 1 || tag > 5 || box.size.width < 60) continue;
            (near(box.size.width, box.size.height, 1) ? stands : trolleys)[tag] = box.center();
        }
        Puzzle puzzle;
        for (size_t i = 0; i < hidden.size(); ++i) {
            for (size_t j = i + 1; j < hidden.size(); ++j) {
                if (hidden[i].first.distance(hidden[j].first) > 1) continue;
                auto& c = hidden[i].first;
                bool known = std::any_of(puzzle.centres.begin(), puzzle.centres.end(),
                                         [&](pv::Vec2 k) { return k.distance(c) < 1; });
                if (!known) puzzle.centres.push_back(c);
                if (puzzle.box.width == 0) puzzle.box = hidden[i].second;
            }
        }
        auto cellAt = [&](pv::Vec2 p) {
            int best = 0;
            for (int c = 1; c <= puzzle.cellCount(); ++c)
                if (best == 0 || p.distance(puzzle.centres[static_cast<size_t>(c - 1)]) <
                                     p.distance(puzzle.centres[static_cast<size_t>(best - 1)]))
                    best = c;
            return best;
        };
        for (const auto& [t, at] : trolleys) puzzle.trolleys.push_back({cellAt(at), cellAt(stands[t])});
        return puzzle;
    }

    /// Draws a path: down on the trolley, one move a cell, up on the stand.
    void draw(const Puzzle& puzzle, const std::vector<int>& path, const std::string& shotName) {
        auto at = [&](int c) { return puzzle.centres[static_cast<size_t>(c - 1)]; };
        auto point = [](pv::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
        run("down " + point(at(path.front())));
        for (size_t i = 1; i < path.size(); ++i) {
            run("move " + point(at(path[i])));
            if (i + 1 == path.size()) shot(shotName);
        }
        run("up " + point(at(path.back())));
        run("wait 0.2");
    }

    /// Taps a level's button, parks every trolley of the level as the solver finds them on the
    /// screen, and waits for the drive and the way back to the map.
    void play(int level, pv::Vec2 button) {
        const std::string name = "parking-" + std::to_string(level);
        tap(button);
        ASSERT_EQ(run("wait 2.2")["scene"], "Phase5_TrolyParking");
        shot(name + "-a-title");
        run("wait 3"); // touch comes on 3 s after the puzzle's build
        shot(name + "-b-start");

        Puzzle puzzle = puzzleOnScreen();
        ASSERT_EQ(puzzle.cellCount(), parking::LevelMaxBox[static_cast<size_t>(level)]);
        ASSERT_EQ(puzzle.trolleyCount(), parking::LevelMaxTroly[static_cast<size_t>(level)]);
        auto paths = parking::testing::Solver(puzzle).solve();
        ASSERT_TRUE(paths.has_value());
        size_t longest = 0;
        effects_.clear();
        for (size_t t = 0; t < paths->size(); ++t) {
            draw(puzzle, (*paths)[t], name + "-c-drag" + std::to_string(t + 1));
            longest = std::max(longest, (*paths)[t].size());
        }
        run("wait 1.2");
        shot(name + "-d-drive");
        // The drive, the last sparkle, four seconds, and the fade back to the map.
        run("wait " + std::to_string(0.5 * static_cast<double>(longest) + 0.375 + 4.0 + 0.2));
        ASSERT_EQ(run("wait 1.2")["scene"], "Phase5_LevelSelection");
        // One tune for the drive, a sparkle a parked trolley, one burst for the level.
        auto count = [&](const char* effect) { return std::count(effects_.begin(), effects_.end(), effect); };
        EXPECT_EQ(count("trolly music.mp3"), 1);
        EXPECT_EQ(count("object rich sparkle.mp3"), puzzle.trolleyCount());
        EXPECT_EQ(count("particle 2.mp3"), 1);
    }

    static inline fs::path folder;
    std::unique_ptr<pv::headless::Driver> driver_;
    std::vector<std::string> missing_;
    std::vector<std::string> effects_;
};

TEST_P(ParkingDriveTest, EveryLevelIsParkedByTouchAndStaysUnlocked) {
    start();
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level == 1 || level == 20) shot("parking-map-" + std::to_string(level));
        auto buttons = levelButtons();
        ASSERT_EQ(buttons.size(), 20u);
        for (const auto& [n, button] : buttons) EXPECT_EQ(button.second, n <= level) << "button " << n;
        ASSERT_NO_FATAL_FAILURE(play(level, buttons[level].first.center()));
    }
    EXPECT_TRUE(missing_.empty()) << missing_.front();
    EXPECT_EQ(pv::storage::settings().getInt("Phase5_Level"), 21);

    // After a restart every level is bright, and replaying an old one unlocks nothing more.
    start();
    auto buttons = levelButtons();
    ASSERT_EQ(buttons.size(), 20u);
    for (const auto& [n, button] : buttons) EXPECT_TRUE(button.second) << "button " << n;
    ASSERT_NO_FATAL_FAILURE(play(2, buttons[2].first.center()));
    EXPECT_EQ(pv::storage::settings().getInt("Phase5_Level"), 21);
}

INSTANTIATE_TEST_SUITE_P(Screens, ParkingDriveTest,
                         ::testing::Values(pv::hosts::PixelSize{1024, 768}, pv::hosts::PixelSize{1136, 640}));

} // namespace
