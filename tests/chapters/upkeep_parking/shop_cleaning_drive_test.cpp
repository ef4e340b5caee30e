// Chapter 4 played by touch: the four tools clean the shop in two rounds (the picker carries
// seven pieces of litter to the bin, the mop, the duster and the vacuum rub their spots away),
// then six boxes from the truck go onto the shelves whose signs show their products. A piece let
// go outside the bin goes back to its place and the bin all the way out; the dust of round 2 is
// thick from the start; a box over another shelf is refused and slides back onto the truck. A
// tool or a box caught again on its way back ends where it should: in the hand, on the truck.

#include "tools/play/players/players.h"
#include "upkeep_play.h"

#include <map>

namespace upkeep_test {
namespace {

constexpr const char* kScene = "Phase4";

class ShopCleaningPlay : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    /// The tool on the board with that number, if it is there to pick.
    std::optional<Seen> tool(int number) {
        auto found = play().picture("Phase4_Tool_item" + std::to_string(number) + ".png");
        if (found && found->opacity == 255) return found;
        return std::nullopt;
    }
    std::vector<Seen> named(const std::string& picture) {
        return play().pictures([&](const std::string& p) { return p == picture; });
    }
    std::vector<Seen> litter() {
        return play().pictures([](const std::string& p) { return numberAfter(p, "Phase4_garbage0") > 0; });
    }
    /// The boxes still waiting on the truck's bed.
    size_t boxesOnTruck() {
        size_t n = 0;
        for (const Seen& s : play().pictures())
            if (numberAfter(s.picture, "Phase4_Box_case") && s.box.cy() < 320) ++n;
        return n;
    }
    /// Where the dust bin's back stands, on the screen or off it.
    float binX() {
        for (const Seen& s : play().nodes())
            if (s.picture == "Phase4_back-part.png") return s.box.cx();
        return -1e9f;
    }
    void slide(float& x, float& y, float toX, float toY, int steps = 12) {
        for (int i = 1; i <= steps; ++i)
            play().move(x + (toX - x) * static_cast<float>(i) / static_cast<float>(steps),
                        y + (toY - y) * static_cast<float>(i) / static_cast<float>(steps));
        x = toX;
        y = toY;
    }
};

TEST_P(ShopCleaningPlay, TheShopIsCleanedAndTheDeliveryShelved) {
    Play& p = start(GetParam(), 7);
    enter(p, kScene);
    p.wait(1.0);
    p.shot("cleaning-start");
    ASSERT_TRUE(tool(1) && tool(2)) << "round 1 brings the picker and the mop";
    EXPECT_FALSE(tool(3) || tool(4));

    // A piece of litter let go on the way goes back to where it lay.
    const float binAway = binX();
    const auto pieces = litter();
    ASSERT_EQ(pieces.size(), 7u);
    float x = tool(1)->box.cx(), y = tool(1)->box.cy();
    p.down(x, y);
    slide(x, y, pieces[0].box.cx(), pieces[0].box.cy() + 200); // the jaws hang 200 below the finger
    p.shot("cleaning-picker");
    slide(x, y, 500, 500);
    p.up(x, y);
    p.wait(1.0);
    EXPECT_EQ(litter().size(), 7u) << "the piece is back on the floor";
    EXPECT_NEAR(binX(), binAway, 1) << "the bin slides all the way back out, though it was still coming in";

    // The mop taken again while it is still on its way back to the board stays in the hand.
    const Box mopOnBoard = tool(2)->box;
    x = mopOnBoard.cx();
    y = mopOnBoard.cy();
    p.down(x, y);
    slide(x, y, 560, 480, 4);
    p.up(x, y);
    p.wait(0.1);
    x = mopOnBoard.cx();
    y = mopOnBoard.cy();
    p.down(x, y);
    p.move(x - 10, y);
    p.wait(0.6);
    EXPECT_TRUE(p.picture("Water_top-part.png")) << "the mop is in the hand";
    p.up(x - 10, y);
    p.wait(1.0);

    // Round 2's dust is thick from the first touch: a few rubs as soon as the duster comes only
    // thin a spot.
    pv::play::playCleaningUntil(p, [&](Play&) { return tool(3).has_value(); });
    ASSERT_TRUE(tool(3)) << "round 2 brings the duster";
    EXPECT_FALSE(tool(1) || tool(2));
    p.wait(1.0);
    p.shot("cleaning-round2");
    const auto fluff = named("phase4_self-dust.png");
    ASSERT_EQ(fluff.size(), 5u);
    x = tool(3)->box.cx();
    y = tool(3)->box.cy();
    p.down(x, y);
    slide(x, y, fluff.front().box.cx() + 30, fluff.front().box.cy() - 180); // the brush hangs below
    for (int i = 0; i < 8; ++i) p.move(x + (i % 2 ? 8.0f : -8.0f), y + ((i / 2) % 2 ? 6.0f : -6.0f));
    p.up(x, y);
    p.wait(1.5);
    const auto stillDusty = named("phase4_self-dust.png");
    EXPECT_EQ(std::count_if(stillDusty.begin(), stillDusty.end(), [](const Seen& d) { return d.opacity > 150; }), 5)
        << "eight rubs only thin a dust spot";

    // A box over another shelf is refused and slides back onto the truck.
    // The voice comes as touch comes back, once the truck stands.
    pv::play::playCleaningUntil(p, [&](Play&) { return p.heard("TIME TO ARRANGE THE COTTONS .mp3"); });
    p.shot("cleaning-truck");
    const size_t waiting = boxesOnTruck();
    ASSERT_GE(waiting, 5u);
    Seen box{};
    for (const Seen& s : p.pictures())
        if (numberAfter(s.picture, "Phase4_Box_case") && s.opacity == 255) box = s;
    ASSERT_FALSE(box.picture.empty()) << "a box waits on top";
    // Its sign shows its product; the shelf farthest from that sign is the wrong one.
    const std::string product =
        "Phase4_Box_product" + std::to_string(numberAfter(box.picture, "Phase4_Box_case")) + ".png";
    auto sign = p.picture(product);
    ASSERT_TRUE(sign) << product << " on a sign";
    const float wrongX = sign->box.cx() < 512 ? 850 : 150;
    p.forgetEvents();
    x = box.box.cx();
    y = box.box.cy();
    p.down(x, y);
    // One quick move under the wrong unit (the box stands above the finger, so a slow one could
    // pass its own places on the way), then up past each of that unit's places.
    slide(x, y, wrongX, 150, 1);
    for (float at : {280.0f, 400.0f, 530.0f}) slide(x, y, wrongX, at, 6);
    p.up(x, y);
    // Caught again on its way back and let go, it still lands in its place on the truck.
    p.wait(0.1);
    auto onItsWay = p.picture(box.picture);
    ASSERT_TRUE(onItsWay);
    x = onItsWay->box.cx();
    y = onItsWay->box.y + 10;
    p.down(x, y);
    slide(x, y, x + 4, y, 2);
    p.up(x, y);
    p.wait(2.0);
    EXPECT_TRUE(heardAny(p, {"NO .mp3", "NOT HERE .mp3", "THAT'S WRONG .mp3"}));
    EXPECT_EQ(boxesOnTruck(), waiting) << "the box is back on the truck";
    auto back = p.picture(box.picture);
    ASSERT_TRUE(back);
    // (It bounces there; on the wide phones it comes back a little right of where it arrived.)
    EXPECT_NEAR(back->box.cx(), box.box.cx(), 15);
    EXPECT_NEAR(back->box.cy(), box.box.cy(), 6);

    finish(p, kScene);
    p.shot("cleaning-end");
    EXPECT_TRUE(pv::play::nextButtonPulses(p));
    EXPECT_TRUE(named("phase4_self-dust.png").empty() && named("Phase4_floor-dust.png").empty() &&
                named("Phase4_water-dust01.png").empty() && litter().empty())
        << "the shop is clean";
    expectHeard(p, {"particle 2.mp3", "put sound.mp3", "EVERYTHING IS ARRANGE NOW.mp3", "luggage van.mp3"});
    expectNothingMissing();
}

// A ring marks one spot: each litter ring is around its own piece, not a knot of all seven. A
// box goes onto its shelf when it is carried to its place's ring; a small move off the truck
// leaves it in the hand. (With seed 7 the middle unit's lower free place stands 243 above box 4
// on the truck's bed.)
TEST_P(ShopCleaningPlay, ARingMarksOneSpotAndTakesTheBoxOnlyThere) {
    Play& p = start(GetParam(), 7);
    enter(p, kScene);
    p.wait(1.0);
    float x = tool(1)->box.cx(), y = tool(1)->box.cy();
    p.down(x, y);
    slide(x, y, x - 20, y, 2);
    const auto litterRings = named("RoundIndication.png");
    const auto pieces = litter();
    ASSERT_EQ(litterRings.size(), 7u) << "the picker's rings pulse on the litter";
    p.shot("cleaning-litter-rings");
    for (const Seen& ring : litterRings)
        EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(),
                                [&](const Seen& piece) { return ring.box.contains(piece.box.cx(), piece.box.cy()); }),
                  1)
            << "the ring at " << ring.box.cx() << ", " << ring.box.cy() << " marks one piece";
    p.up(x, y);
    p.wait(1.0);

    pv::play::playCleaningUntil(p, [&](Play&) { return p.heard("TIME TO ARRANGE THE COTTONS .mp3"); });
    auto boxOnTop = [&]() -> std::optional<Seen> {
        for (const Seen& s : p.pictures())
            if (numberAfter(s.picture, "Phase4_Box_case") && s.tag == 4) return s;
        return std::nullopt;
    };
    const auto box = boxOnTop();
    ASSERT_TRUE(box && box->opacity == 255) << "box 4 waits on top of the truck's bed";
    x = box->box.cx();
    y = box->box.cy();
    p.down(x, y);
    const auto places = named("RoundIndication.png");
    ASSERT_EQ(places.size(), 2u) << "the rings show the two free places of its unit";
    slide(x, y, x + 10, y + 40, 4);
    auto held = boxOnTop();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->opacity, 255) << "a small move off the truck does not shelve the box";
    EXPECT_EQ(named("RoundIndication.png").size(), 2u) << "its places still show";
    p.shot("cleaning-box-rings");

    // Carried to the lower place's ring, it goes onto the shelf there.
    const Seen lower = *std::min_element(places.begin(), places.end(),
                                         [](const Seen& a, const Seen& b) { return a.box.cy() < b.box.cy(); });
    const float dx = held->box.cx() - x, dy = held->box.cy() - y;
    slide(x, y, lower.box.cx() - dx, lower.box.cy() - dy, 12);
    const auto shelved = boxOnTop();
    ASSERT_TRUE(shelved);
    EXPECT_EQ(shelved->opacity, 250) << "carried to its ring, the box is shelved";
    EXPECT_NEAR(shelved->box.cx(), lower.box.cx(), 1);
    EXPECT_NEAR(shelved->box.cy(), lower.box.cy(), 1);
    EXPECT_TRUE(named("RoundIndication.png").empty());
    p.up(x, y);
}

