// The trolley park played by touch: every one of the twenty levels is opened from its bright
// button on the level map and parked by the puzzle's player, on a tablet's screen and on a wide
// phone's. Each win unlocks the next level; a path left short of its stand drives nothing;
// unlocked levels stay unlocked after a restart, and replaying an old level unlocks nothing more.
// And the setting panel's gear, in the top-left corner over the boards, leaves the trolleys that
// stand or drive next to it in sight.

#include "app/navigation.h"
#include "chapters/upkeep_parking/trolley_board/parking_levels.h"
#include "chapters/upkeep_parking/trolley_board/parking_paths.h"
#include "platform/base/image.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"
#include "tools/play/players/players.h"
#include "upkeep_play.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace upkeep_test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kLevels = "Phase5_LevelSelection";
constexpr const char* kPuzzle = "Phase5_TrolyParking";

class ParkingPlay : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pv_parking_play_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
    }
    void TearDown() override {
        game_.reset();
        fs::remove_all(folder_);
    }

    /// The game started on the test's own data folder (kept from one start to the next), and
    /// chapter 5's level map opened from the chapter map.
    Play& start() {
        game_.reset();
        pv::storage::closeSettings(); // as a new process would, read the stored settings again
        play_test::enforceSightIfSwitchedOn();
        pv::play::GameOptions options;
        options.screen = GetParam();
        options.seed = 11;
        options.assets = PLUMVALE_BAKED_ASSETS;
        options.data = folder_.string();
        std::string error;
        game_ = pv::play::DrivenGame::start(options, nullptr, &error);
        if (!game_) throw std::runtime_error("the game does not start: " + error);
        Play& p = game_->play();
        // The engine launches the game once a process: a later start shows the title anew.
        p.wait(0);
        if (p.scene() != "mainscreen") pv::replaceScene(openingScene());
        enter(p, kLevels);
        p.wait(1.0);
        return p;
    }

    /// The level buttons on the map by level, with whether each is bright.
    std::map<int, std::pair<Box, bool>> levelButtons() {
        std::map<int, std::pair<Box, bool>> buttons;
        for (const Seen& s : game_->play().pictures())
            if (int level = numberAfter(s.picture, "Phase5_level_")) buttons[level] = {s.box, s.opacity == 255};
        return buttons;
    }

    /// How often an effect was started since the events were last forgotten.
    long count(const char* effect) {
        const auto& events = game_->play().events();
        return std::count_if(events.begin(), events.end(), [&](const auto& e) {
            return e.value("kind", "") == "effect" && e.value("name", "") == effect;
        });
    }

    /// On the puzzle, touch on: a path drawn from trolley 1 to the cell before its stand
    /// drives nothing. It shows a piece on every cell it passes through, and none behind the
    /// trolley on its start cell or on its head, which no step leaves yet; cut back by a tap on
    /// its head, the cell before becomes the head and shows nothing either.
    void expectShortPathWaits() {
        Play& p = game_->play();
        const auto puzzle = pv::play::trolleyParkOnScreen(p);
        auto paths = parking::testing::Solver(puzzle).solve();
        ASSERT_TRUE(paths);
        const auto& path = paths->front();
        ASSERT_GE(path.size(), 4u);
        auto at = [&](int c) { return puzzle.centres[static_cast<size_t>(c - 1)]; };
        auto expectPieces = [&](size_t head, const char* when) {
            const auto seen = p.nodes();
            auto pieceOn = [&](int c) {
                const float near = 0.1f * puzzle.box.width;
                return std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
                    return s.visible && s.picture.find("_connnect_") != std::string::npos &&
                           std::abs(s.box.cx() - at(c).x) < near && std::abs(s.box.cy() - at(c).y) < near;
                });
            };
            EXPECT_FALSE(pieceOn(path.front())) << when << ": a piece behind the trolley";
            EXPECT_FALSE(pieceOn(path[head])) << when << ": a piece on the head";
            for (size_t i = 1; i < head; ++i) EXPECT_TRUE(pieceOn(path[i])) << when << ": no piece on cell " << path[i];
        };
        p.down(at(path.front()).x, at(path.front()).y);
        for (size_t i = 1; i + 1 < path.size(); ++i) p.move(at(path[i]).x, at(path[i]).y);
        const pv::Vec2 head = at(path[path.size() - 2]);
        p.up(head.x, head.y);
        expectPieces(path.size() - 2, "drawn");
        p.wait(0.2); // touch is off for a moment after each touch ends
        p.tap(head.x, head.y);
        expectPieces(path.size() - 3, "cut");
        p.wait(3.0);
        EXPECT_EQ(p.scene(), kPuzzle);
        EXPECT_EQ(count("trolly music.mp3"), 0);
    }

    /// Opens the level by its button and parks it with the puzzle's player; the map comes back.
    /// The hand shows the first move only while nothing is solved yet.
    void park(int level, const Box& button, bool handHint) {
        Play& p = game_->play();
        const std::string name = "parking-" + std::to_string(level);
        p.forgetEvents();
        p.tap(button);
        ASSERT_TRUE(p.waitForScene(kPuzzle, 2.5)) << "level " << level << "'s button opens the puzzle";
        p.wait(3.0); // touch comes on 3 s after the puzzle's build
        p.shot(name + "-start");
        EXPECT_EQ(p.picture("Indication_Hand.png").has_value(), handHint) << "the hand hint";
        const auto puzzle = pv::play::trolleyParkOnScreen(p);
        EXPECT_EQ(puzzle.cellCount(), parking::LevelMaxBox[static_cast<size_t>(level)]);
        EXPECT_EQ(puzzle.trolleyCount(), parking::LevelMaxTroly[static_cast<size_t>(level)]);
        EXPECT_EQ(count("TIME TO ARRANGE THE CARDS PROPERLY.mp3"), 1) << "the puzzle's opening voice";
        if (level == 2) expectShortPathWaits();
        finish(p, kPuzzle);
        ASSERT_EQ(p.scene(), kLevels);
        // One tune for the drive, a sparkle a parked trolley, one burst for the level.
        EXPECT_EQ(count("trolly music.mp3"), 1);
        EXPECT_EQ(count("object rich sparkle.mp3"), puzzle.trolleyCount());
        EXPECT_EQ(count("particle 2.mp3"), 1);
        EXPECT_GE(count("trolly move.mp3"), 1);
        p.wait(1.2);
    }

    fs::path folder_;
    std::unique_ptr<pv::play::DrivenGame> game_;
};

