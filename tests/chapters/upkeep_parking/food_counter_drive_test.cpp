// Chapter 3 played by touch: eight hungry customers, each served what their cloud shows by
// dragging it from the counter to the plate. A wrong item is refused and goes home, a served
// item cannot be served twice while it hops away, and after the eighth customer touch stays off
// while the next button pulses.

#include "upkeep_drive.h"

#include <map>
#include <set>

namespace upkeep_test {
namespace {

constexpr pv::Vec2 kPlate{554, 270}; // where the hint's hand points

class FoodCounterDrive : public UpkeepDrive {
protected:
    /// The counter's items by number (those a finger can pick).
    std::map<int, Seen> counterItems() {
        std::map<int, Seen> items;
        for (const Seen& s : nodes())
            if (s.tag >= 1 && s.tag <= 12 && s.onScreen() && s.opacity == 255 && s.centre().y < 450 &&
                s.box.size.width > 40)
                items.emplace(s.tag, s);
        return items;
    }
    /// The items the customer's cloud shows.
    std::set<int> wish() {
        std::set<int> wanted;
        for (const Seen& s : nodes())
            if (s.tag >= 1 && s.tag <= 12 && s.onScreen() && s.centre().y > 500 && s.box.size.width > 30)
                wanted.insert(s.tag);
        return wanted;
    }
    void serve(int item, bool lift = true, const std::function<void(int)>& during = nullptr) {
        auto items = counterItems();
        ASSERT_TRUE(items.count(item)) << "item " << item << " is not on the counter";
        drag(items.at(item).centre(), kPlate, 20, lift, during);
    }
};

TEST_P(FoodCounterDrive, EightCustomersAreServedByTouch) {
    start(3, 21);
    wait(3.5);
    shot("food-counter-start");
    EXPECT_TRUE(has(heard(), "WE NEED TO SERVE SOMETHING TO THE HUNGRY CUSTOMER .mp3"));

    bool refused = false, doubleTried = false;
    for (int customer = 1; customer <= 8; ++customer) {
        std::set<int> wanted = wish();
        ASSERT_GE(wanted.size(), 1u) << "customer " << customer;
        ASSERT_LE(wanted.size(), 3u);
        auto items = counterItems();
        ASSERT_EQ(items.size(), 12u) << "customer " << customer << ": every item is at home";

        if (!refused) {
            // A wrong item carried to the plate is refused and goes home.
            int wrong = 1;
            while (wanted.count(wrong)) ++wrong;
            const pv::Vec2 home = items.at(wrong).centre();
            heard();
            drag(home, kPlate, 20, false);
            up(kPlate);
            wait(1.0);
            EXPECT_TRUE(hasAny(heard(), {"NOT THIS 1 .mp3", "NO .mp3", "NO I DON'T NEED THIS .mp3"}));
            auto after = counterItems();
            ASSERT_TRUE(after.count(wrong));
            EXPECT_LT(after.at(wrong).centre().distance(home), 2.0f);
            EXPECT_EQ(wish(), wanted);
            refused = true;
        }

        for (int item : wanted) {
            const bool last = item == *wanted.rbegin();
            serve(item, true, [&](int step) {
                if (customer == 1 && step == 10 && item == *wanted.begin()) shot("food-counter-drag");
            });
            if (!last && !doubleTried) {
                // The served item hops away: a finger on it at once finds nothing to serve again.
                const auto box = tagged(item);
                if (!box.empty()) drag(box.front().centre(), kPlate, 4);
                doubleTried = true;
                wait(1.0);
                EXPECT_FALSE(wish().empty()) << "the customer still waits for the rest";
            }
        }
        wait(1.5);
        EXPECT_TRUE(wish().empty()) << "customer " << customer << " took the plate";
        wait(customer < 8 ? 7.0 : 3.0);
    }

    EXPECT_TRUE(has(heard(), "particle 2.mp3"));
    shot("food-counter-end");

    // Touch stays off after the eighth customer, also once the pending switch-on is due.
    wait(8.0);
    auto items = counterItems();
    const pv::Vec2 home = items.begin()->second.centre();
    drag(home, kPlate, 10, false);
    EXPECT_LT(counterItems().at(items.begin()->first).centre().distance(home), 1.0f);
    up(kPlate);

    expectNextButtonPulses();
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, FoodCounterDrive, ::testing::ValuesIn(kScreens));

} // namespace
} // namespace upkeep_test