// While the truck stands, its driver sits down in the cab: each box shelved shows whole, also
// on the places of the left unit right behind her head. (Seed 7 gives the left unit the layout
// whose lower place stands behind the cab.)
TEST_P(ShopCleaningPlay, ShelvedBoxesShowWholeBesideTheStandingTruck) {
    Play& p = start(GetParam(), 7);
    enter(p, kScene);
    std::map<std::string, float> leastShown;
    pv::play::playCleaningUntil(p, [&](Play&) {
        for (const Seen& s : p.pictures()) {
            if (!numberAfter(s.picture, "Phase4_Box_case") || s.opacity != 250 || s.box.cy() < 320) continue;
            const auto sight = p.run("sight " + pv::play::xy(s.box.cx(), s.box.cy()) + " " + s.picture)["sight"];
            if (!sight.is_object()) continue;
            const float shown = sight["fraction"].get<float>();
            auto [at, added] = leastShown.emplace(s.picture, shown);
            if (!added) at->second = std::min(at->second, shown);
        }
        return leastShown.size() == 6;
    });
    p.shot("cleaning-shelved");
    ASSERT_EQ(leastShown.size(), 6u) << "six boxes are shelved while the truck stands";
    for (const auto& [box, shown] : leastShown) EXPECT_GE(shown, 0.95f) << box << " on its shelf";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopCleaningPlay, ::testing::ValuesIn(kScreens), play_test::screenName);

} // namespace
} // namespace upkeep_test
