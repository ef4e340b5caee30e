// An hour left alone in each scene leaves memory flat: idle loops that come round, timers
// that schedule themselves again and animation queues that the loops keep filling all give
// back what they take (the clock fast-forwarded in the director's longest step); and ten
// tours of every scene keep no more than the first few.
#include "app/navigation.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "chapters/upkeep_parking/parking_puzzle.h"
#include "checkout/BagPackingView.h"
#include "checkout/MoneyCollection.h"
#include "hosts/common/linked_game.h"
#include "hosts/headless/driver.h"
#include "menus/language_selection.h"
#include "platform/scene/director.h"
#include "platform/skeleton/skeleton_node.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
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

void PrintTo(const IdleScene& scene, std::ostream* out) { *out << scene.name; }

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
    // The most memory and the longest queue seen, looked at every five minutes after a drawn
    // frame (some scenes swap between pictures of different sizes as they idle).
    auto idleHour = [&] {
        Census most;
        for (int look = 0; look < 12; ++look) {
            idle(5 * 60);
            driver->run("frames 1");
            Census c = census();
            most.heapBytes = std::max(most.heapBytes, c.heapBytes);
            most.queuedAnimations = std::max(most.queuedAnimations, c.queuedAnimations);
            most.nodes = std::max(most.nodes, c.nodes);
        }
        return most;
    };
    // The first hour makes what a scene makes once (a late voice, a lazily loaded picture).
    Census settled = idleHour();
    Census after = idleHour();

    EXPECT_EQ(after.nodes, settled.nodes);
    EXPECT_LE(after.queuedAnimations, settled.queuedAnimations);
    EXPECT_LT(after.heapBytes, settled.heapBytes + (32u << 10))
        << "grew by " << static_cast<long>(after.heapBytes - settled.heapBytes) << " bytes";
}

const IdleScene kScenes[] = {
    {"Title", [] { return openingScene(); }},
    {"ChapterMap", [] { return chapterMapScene(); }},
    {"LanguagePicker", [] { return LanguageSelection::scene(); }},
    {"ParkingLevels", [] { return chapterScene(5); }},
    {"ParkingPuzzle", [] { return Phase5_TrolyParking::scene(); }},
    {"Stall", [] { return chapterScene(1); }},
    {"ShelfPuzzle", [] { return chapterScene(2); }},
    {"StallShopping", [] { return Phase2_View2_shoppingView::scene(); }},
    {"Weighing", [] { return weighingScene(); }},
    {"Scanner", [] { return scannerScene(); }},
    {"BagPacking", [] { return BagPackingView::scene(); }},
    {"Money", [] { return MoneyCollection::scene(); }},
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
    // The first tours meet every customer and picture that chance brings, and fill the
    // renderer's and the driver's buffers to their widest; after them, ten more keep nothing.
    for (int i = 0; i < 10; ++i) tour();
    Census first = census();
    size_t firstTextures = pv::director().stats().textureBytes;
    for (int i = 10; i < 20; ++i) tour();
    Census tenth = census();
    EXPECT_EQ(pv::director().stats().textureBytes, firstTextures);
    EXPECT_LT(tenth.heapBytes, first.heapBytes + (128u << 10))
        << "grew by " << static_cast<long>(tenth.heapBytes - first.heapBytes) << " bytes";
}

} // namespace
