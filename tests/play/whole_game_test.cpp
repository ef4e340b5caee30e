// The whole game as a child plays it, by touch alone: from launch through all eight chapters
// (the treat chapter by both its paths), each chapter from its place on the map to the pulsing
// next button, nothing reported missing. And every chapter on the other screens a host may
// have: a wide phone and a full-HD tablet.

#include "tests/play/game_test.h"

#include <algorithm>

namespace play_test {
namespace {

using pv::play::playChapter;
using pv::play::scenePlays;

// Until every scene has its own player, a chapter that meets a stand-in is skipped, not failed.
bool allScenesPlayed() {
    const auto& plays = scenePlays();
    return std::none_of(plays.begin(), plays.end(), [](const auto& p) { return p.standIn; });
}

struct ChapterRun {
    int chapter;
    const char* treat; // chapter 7's path: "cake" or "candy"
};

void PrintTo(const ChapterRun& run, std::ostream* out) { *out << "chapter " << run.chapter << " " << run.treat; }

class WholeGame : public GameTest {};

TEST_F(WholeGame, LaunchThroughEveryChapter) {
    if (!allScenesPlayed()) GTEST_SKIP() << "some scenes have only stand-in players";
    Play& p = start(kIpad);
    const ChapterRun runs[] = {{1, ""}, {2, ""},     {3, ""},      {4, ""}, {5, ""},
                               {6, ""}, {7, "cake"}, {7, "candy"}, {8, ""}};
    for (const ChapterRun& run : runs) {
        SCOPED_TRACE("chapter " + std::to_string(run.chapter) + " " + run.treat);
        p.setChoice("treat", run.treat);
        playChapter(p, run.chapter);
        p.shot("whole-game-chapter" + std::to_string(run.chapter) + run.treat);
    }
    expectNothingMissing();
}

std::string runName(const ::testing::TestParamInfo<std::tuple<ScreenSize, ChapterRun>>& info) {
    const ScreenSize screen = std::get<0>(info.param);
    const ChapterRun run = std::get<1>(info.param);
    return "chapter" + std::to_string(run.chapter) + run.treat + "_" + screen.text();
}

// A child plays a chapter again in the same game: nothing the first time left behind may keep
// the second from its end.
TEST_F(WholeGame, EveryChapterPlaysAgainInTheSameGame) {
    if (!allScenesPlayed()) GTEST_SKIP() << "some scenes have only stand-in players";
    Play& p = start(kIpad, 3);
    const ChapterRun runs[] = {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, "candy"}, {8, ""}};
    for (const ChapterRun& run : runs)
        for (int time = 1; time <= 2; ++time) {
            SCOPED_TRACE("chapter " + std::to_string(run.chapter) + " " + run.treat + ", time " + std::to_string(time));
            p.setChoice("treat", run.treat);
            playChapter(p, run.chapter);
        }
    expectNothingMissing();
}

class EveryScreen : public GameTest, public ::testing::WithParamInterface<std::tuple<ScreenSize, ChapterRun>> {};

TEST_P(EveryScreen, ChapterCanBeFinished) {
    const auto& [screen, run] = GetParam();
    Play& p = start(screen, 7);
    p.setChoice("treat", run.treat);
    try {
        playChapter(p, run.chapter);
    } catch (const pv::play::PlayFailure& failure) {
        if (std::string(failure.what()).find("stand-in") != std::string::npos) GTEST_SKIP() << failure.what();
        throw;
    }
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Chapters, EveryScreen,
                         ::testing::Combine(::testing::Values(kWidePhone, kFullHd),
                                            ::testing::Values(ChapterRun{1, ""}, ChapterRun{2, ""}, ChapterRun{3, ""},
                                                              ChapterRun{4, ""}, ChapterRun{5, ""}, ChapterRun{6, ""},
                                                              ChapterRun{7, "cake"}, ChapterRun{7, "candy"},
                                                              ChapterRun{8, ""})),
                         runName);

} // namespace
} // namespace play_test
