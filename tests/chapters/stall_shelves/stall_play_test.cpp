// Chapter 1 played by touch from its place on the map, with the wrong moves a child makes on
// the way: a rotten item let go on the floor, a fresh item dropped over another place, fresh
// items carried slowly one right after the other, an item the mother did not ask for. The
// stall's player then finishes the stall, and the checkout's players play the goods through to
// the pulsing next button.

#include "app/globals.h"
#include "tests/play/game_test.h"
#include "tools/play/players/carry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace play_test {
namespace {

using pv::play::Box;
using pv::play::findScenePlay;
using pv::play::Seen;
using pv::play::startsWith;

constexpr const char* kFresh = "Stall1_Fresh_Food";

class StallPlay : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    /// A finger carries `thing` until its centre stands at (x, y), in `steps` moves, and lets go;
    /// while the stall takes no touch, the child tries again.
    static void carry(Play& p, const Seen& thing, float x, float y, int steps = 12) {
        auto held = pv::play::pickUp(p, thing.picture, thing.box);
        for (int tries = 0; !held && tries < 12; ++tries) {
            p.up(thing.box.cx(), thing.box.cy());
            p.wait(0.5);
            held = pv::play::pickUp(p, thing.picture, thing.box);
        }
        ASSERT_TRUE(held) << thing.picture << " follows the finger";
        pv::play::glideTo(p, *held, x, y, steps);
        pv::play::letGo(p, *held);
    }
    /// The fresh items in the shopkeeper's trolley, and for each the gap that its food left on the stall.
    static std::vector<std::pair<Seen, Box>> trolleyAndGaps(Play& p) {
        std::vector<Seen> seen = p.nodes();
        auto trolley = std::find_if(seen.begin(), seen.end(), [](const Seen& s) {
            return s.picture == "Phase_1_Cart_sadow-final.png" && s.touchable();
        });
        std::vector<std::pair<Seen, Box>> found;
        if (trolley == seen.end()) return found;
        for (const Seen& fresh : seen) {
            if (!startsWith(fresh.picture, kFresh) || fresh.opacity != 255 || !fresh.touchable() ||
                !trolley->box.contains(fresh.box.cx(), fresh.box.cy()))
                continue;
            for (const Seen& gap : seen)
                if (gap.picture == fresh.picture && !gap.visible && !trolley->box.contains(gap.box.cx(), gap.box.cy()))
                    found.emplace_back(fresh, gap.box);
        }
        return found;
    }
    static int visibleNamed(Play& p, const std::string& name) {
        auto seen = p.nodes();
        return static_cast<int>(
            std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.picture == name && s.visible; }));
    }
};

