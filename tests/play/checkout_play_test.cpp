// Each checkout flow, started from its hand-over globals at its first checkout scene, played by
// touch alone: things are found on the screen through the driver's list of nodes, by picture
// name, and dragged where the hand or the ring shows.

#include "app/game_application.h"
#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "hosts/headless/driver.h"
#include "platform/scene/director.h"
#include "tests/play/checkout_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

using play::Box;

class CheckoutPlay : public ::testing::Test, public play::CheckoutSteps {
protected:
    CheckoutPlay() : CheckoutSteps([](const std::string& line) { return driver->run(line); }) {}

    // One driver for the process: the engine it drives is the process's own. The game starts
    // as a host starts it; each flow then opens its first checkout scene.
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("plumvale-checkout-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        pv::headless::DriverOptions options;
        options.size = {1024, 768};
        if (const char* size = std::getenv("PLUMVALE_SIZE")) {
            int w = 0, h = 0;
            if (std::sscanf(size, "%dx%d", &w, &h) == 2) options.size = {w, h};
        }
        options.seed = 17;
        options.assets = PLUMVALE_ASSETS;
        options.data = (folder / "data").string();
        pv::hosts::Game game;
        game.makeApplication = [] { return makeGameApplication(); };
        std::string error;
        driver = pv::headless::Driver::start(options, game, &error).release();
        ASSERT_NE(driver, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete driver;
        driver = nullptr;
        fs::remove_all(folder);
    }

    /// Sets the hand-over globals and opens the flow's first checkout scene, as the chapter
    /// before it would.
    void start(const std::function<pv::Ref<pv::Scene>()>& first) {
        ASSERT_NE(driver, nullptr);
        run("wait 0");
        pv::director().replace(first(), pv::roundFade(1.0));
        run("wait 0");
        missing_.clear();
    }

    static inline pv::headless::Driver* driver = nullptr;
    static inline fs::path folder;
};

TEST_F(CheckoutPlay, FreshFoodFromTheScaleToTheNextButton) {
    label_ = "fresh";
    start([] {
        runningView = FlowFreshFood;
        Phase_runningView = 1;
        Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
        cakeViewrandChar = {};
        return Shoping_view::scene();
    });
    weighAll();
    scanAll(5, 4.0);
    payAll();
    packAll("Shopping_machine_food-bag", 5);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, ShoppingListFromTheScannerToTheNextButton) {
    label_ = "list";
    start([] {
        runningView = FlowShoppingList;
        Phase_runningView = 2;
        Phase2_MainBunch = 2;
        candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
        return Laser_Print_view::scene();
    });
    scanAll(6, 5.0);
    payAll();
    packAll("Phase2_Bunch2_ScanItem_", 6);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, CandyFromTheScannerToTheNextButton) {
    label_ = "candy";
    start([] {
        runningView = FlowCandy;
        Phase_runningView = 7;
        candyViewrandChar = {0, 5, 5, 5};
        return Laser_Print_view::scene();
    });
    scanAll(3, 5.0);
    payAll();
    packAll("bagPackingView_pocket_candy", 3);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, CakeFromTheScannerToTheNextButton) {
    label_ = "cake";
    start([] {
        runningView = FlowCake;
        Phase_runningView = 7;
        cakeViewrandChar = {0, 4, 4, 4};
        ph7_paper = {0, 1, 4, 4};
        ph7_ribbon = {0, 2, 3, 3};
        ph7_card = {0, 3, 5, 5};
        ph7_bow = {0, 6, 1, 1};
        return Laser_Print_view::scene();
    });
    scanAll(3, 5.0);
    payAll();
    packAll("ph7_view2_paper0", 3);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, AnUnknownFlowOrCustomerShowsNobodyAndGoesOn) {
    label_ = "unknown";
    for (int flow : {5, 0, 73}) {
        start([flow] {
            runningView = flow;
            return Laser_Print_view::scene();
        });
        wait(6);
        EXPECT_EQ(scene_, "Laser_Print_view");
        for (const auto& n : nodes()) EXPECT_NE(n["kind"], "skeleton") << "nobody at the till in flow " << flow;
        start([] { return BagPackingView::scene(); });
        wait(5);
        const json& packing = nodes();
        auto bodies =
            std::count_if(packing.begin(), packing.end(), [](const json& n) { return n["kind"] == "skeleton"; });
        EXPECT_EQ(bodies, 1) << "only the baby, in the trolley, in flow " << flow;
    }
    // A candy customer code that names nobody: the candies still come and can be scanned.
    start([] {
        runningView = FlowCandy;
        candyViewrandChar = {0, 9, 9, 9};
        return Laser_Print_view::scene();
    });
    scanAll(3, 5.0);
}

} // namespace
