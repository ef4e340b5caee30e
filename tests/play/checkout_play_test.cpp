// Each checkout flow, started from its hand-over globals at its first checkout scene, played by
// touch alone: things are found on the screen through the driver's list of nodes, by picture
// name, and dragged where the hand or the ring shows.

#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "platform/scene/director.h"
#include "tests/play/play_fixture.h"

#include <functional>

namespace {
using nlohmann::json;
using play::Box;

class CheckoutPlay : public play::PlayFixture {
protected:
    /// Sets the hand-over globals and opens the flow's first checkout scene, as the chapter
    /// before it would.
    void start(const std::function<pv::Ref<pv::Scene>()>& firstScene) {
        ASSERT_NE(driver, nullptr);
        run("wait 0");
        pv::director().replace(firstScene(), pv::roundFade(1.0));
        run("wait 0");
        missing_.clear();
    }

    /// The total: the till's five labels come first, then the tags' whole part, "." and
    /// cents, three to a bag; the total is their true sum, cents included.
    void afterScanning() override {
        auto shown = texts();
        if (label_ != "fresh" || shown.size() < 5 + 15) return;
        int sum = 0;
        for (size_t t = 5; t + 2 < shown.size(); t += 3) {
            EXPECT_EQ(shown[t + 1], ".");
            EXPECT_EQ(shown[t + 2].size(), 2u) << "cents in two digits: " << shown[t + 2];
            sum += std::stoi(shown[t]) * 100 + std::stoi(shown[t + 2]);
        }
        int total = std::stoi(shown[0] + shown[1]) * 100 + std::stoi(shown[3] + shown[4]);
        EXPECT_EQ(total, sum) << "the till shows the true sum";
    }

    void beforePaying(float dx) override {
        if (label_ == "list") expectHintAtPieceOneAfterAMiss(dx);
    }

    /// A piece dropped on the counter sends the hand from piece 1 to piece 1's own compartment.
    void expectHintAtPieceOneAfterAMiss(float dx) {
        // Piece 1 lies at its home; its kind is the one whose picture stands there.
        int kind = 0;
        Box one;
        for (int k = 1; k <= 8 && kind == 0; ++k)
            for (const Box& b : find(coinPicture(k)))
                if (std::abs(b.cx() - (298 + dx)) < 2 && std::abs(b.cy() - 625) < 2) {
                    kind = k;
                    one = b;
                }
        ASSERT_NE(kind, 0) << "piece 1 at its home";
        // Another piece, dropped where no compartment is.
        carry(one, 900 + dx, 560);
        float nearest = 1e9f;
        for (int frame = 0; frame < 100; ++frame) {
            run("wait 0.0167");
            if (auto hand = first("Indication_Hand.png")) {
                // The hand's picture stands 50 units right of the point it shows.
                float ddx = hand->cx() - 50 - (kCompartments[kind][0] + dx), ddy = hand->cy() - kCompartments[kind][1];
                nearest = std::min(nearest, std::sqrt(ddx * ddx + ddy * ddy));
            }
        }
        EXPECT_LT(nearest, 8.0f) << "the hand reaches piece 1's compartment";
        wait(0.5);
    }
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
    std::vector<std::string> bags;
    for (int kind : {1, 5, 9, 12, 16}) bags.push_back("Shopping_machine_food-bag" + std::to_string(kind) + ".png");
    const int kinds[] = {1, 5, 9, 12, 16};
    wait(3.3 + 2.8);
    shot("scale");
    for (int b = 0; b < 5; ++b) {
        if (b == 0) {
            // A button of another food does nothing.
            auto decoy = first("Shopping_machine_product" + std::to_string(Phase_1_Rendum_number[2]) + ".png");
            ASSERT_TRUE(decoy);
            effects_.clear();
            tap(decoy->cx(), decoy->cy());
            wait(0.5);
            EXPECT_TRUE(std::find(effects_.begin(), effects_.end(), "Tap button.mp3") == effects_.end());
        }
        // The button that shows the bag's food.
        auto button = first("Shopping_machine_product" + std::to_string(kinds[b]) + ".png");
        ASSERT_TRUE(button);
        tap(button->cx(), button->cy());
        wait(2.6);
        auto bag = first(bags[static_cast<size_t>(b)]);
        ASSERT_TRUE(bag) << bags[static_cast<size_t>(b)];
        if (b == 0) {
            shot("tagged");
            // Let go away from the cart: the bag goes back onto the scale and can be carried again.
            drag(bag->cx(), bag->cy(), 500, 600);
            release(500, 600);
            wait(1.5);
            auto back = first(bags[0]);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->cx(), bag->cx(), 20);
            EXPECT_NEAR(back->cy(), bag->cy(), 20);
            bag = back;
        }
        run("down " + std::to_string(bag->cx()) + " " + std::to_string(bag->cy()));
        auto ring = first("RoundIndication.png");
        ASSERT_TRUE(ring) << "the ring marks the cart";
        // The bag rides 70 above the finger: it is carried onto the ring.
        drag(bag->cx(), bag->cy(), ring->cx(), ring->cy() - 70, 12, true);
        release(ring->cx(), ring->cy() - 70);
        wait(b == 4 ? 4.0 : 4.4);
    }
    EXPECT_EQ(scene_, "Laser_Print_view");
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