TEST_P(StallPlay, WrongMovesGoBackAndTheGoodsReachTheNextButton) {
    Play& p = start(GetParam(), 11);
    findScenePlay("Phase_1")->enter(p);
    p.wait(7.0); // the view has panned to page 1 and the bin has come; touch comes on
    p.shot("stall-opening");

    // Stage 1: a rotten item let go on the floor goes back to its place, aloud.
    auto rotten = p.pictures([](const std::string& n) { return startsWith(n, "Stall1_Bad_food"); });
    ASSERT_EQ(rotten.size(), 5u);
    p.forgetEvents();
    carry(p, rotten[0], 700, 150);
    EXPECT_TRUE(p.heard("FRUIT BACK IN.mp3"));
    auto again = pv::play::nearest(p, rotten[0].picture, rotten[0].box.cx(), rotten[0].box.cy(), 1);
    EXPECT_TRUE(again) << "back on its place";
    for (int guard = 0; guard < 40; ++guard) {
        auto left = p.pictures([](const std::string& n) { return startsWith(n, "Stall1_Bad_food"); });
        auto bad = std::find_if(left.begin(), left.end(), [](const Seen& s) { return s.opacity == 255; });
        if (bad == left.end()) break;
        if (guard == 2) p.shot("stall-bin");
        if (!pv::play::carryToRing(p, *bad, "a rotten item carried to the bin")) p.wait(0.5);
    }

    // Stage 2: dropped over another place, a fresh item goes back into the trolley.
    std::vector<std::pair<Seen, Box>> fresh;
    for (int guard = 0; guard < 40 && fresh.size() < 5; ++guard) {
        p.wait(0.5);
        fresh = trolleyAndGaps(p);
    }
    ASSERT_EQ(fresh.size(), 5u) << "the trolley brings five, each with its gap";
    p.wait(1.0); // the trolley has stopped
    fresh = trolleyAndGaps(p);
    p.shot("stall-trolley");
    auto farthest = std::max_element(fresh.begin(), fresh.end(), [&](const auto& a, const auto& b) {
        return std::hypot(a.second.cx() - fresh[0].second.cx(), a.second.cy() - fresh[0].second.cy()) <
               std::hypot(b.second.cx() - fresh[0].second.cx(), b.second.cy() - fresh[0].second.cy());
    });
    carry(p, fresh[0].first, farthest->second.cx(), farthest->second.cy());
    p.wait(0.6);
    EXPECT_EQ(trolleyAndGaps(p).size(), 5u) << fresh[0].first.picture << " is back in the trolley";
    // Each is picked up right after the one before lands and carried slowly: the sparkle of the
    // drop before, due mid-carry, leaves it in the hand.
    fresh = trolleyAndGaps(p);
    for (const auto& [item, gap] : fresh) {
        carry(p, item, gap.cx(), gap.cy(), 40);
        p.wait(0.1);
    }
    p.wait(0.6);
    for (const auto& [item, gap] : fresh) {
        EXPECT_TRUE(pv::play::nearest(p, item.picture, gap.cx(), gap.cy(), 10)) << item.picture << " in its place";
        EXPECT_EQ(visibleNamed(p, item.picture), 1) << item.picture << " stands in its place only";
    }

    // Stage 3: something the mother did not ask for is refused aloud and goes back.
    std::set<int> listed;
    for (int guard = 0; guard < 60 && listed.size() < 5; ++guard) {
        p.wait(0.5);
        listed.clear();
        for (const Seen& s : p.pictures([](const std::string& n) { return startsWith(n, "Phase_1_Penal_food"); }))
            listed.insert(s.tag);
    }
    ASSERT_EQ(listed.size(), 5u) << "the list shows five kinds";
    p.wait(3.5); // the mother has come in and touch is on
    p.shot("stall-list");
    std::optional<Seen> unlisted;
    for (const Seen& s : p.pictures([](const std::string& n) { return startsWith(n, kFresh); }))
        if (s.opacity == 255 && !listed.count(s.tag) && s.box.cy() > 380 && s.box.cx() > 300 && s.box.cx() < 900)
            unlisted = s;
    ASSERT_TRUE(unlisted);
    p.forgetEvents();
    auto held = pv::play::pickUp(p, unlisted->picture, unlisted->box);
    ASSERT_TRUE(held) << "anything can be picked up";
    auto ring = p.picture("RoundIndication.png");
    ASSERT_TRUE(ring) << "the ring marks the cart";
    pv::play::glideTo(p, *held, ring->box.cx(), ring->box.cy());
    EXPECT_TRUE(p.picture("RoundIndication.png")) << "the cart does not take it";
    pv::play::letGo(p, *held);
    EXPECT_TRUE(p.heard("NO I DON'T NEED THIS .mp3") || p.heard("AW NOT MY STUFF.mp3"));
    EXPECT_TRUE(pv::play::nearest(p, unlisted->picture, unlisted->box.cx(), unlisted->box.cy(), 2)) << "back home";

    // The stall's player picks the list, walking the stall to page 2 where it must.
    findScenePlay("Phase_1")->finish(p);
    EXPECT_TRUE(p.heard("I HAVE PICKED ALL I WANTED.mp3") || p.heard("HEY I GOT EVERYTHING .mp3"));
    std::set<int> bought(Phase_1_Rendum_number.begin() + 1, Phase_1_Rendum_number.begin() + 6);
    EXPECT_EQ(bought, listed) << "the listed kinds go on to the checkout";
    ASSERT_EQ(p.scene(), "Shoping_view");
    for (const char* scene : {"Shoping_view", "Laser_Print_view", "MoneyCollection", "BagPackingView"}) {
        ASSERT_EQ(p.scene(), scene);
        p.shot(std::string("stall-till-") + scene);
        findScenePlay(scene)->finish(p);
    }
    EXPECT_TRUE(pv::play::nextButtonPulses(p));
    p.shot("stall-end");
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, StallPlay, ::testing::Values(kIpad, kWidePhone), screenName);

} // namespace
} // namespace play_test
