// Chapter 1 played by touch from its place on the map, with the wrong moves a child makes on
// the way: a rotten item let go on the floor, a fresh item dropped over another place, fresh
// items carried slowly one right after the other, an item the mother did not ask for. The
// stall's player then finishes the stall, and the checkout's players play the goods through to
// the pulsing next button.

#include "app/globals.h"
#include "chapters/stall_shelves/stall_rules.h"
#include "platform/base/random.h"
#include "tests/play/game_test.h"
#include "tools/play/players/carry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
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
    /// The fresh items in the shopkeeper's trolley, the top of their heap first, and for each the
    /// gap that its food left on the stall.
    static std::vector<std::pair<Seen, Box>> trolleyAndGaps(Play& p) {
        std::vector<Seen> seen = p.nodes();
        auto trolley = std::find_if(seen.begin(), seen.end(), [](const Seen& s) {
            return s.picture == "Phase_1_Cart_sadow-final.png" && s.touchable();
        });
        std::vector<std::pair<Seen, Box>> found;
        if (trolley == seen.end()) return found;
        for (auto top = seen.rbegin(); top != seen.rend(); ++top) {
            const Seen& fresh = *top;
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
    // The gap farthest to the side of its own, which a drop there is nowhere near.
    auto farthest = std::max_element(fresh.begin(), fresh.end(), [&](const auto& a, const auto& b) {
        return std::abs(a.second.cx() - fresh[0].second.cx()) < std::abs(b.second.cx() - fresh[0].second.cx());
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
        p.wait(1.2); // the fade is over
        p.shot(std::string("stall-till-") + scene);
        findScenePlay(scene)->finish(p);
    }
    EXPECT_TRUE(pv::play::nextButtonPulses(p));
    p.shot("stall-end");
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, StallPlay, ::testing::Values(kIpad, kWidePhone), screenName);

// The shopkeeper's three stage lines, and the praise between them, never talk over each other:
// the line that brings the trolley in ends before the one that asks for the fresh food.
class StallVoices : public GameTest {};

TEST_F(StallVoices, TheShopkeepersLinesEndBeforeTheNextBegins) {
    Play& p = start(kIpad, 5);
    findScenePlay("Phase_1")->enter(p);
    findScenePlay("Phase_1")->finish(p);
    expectVoicesApart({"REMOVE ALL THE ROTTEN ONCE.mp3", "TIME TO PICK SOME FRESH ONCE .mp3",
                       "ARRANGE THE FRESH ONCE .mp3", "GOOD JOB .mp3", "THAT'S RIGHT .mp3", "CORRECT .mp3",
                       "WELL DONE .mp3", "SO NICE .mp3"});
    EXPECT_TRUE(p.heard("ARRANGE THE FRESH ONCE .mp3"));
}

// What the stall asks the child to take stands in sight where she takes it: each rotten item
// with the shopkeeper in front of the stall, each fresh item in the trolley, and on the list
// only kinds of which some item shows at some step of the scroll, past the mother before it.
// No shelf lip cuts a fruit in half, and nothing taken from the top row leaves the screen. The
// kinds the stall may draw are exactly the kinds in sight.
class StallInSight : public StallPlay {
protected:
    void SetUp() override {
        ruleBefore_ = Play::sightRule();
        report_ = ::testing::TempDir() + "stall-sight-" + GetParam().text() + ".jsonl";
        std::filesystem::remove(report_);
        Play::setSightRule({pv::play::SightRule::Report, report_});
    }
    /// The shortfalls that the players' own checks met: what they took, carried or were shown.
    std::string shortfalls() const { return pv::readFile(report_).value_or(""); }
    void TearDown() override {
        Play::setSightRule(ruleBefore_);
        StallPlay::TearDown();
    }
    /// Every kind that the stall's build can give, as rotten or as listed, over many builds.
    static std::pair<std::set<int>, std::set<int>> drawableKinds() {
        pv::random::seed(5);
        std::set<int> rotten, listed;
        for (int build = 0; build < 500; ++build) {
            auto d = stall::StallDraw::draw();
            rotten.insert(d.rotten.begin(), d.rotten.end());
            listed.insert(d.wanted.begin(), d.wanted.end());
        }
        return {rotten, listed};
    }
    /// How much the stall item shows at its home, the stall scrolled `step` times.
    static std::optional<float> itemSight(Play& p, int item, int step) {
        pv::Vec2 home = stall::kHomePoints[static_cast<size_t>(item)];
        return p.sightOf(std::string(kFresh) + std::to_string(item) + ".png",
                         home.x - 256.0f * static_cast<float>(step), home.y, 2);
    }
    /// The share of the stall item at its home that the shelves' front lips hide.
    static float underTheLips(Play& p, int item, int step) {
        pv::Vec2 home = stall::kHomePoints[static_cast<size_t>(item)];
        auto answer = p.run("sight " + pv::play::xy(home.x - 256.0f * static_cast<float>(step), home.y) + " " + kFresh +
                            std::to_string(item) + ".png");
        float share = 0;
        if (answer["sight"].is_object())
            for (const auto& hider : answer["sight"]["hidden_by"])
                if (hider["what"] == "Stall1_up-part.png") share += hider["share"].get<float>();
        return share;
    }

private:
    pv::play::SightRule ruleBefore_;
    std::string report_;
};

TEST_P(StallInSight, EveryKindTheStallMayAskForShowsWhereItIsTaken) {
    const auto [rottenKinds, listedKinds] = drawableKinds();
    Play& p = start(GetParam(), 11);
    findScenePlay("Phase_1")->enter(p);
    p.wait(8.0); // the shopkeeper stands in front of the stall

    // Stage 1: each page-1 kind's place, rotten or fresh, at its best over a few of her poses.
    std::map<int, float> place;
    for (int look = 0; look < 6; ++look, p.wait(0.5))
        for (int kind = 1; kind <= stall::kPageOneKinds; ++kind) {
            const int item = stall::placeOfRottenKind(kind);
            const pv::Vec2 at = stall::kHomePoints[static_cast<size_t>(item)];
            auto shows = p.sightOf("Stall1_Bad_food" + std::to_string(kind) + ".png", at.x, at.y, 2);
            if (!shows) shows = itemSight(p, item, 0);
            place[kind] = std::max(place[kind], shows.value_or(0));
        }
    for (int kind = 1; kind <= stall::kPageOneKinds; ++kind) {
        EXPECT_EQ(rottenKinds.count(kind) == 1, place[kind] >= Play::kLeastInSight)
            << "kind " << kind << ": its place shows " << place[kind] << " with the shopkeeper standing by";
    }
    for (int guard = 0; guard < 40; ++guard) {
        auto left = p.pictures([](const std::string& n) { return startsWith(n, "Stall1_Bad_food"); });
        auto bad = std::find_if(left.begin(), left.end(), [](const Seen& s) { return s.opacity == 255; });
        if (bad == left.end()) break;
        if (!pv::play::carryToRing(p, *bad, "a rotten item carried to the bin")) p.wait(0.5);
    }

    // Stage 2: the item on top of the trolley's heap shows, over the trolley's front board.
    std::vector<std::pair<Seen, Box>> fresh;
    for (int guard = 0; guard < 40 && fresh.size() < 5; ++guard) {
        p.wait(0.5);
        fresh = trolleyAndGaps(p);
    }
    ASSERT_EQ(fresh.size(), 5u);
    p.wait(1.0); // the trolley has stopped
    for (fresh = trolleyAndGaps(p); !fresh.empty(); fresh = trolleyAndGaps(p)) {
        const auto& [item, gap] = fresh.front();
        EXPECT_GE(p.sightOf(item.picture, item.box.cx(), item.box.cy(), 2).value_or(0), Play::kLeastInSight)
            << item.picture << " on top of the heap in the trolley";
        carry(p, item, gap.cx(), gap.cy());
        p.wait(0.7);
    }

    // Stage 3: at each step of the scroll, no shelf lip hides more of an item than its feet; a
    // kind of which some item shows at some step can be taken.
    for (int guard = 0; guard < 60 && !p.picture("cart-play-R.png"); ++guard) p.wait(0.5);
    p.wait(3.5); // the mother has come in and touch is on
    std::map<int, float> kind;
    for (int step = 0; step <= 4; ++step) {
        for (int item = 1; item <= stall::kItems; ++item) {
            const float x = stall::kHomePoints[static_cast<size_t>(item)].x - 256.0f * static_cast<float>(step);
            if (x < 32 || x > 992) continue;
            const float shows = itemSight(p, item, step).value_or(0);
            kind[stall::kindOfItem(item)] = std::max(kind[stall::kindOfItem(item)], shows);
            EXPECT_LE(underTheLips(p, item, step), 0.2f) << "item " << item << " at scroll step " << step;
        }
        if (step < 4) {
            auto arrow = p.picture("cart-play-R.png");
            ASSERT_TRUE(arrow);
            p.tap(arrow->box);
            p.wait(1.3);
        }
    }
    for (int k = 1; k <= stall::kKinds; ++k) {
        EXPECT_EQ(listedKinds.count(k) == 1, kind[k] >= Play::kLeastInSight)
            << "kind " << k << " shows " << kind[k] << " at its best step of the scroll";
    }

    // The list picked, everything taken and carried stayed in sight all the way.
    findScenePlay("Phase_1")->finish(p);
    EXPECT_EQ(p.scene(), "Shoping_view");
    EXPECT_EQ(shortfalls(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, StallInSight, ::testing::Values(kIpad, kWidePhone, kFullHd), screenName);

} // namespace
} // namespace play_test