TEST_P(ParkingPlay, EveryLevelIsParkedAndStaysUnlocked) {
    Play& p = start();
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level == 1 || level == 20) p.shot("parking-map-" + std::to_string(level));
        auto buttons = levelButtons();
        ASSERT_EQ(buttons.size(), 20u);
        for (const auto& [n, button] : buttons) EXPECT_EQ(button.second, n <= level) << "button " << n;
        ASSERT_NO_FATAL_FAILURE(park(level, buttons[level].first, level == 1));
    }
    EXPECT_TRUE(p.missing().empty()) << ::testing::PrintToString(p.missing());
    EXPECT_EQ(pv::storage::settings().getInt("Phase5_Level"), 21);

    // After a restart every level is bright, and replaying an old one unlocks nothing more;
    // level 1 comes back without its hand.
    start();
    auto buttons = levelButtons();
    ASSERT_EQ(buttons.size(), 20u);
    for (const auto& [n, button] : buttons) EXPECT_TRUE(button.second) << "button " << n;
    ASSERT_NO_FATAL_FAILURE(park(1, buttons[1].first, false));
    EXPECT_EQ(pv::storage::settings().getInt("Phase5_Level"), 21);
}

/// A baked picture, decoded.
pv::Image baked(const std::string& name) {
    auto bytes = pv::readFile((fs::path(PLUMVALE_BAKED_ASSETS) / name).string());
    auto image = bytes ? pv::decodePng(*bytes) : std::nullopt;
    if (!image) throw std::runtime_error(name + " is not baked");
    return *image;
}

bool opaque(const pv::Image& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height && image.row(y)[x * 4 + 3] > 128;
}

// On every cell within the gear's reach, in each of its four headings at its level's size, a
// trolley's drawing keeps clear of the gear's (at its place on a 1024 x 768 screen, where the
// gear stands nearest the board). Only the full-size trolleys of levels 3 to 5 and 12, whose
// corner cells come within 80 units of the gear, may lose a sliver of a side.
TEST(ParkingArt, TheGearLeavesTheTrolleysNextToItInSight) {
    const pv::Image gear = baked("Setting_setting.png"), trolley = baked("Ph5_size1_color1_troly.png");
    const pv::Vec2 gearAt{55, 715};
    for (int level = 1; level <= parking::kLevelCount; ++level) {
        const parking::ParkingBoard board(level);
        const float scale = parking::trolleyScale(level);
        for (int c = 1; c <= board.cellCount(); ++c) {
            const pv::Vec2 at = board.cellCentre(c);
            if (at.distance(gearAt) > 120) continue;
            for (float heading : {0.0f, 90.0f, 180.0f, -90.0f}) {
                const float r = pv::degreesToRadians(heading);
                int drawn = 0, hidden = 0;
                for (int py = 0; py < trolley.height; ++py) {
                    for (int px = 0; px < trolley.width; ++px) {
                        if (!opaque(trolley, px, py)) continue;
                        ++drawn;
                        // From the trolley's anchor, y up, turned clockwise, onto the screen.
                        const float lx =
                            (static_cast<float>(px) + 0.5f - parking::kTrolleyAnchor.x * trolley.width) * scale;
                        const float ly =
                            (parking::kTrolleyAnchor.y * trolley.height - static_cast<float>(py) - 0.5f) * scale;
                        const float x = at.x + lx * std::cos(r) + ly * std::sin(r);
                        const float y = at.y - lx * std::sin(r) + ly * std::cos(r);
                        const int gx = static_cast<int>(std::floor(x - gearAt.x + gear.width / 2.0f));
                        const int gy = static_cast<int>(std::floor(gearAt.y + gear.height / 2.0f - y));
                        if (opaque(gear, gx, gy)) ++hidden;
                    }
                }
                const float share = static_cast<float>(hidden) / static_cast<float>(drawn);
                if (scale == 1.0f) {
                    EXPECT_LT(share, 1.0f / 15) << "level " << level << ", cell " << c << ", heading " << heading;
                } else {
                    EXPECT_EQ(hidden, 0) << "level " << level << ", cell " << c << ", heading " << heading << ": "
                                         << hidden << " of " << drawn << " pixels under the gear";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ParkingPlay, ::testing::ValuesIn(kScreens), play_test::screenName);

} // namespace
} // namespace upkeep_test
