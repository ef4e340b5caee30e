// Chapter 1 played by touch from its tile on the map: the rotten food into the bin, the fresh
// food into its places and the mother's list into her cart, with wrong moves on the way; then
// the goods weighed, scanned, paid for and packed, up to the pulsing next button.

#include "tests/chapters/stall_shelves/drive_fixture.h"

#include "chapters/stall_shelves/stall_rules.h"

#include <cmath>
#include <set>

namespace stalltest {
namespace {

int numberIn(const std::string& name, const std::string& stem) {
    return name.rfind(stem, 0) == 0 ? std::stoi(name.substr(stem.size())) : 0;
}

class StallDrive : public ChapterDrive {};

TEST_P(StallDrive, TheStallIsPlayedToItsEndByTouch) {
    start(1, "Phase_1", 11);
    wait(1.5);
    shot("stall-opening");
    wait(6.5);
    ASSERT_EQ(scene(), "Phase_1");

    // Stage 1: five rotten items, each dragged onto the bin's open top.
    auto rotten = pictures([](const std::string& n) { return n.rfind("Stall1_Bad_food", 0) == 0; });
    ASSERT_EQ(rotten.size(), 5u);
    auto bin = first("Phase_1_Dust_been_front-part.png");
    ASSERT_TRUE(bin);
    // The finger goes where the hint points: the top of the bin.
    Point binTop{centre(*bin).x, (*bin)["box"][1].get<float>() + (*bin)["box"][3].get<float>()};

    // A rotten item let go on the floor goes back to its place.
    Point home = centre(rotten[0]);
    drag(home, {700, 150});
    EXPECT_TRUE(heard("FRUIT BACK IN.mp3"));
    auto again = named(rotten[0]["picture"]);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NEAR(centre(again[0]).x, home.x, 1);

    for (size_t i = 0; i < rotten.size(); ++i) {
        if (i == 2) {
            dragAndHold(centre(rotten[i]), {600, 300});
            shot("stall-mid-drag");
            run("up 600 300");
        }
        drag(centre(rotten[i]), binTop);
        wait(1.1);
    }
    EXPECT_TRUE(pictures([](const std::string& n) { return n.rfind("Stall1_Bad_food", 0) == 0; }).size() == 5u);
    wait(8);

    // Stage 2: each fresh item in the trolley fits only the empty place of its own kind.
    auto items = pictures([](const std::string& n) { return n.rfind("Stall1_Fresh_Food", 0) == 0; });
    std::vector<json> inTrolley;
    for (const json& node : items)
        if (centre(node).y < 250) inTrolley.push_back(node);
    ASSERT_EQ(inTrolley.size(), 5u) << "the trolley brings five";
    shot("stall-trolley");
    auto placeOf = [&](const json& fresh) {
        json screen = run("nodes");
        for (const json& node : screen["nodes"])
            if (node.contains("picture") && node["picture"] == fresh["picture"] && node["visible"] == false)
                return centre(node);
        return Point{0, 0};
    };
    // Dropped over another place, it goes back into the trolley.
    Point rightPlace = placeOf(inTrolley[0]), wrongPlace = rightPlace;
    for (const json& other : inTrolley) {
        Point p = placeOf(other);
        if (std::abs(p.x - rightPlace.x) + std::abs(p.y - rightPlace.y) >
            std::abs(wrongPlace.x - rightPlace.x) + std::abs(wrongPlace.y - rightPlace.y))
            wrongPlace = p;
    }
    drag(centre(inTrolley[0]), {wrongPlace.x, wrongPlace.y - 80});
    EXPECT_EQ(named(inTrolley[0]["picture"]).size(), 1u) << "still only in the trolley";
    wait(0.5);
    inTrolley.clear();
    for (const json& node : pictures([](const std::string& n) { return n.rfind("Stall1_Fresh_Food", 0) == 0; }))
        if (centre(node).y < 250) inTrolley.push_back(node);
    // Each is picked up right after the one before lands, and carried slowly: the sparkle of
    // the last drop, due mid-carry, leaves it in the hand.
    for (const json& fresh : inTrolley) {
        Point place = placeOf(fresh);
        ASSERT_GT(place.x, 0);
        drag(centre(fresh), {place.x, place.y - 80}, 40);
        wait(0.1);
    }
    wait(0.6);
    for (const json& fresh : inTrolley)
        EXPECT_EQ(named(fresh["picture"]).size(), 1u) << fresh["picture"] << " stands in its place only";
    wait(10);

    // Stage 3: the list shows five kinds; one item of each goes into the baby cart.
    auto list = pictures([](const std::string& n) { return n.rfind("Phase_1_Penal_food", 0) == 0; });
    ASSERT_EQ(list.size(), 5u);
    shot("stall-list");
    std::set<int> wanted;
    for (const json& node : list) wanted.insert(numberIn(node["picture"], "Phase_1_Penal_food"));

    auto cart = first("Phase1_Baby_Cahrt_front-part.png");
    ASSERT_TRUE(cart);
    // The finger goes to the ring that shows over the cart once something is picked up.
    Point cartTop{440, 253};
    // Of the items that pass, the one nearest the middle of the stall, as a child reaches.
    auto findItem = [&](auto test) -> std::optional<json> {
        std::optional<json> best;
        float bestDistance = 1e9f;
        for (const json& node : pictures([](const std::string& n) { return n.rfind("Stall1_Fresh_Food", 0) == 0; })) {
            Point c = centre(node);
            float distance = std::abs(c.x - 512) + std::abs(c.y - 560);
            if (onScreen(node) && c.y > 380 && test(numberIn(node["picture"], "Stall1_Fresh_Food")) &&
                distance < bestDistance) {
                best = node;
                bestDistance = distance;
            }
        }
        return best;
    };
    // Something not on the list is refused aloud and goes back.
    auto unlisted = findItem([&](int n) { return !wanted.count(stall::kindOfItem(n)); });
    ASSERT_TRUE(unlisted);
    drag(centre(*unlisted), cartTop);
    EXPECT_TRUE(heard("NO I DON'T NEED THIS .mp3") || heard("AW NOT MY STUFF.mp3"));
    wait(5.5);

    int page = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int kind : wanted) {
            auto food = findItem([&](int n) { return stall::kindOfItem(n) == kind; });
            if (!food) continue;
            drag(centre(*food), cartTop);
            wait(1.2);
        }
        if (page == 0) {
            // The rest stands on page 2: four taps on the right arrow walk there.
            for (int step = 0; step < 4; ++step) {
                auto right = first("cart-play-R.png");
                ASSERT_TRUE(right);
                tap(centre(*right));
                wait(1.1);
            }
            page = 1;
        }
    }
    EXPECT_TRUE(heard("I HAVE PICKED ALL I WANTED.mp3") || heard("HEY I GOT EVERYTHING .mp3"));
    std::set<int> bought;
    for (int k = 1; k <= 5; ++k) bought.insert(Phase_1_Rendum_number[static_cast<size_t>(k)]);
    EXPECT_EQ(bought, wanted);
    wait(1);
    shot("stall-end");
    waitForScene("Shoping_view", 6); // the goods go on to the scale

    till_.setLabel("stall-till");
    till_.weighAll();
    till_.scanAll(5, 4.0);
    till_.payAll();
    till_.packAll("Shopping_machine_food-bag", 5);
    till_.expectNextPulsing();
    EXPECT_TRUE(missing().empty()) << testing::PrintToString(missing());
}

INSTANTIATE_TEST_SUITE_P(Screens, StallDrive,
                         ::testing::Values(pv::hosts::PixelSize{1024, 768}, pv::hosts::PixelSize{1136, 640}));

} // namespace
} // namespace stalltest
