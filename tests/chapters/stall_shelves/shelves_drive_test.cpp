// Chapter 2 played by touch from its tile on the map: the seven missing products into their
// gaps, then three customers' lists filled from the shelves by peeking into the list, with
// wrong products on the way; then the goods scanned, paid for and packed, up to the pulsing
// next button.

#include "tests/chapters/stall_shelves/drive_fixture.h"

#include <cstdio>
#include <regex>

namespace stalltest {
namespace {

class ShelvesDrive : public ChapterDrive {
protected:
    void play(uint64_t seed, int bunch);

    /// Bunch and display of a product picture of the shelf wall, or {0, 0}.
    static std::pair<int, int> productOf(const std::string& name, const std::regex& pattern) {
        std::smatch m;
        if (!std::regex_match(name, m, pattern)) return {0, 0};
        return {std::stoi(m[1]), std::stoi(m[2])};
    }
    const std::regex loose_{R"(Ph2_V1_Zig_dis(\d)_item_0(\d+)\.png)"};
    const std::regex gap_{R"(Ph2_V1_MainDis_(\d)_Disableitem_(\d+)\.png)"};
    const std::regex shelf_{R"(Ph2_V1_MainDis_(\d)_item_(\d+)\.png)"};
    const std::regex peek_{R"(Ph2_V1_Bunch_(\d)_HintItem_(\d+)\.png)"};

