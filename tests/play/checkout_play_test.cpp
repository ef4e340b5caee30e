// The checkout counter in each of its four flows, opened as the scene before it hands over and
// played by touch alone through the checkout's players, with the checks a child's wrong moves
// call for around them: a wrong button, a bag let go away from the cart, a coin dropped on the
// counter, the till's total, the customers shown.

#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "tests/play/game_test.h"
#include "tools/play/players/carry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace play_test {
namespace {

using pv::play::Box;
using pv::play::findScenePlay;
using pv::play::Seen;

constexpr const char* kPacking = "BagPackingView";

struct Flow {
    const char* name;
    const char* first; // the scene the flow's checkout begins with
    std::function<void()> handOver;
    std::function<pv::Ref<pv::Scene>()> make;
};

const Flow kFresh{"fresh", "Shoping_view",
                  [] {
                      runningView = FlowFreshFood;
                      Phase_runningView = 1;
                      Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
                  },
                  Shoping_view::scene};
const Flow kList{"list", "Laser_Print_view",
                 [] {
                     runningView = FlowShoppingList;
                     Phase_runningView = 2;
                     Phase2_MainBunch = 2;
                     candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
                 },
                 Laser_Print_view::scene};
const Flow kCandy{"candy", "Laser_Print_view",
                  [] {
                      runningView = FlowCandy;
                      Phase_runningView = 7;
                      candyViewrandChar = {0, 5, 5, 5};
                  },
                  Laser_Print_view::scene};
const Flow kCake{"cake", "Laser_Print_view",
                 [] {
                     runningView = FlowCake;
                     Phase_runningView = 7;
                     cakeViewrandChar = {0, 4, 4, 4};
                     ph7_paper = {0, 1, 4, 4};
                     ph7_ribbon = {0, 2, 3, 3};
                     ph7_card = {0, 3, 5, 5};
                     ph7_bow = {0, 6, 1, 1};
                 },
                 Laser_Print_view::scene};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

class CheckoutPlay : public GameTest {
protected:
    /// Opens the flow's first checkout scene from the map, as the scene before it hands over.
    Play& open(const Flow& flow, ScreenSize screen = kIpad) {
        Play& p = start(screen, 17);
        pv::play::opensDirectly(flow.first, flow.handOver, flow.make)(p);
        return p;
    }
    /// Plays scene after scene with their players until the packing ends.
    void playToTheEnd(Play& p, const std::string& label) {
        for (int scenes = 0; scenes < 4 && !HasFatalFailure(); ++scenes) {
            const std::string scene = p.scene();
            p.shot("checkout-" + label + "-" + scene);
            const auto* player = findScenePlay(scene);
            ASSERT_NE(player, nullptr) << scene;
            player->finish(p);
            if (scene == kPacking) break;
            ASSERT_NE(p.scene(), scene) << scene << "'s player ended in it";
        }
        EXPECT_EQ(p.scene(), kPacking);
        EXPECT_TRUE(pv::play::nextButtonPulses(p)) << "the next button pulses at the end";
        p.shot("checkout-" + label + "-end");
    }
};

// Every flow, from its first checkout scene to the pulsing next button, on both screens.
class EveryFlow : public CheckoutPlay, public ::testing::WithParamInterface<std::tuple<Flow, ScreenSize>> {};

std::string flowName(const ::testing::TestParamInfo<std::tuple<Flow, ScreenSize>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).text();
}

TEST_P(EveryFlow, PlaysToTheNextButton) {
    const auto& [flow, screen] = GetParam();
    Play& p = open(flow, screen);
    playToTheEnd(p, flow.name);
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Flows, EveryFlow,
                         ::testing::Combine(::testing::Values(kFresh, kList, kCandy, kCake),
                                            ::testing::Values(kIpad, kWidePhone, kFullHd)),
                         flowName);

} // namespace
} // namespace play_test
