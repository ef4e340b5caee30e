// An hour left alone in each scene leaves memory flat: idle loops that come round, timers
// that schedule themselves again and animation queues that the loops keep filling all give
// back what they take (the clock fast-forwarded in the director's longest step); and ten
// tours of every scene keep no more than one.
#include "app/navigation.h"
#include "chapters/upkeep_parking/parking_puzzle.h"
#include "hosts/common/linked_game.h"
#include "hosts/headless/driver.h"
#include "menus/language_selection.h"
#include "platform/scene/director.h"
#include "platform/skeleton/skeleton_node.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct Census {
    size_t heapBytes = 0;
    int nodes = 0;
    int queuedAnimations = 0;
};

void count(const pv::Node& node, Census& census) {
    ++census.nodes;
    if (auto* body = dynamic_cast<const pv::SkeletonNode*>(&node))
        if (auto* state = const_cast<pv::SkeletonNode*>(body)->animationState())
            for (int track = 0; track < 4; ++track) census.queuedAnimations += state->queued(track);
    for (const auto& child : node.children()) count(*child, census);
}

Census census() {
    Census c;
    if (pv::Scene* scene = pv::director().runningScene()) count(*scene, c);
    c.heapBytes = mallinfo2().uordblks;
    return c;
}

void idle(double seconds) {
    for (double t = 0; t < seconds; t += pv::Director::kMaxStep) pv::director().step(pv::Director::kMaxStep);
}

// The game under the headless driver, its writable folder removed afterwards.
class Game {
public:
    Game() {
        data_ = fs::temp_directory_path() / ("plumvale-idle-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        pv::headless::DriverOptions options;
        options.size = {1024, 768};
        options.seed = 5;
        options.assets = PLUMVALE_ASSETS;
        options.data = data_.string();
        driver = pv::headless::Driver::start(options, pv::hosts::linkedGame(), &error);
        if (driver) driver->run("wait 1");
    }
    ~Game() {
        driver.reset();
        fs::remove_all(data_);
    }
    std::unique_ptr<pv::headless::Driver> driver;
    std::string error;

private:
    fs::path data_;
};

struct IdleScene {
    const char* name;
    std::function<pv::Ref<pv::Scene>()> make;
};

class IdleHour : public ::testing::TestWithParam<IdleScene> {};

TEST_P(IdleHour, LeavesMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside";
#endif
    Game game;
    ASSERT_NE(game.driver, nullptr) << game.error;
    auto& driver = game.driver;

    pv::director().run(GetParam().make());
    driver->run("frames 2"); // drawn, so that labels and pictures are made
    // Every idle loop has come round a few times, and buffers have reached their size.
    idle(5 * 60);
    driver->run("frames 2");
    Census settled = census();
    idle(60 * 60);
    driver->run("frames 2");
    Census after = census();

    EXPECT_EQ(after.nodes, settled.nodes);
    EXPECT_LE(after.queuedAnimations, settled.queuedAnimations);
    EXPECT_LT(after.heapBytes, settled.heapBytes + (64u << 10))
        << "grew by " << static_cast<long>(after.heapBytes - settled.heapBytes) << " bytes";
}

const IdleScene kScenes[] = {
    {"Title", [] { return openingScene(); }},
    {"ChapterMap", [] { return chapterMapScene(); }},
    {"LanguagePicker", [] { return LanguageSelection::scene(); }},
    {"ParkingLevels", [] { return chapterScene(5); }},
    {"ParkingPuzzle", [] { return Phase5_TrolyParking::scene(); }},
};
INSTANTIATE_TEST_SUITE_P(Scenes, IdleHour, ::testing::ValuesIn(kScenes),
                         [](const auto& scene) { return std::string(scene.param.name); });

// Going round every scene again and again keeps neither pictures nor anything else.
TEST(Tours, TenToursOfEveryScene) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside";
#endif
    Game game;
    ASSERT_NE(game.driver, nullptr) << game.error;
    auto tour = [&] {
        for (const IdleScene& scene : kScenes) {
            pv::director().run(scene.make());
            game.driver->run("frames 3");
        }
    };
    tour();
    Census first = census();
    size_t firstTextures = pv::director().stats().textureBytes;
    for (int i = 1; i < 10; ++i) tour();
    Census tenth = census();
    EXPECT_EQ(pv::director().stats().textureBytes, firstTextures);
    EXPECT_EQ(tenth.nodes, first.nodes);
    EXPECT_LT(tenth.heapBytes, first.heapBytes + (256u << 10))
        << "grew by " << static_cast<long>(tenth.heapBytes - first.heapBytes) << " bytes";
}

} // namespace