    /// The display that a tap on a list bubble's peek button shows, or 0.
    int peekAt(const json& button) {
        tap(centre(button));
        for (const json& node : pictures([&](const std::string& n) { return std::regex_match(n, peek_); }))
            if (std::abs(centre(node).x - centre(button).x) < 5) return productOf(node["picture"], peek_).second;
        return 0;
    }
    /// A unit of the display on the shelf that can be taken.
    std::optional<json> unitOf(int display) {
        for (const json& node : pictures([&](const std::string& n) { return std::regex_match(n, shelf_); }))
            if (productOf(node["picture"], shelf_).second == display && node["opacity"] == 255 && centre(node).y > 300)
                return node;
        return std::nullopt;
    }
    /// The finger goes where the hand shows, into the trolley.
    void intoTrolley(const json& unit) { drag(centre(unit), {315, 185}); }
};

// The shelves are restocked and three lists filled by touch, on the shelf set that the seed
// draws.
void ShelvesDrive::play(uint64_t seed, int bunch) {
    start(3, "Phase2_View1_ZigPuzzel", seed);
    wait(4.5);
    std::string set = "bunch" + std::to_string(bunch) + "-";
    shot(set + "puzzle-start");

    auto loose = pictures([&](const std::string& n) { return std::regex_match(n, loose_); });
    ASSERT_EQ(loose.size(), 7u);
    ASSERT_EQ(productOf(loose[0]["picture"], loose_).first, bunch) << "the seed draws that shelf set";
    auto gapFor = [&](int display) -> std::optional<json> {
        for (const json& node : pictures([&](const std::string& n) { return std::regex_match(n, gap_); }))
            if (productOf(node["picture"], gap_).second == display) return node;
        return std::nullopt;
    };
    // Over the gap of another display a product stays in the hand, and flies home when let go.
    int first = productOf(loose[0]["picture"], loose_).second;
    int other = productOf(loose[1]["picture"], loose_).second;
    auto wrongGap = gapFor(other);
    ASSERT_TRUE(wrongGap);
    Point slot = centre(loose[0]);
    drag(slot, {centre(*wrongGap).x, centre(*wrongGap).y - 100});
    wait(0.3);
    EXPECT_TRUE(gapFor(first)) << "its own gap is still empty";
    EXPECT_NEAR(centre(named(loose[0]["picture"]).at(0)).x, slot.x, 1) << "back in its slot";

    for (size_t i = 0; i < loose.size(); ++i) {
        int display = productOf(loose[i]["picture"], loose_).second;
        auto gap = gapFor(display);
        ASSERT_TRUE(gap) << display;
        // The finger goes where the hand shows: the foot of the gap.
        Point target{centre(*gap).x, (*gap)["box"][1].get<float>()};
        if (i == 3) {
            dragAndHold(centre(loose[i]), {target.x, target.y - 120});
            shot(set + "puzzle-mid-drag");
            run("up " + xy({target.x, target.y - 120}));
            wait(0.2);
        }
        drag(centre(loose[i]), target);
        wait(0.3);
        EXPECT_FALSE(gapFor(display)) << "display " << display << " is whole again";
    }
    shot(set + "puzzle-end");
    wait(4);
    ASSERT_EQ(scene(), "Phase2_View2_shoppingView");

    for (int customer = 1; customer <= 3; ++customer) {
        wait(3.5);
        if (customer == 1) shot(set + "shopping-popup");
        wait(4);
        auto buttons = named("Ph2_V1_hint_btn.png");
        ASSERT_EQ(buttons.size(), 3u) << "customer " << customer;
        if (customer == 1) {
            // Two products the customer does not want and one it does: the wrong ones go back.
            int wanted = peekAt(buttons[0]);
            ASSERT_GT(wanted, 0);
            wait(0.6);
            int placed = 0;
            for (int d = 1; d <= 12 && placed < 2; ++d) {
                if (d == wanted) continue;
                // Only products the customer shows no sign of wanting: none the peeks name.
                bool asked = false;
                for (int k = 0; k < 6 && !asked; ++k) {
                    asked = peekAt(named("Ph2_V1_hint_btn.png").at(0)) == d;
                    wait(0.6);
                }
                if (asked) continue;
                auto unit = unitOf(d);
                if (!unit) continue;
                intoTrolley(*unit);
                ++placed;
                wait(0.3);
            }
            auto unit = unitOf(wanted);
            ASSERT_TRUE(unit);
            intoTrolley(*unit);
            wait(2.5);
            EXPECT_EQ(named("Ph2_V1_tick.png").size(), 1u) << "the wanted one is ticked";
            EXPECT_EQ(named("Ph2_V1_hint_btn.png").size(), 2u) << "two bubbles are free again";
            shot(set + "shopping-refused");
        }
        for (int guard = 0; guard < 6 && !named("Ph2_V1_hint_btn.png").empty(); ++guard) {
            auto free = named("Ph2_V1_hint_btn.png");
            int display = peekAt(free[0]);
            ASSERT_GT(display, 0);
            // The last customer's products go in while the peek still shows: a filled bubble
            // keeps its product and shows no button.
            if (customer != 3) wait(0.6);
            auto unit = unitOf(display);
            ASSERT_TRUE(unit) << display;
            if (customer == 2 && guard == 0) {
                dragAndHold(centre(*unit), {330, 200});
                shot(set + "shopping-mid-drag");
                run("up 330 200");
                wait(0.2);
                unit = unitOf(display);
                ASSERT_TRUE(unit);
            }
            intoTrolley(*unit);
            wait(0.5);
        }
        wait(0.6);
        EXPECT_TRUE(named("Ph2_V1_hint_btn.png").empty()) << "customer " << customer << " has all three";
        if (customer == 3) {
            wait(2);
            shot(set + "shopping-end");
        }
        if (customer != 3) wait(6.5);
    }
    waitForScene("Laser_Print_view", 9); // the three customers' goods go on to the till
    EXPECT_GE(characterselected, 1);
    EXPECT_LE(characterselected, 2) << "the last customer is a mother";

    till_.setLabel(set + "till");
    till_.scanAll(6, 5.0);
    till_.payAll();
    till_.packAll("Phase2_Bunch" + std::to_string(bunch) + "_ScanItem_", 6);
    till_.expectNextPulsing();
    EXPECT_TRUE(missing().empty()) << testing::PrintToString(missing());
}

TEST_P(ShelvesDrive, Bunch1) { play(8, 1); }
TEST_P(ShelvesDrive, Bunch2) { play(5, 2); }
TEST_P(ShelvesDrive, Bunch3) { play(1, 3); }

INSTANTIATE_TEST_SUITE_P(Screens, ShelvesDrive,
                         ::testing::Values(pv::hosts::PixelSize{1024, 768}, pv::hosts::PixelSize{1136, 640}));

} // namespace
} // namespace stalltest
