// Chapter 6 played by touch: two rounds of the recycling yard. Each of the truck's seven things
// goes into the bin of its material, the three lights are tapped, and the three new things go
// into the trolley. A thing carried onto a wrong bin's slot, or let go over its front, is
// refused and goes back onto the truck, while one carried across a wrong bin's front on its way
// to its own is not; a sorted thing counts once; a light cannot be tapped while another machine starts, nor twice in a
// round; a round ends only with its third new thing in the trolley, where the three stand in
// the order of their machines and leave with it.

#include "tools/play/players/carry.h"
#include "tools/play/players/players.h"
#include "upkeep_play.h"

#include <map>

namespace upkeep_test {
namespace {

constexpr const char* kScene = "Phase6";

class RecyclingYardPlay : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    std::vector<Seen> thingsOnTruck() {
        std::vector<Seen> found;
        for (const Seen& s : play().pictures())
            if (s.tag >= 1 && s.tag <= 7 && s.box.w > 50 && s.box.w < 80 && s.box.cy() < 330) found.push_back(s);
        return found;
    }
    /// The machines' new things, waiting (255) or in the trolley (254).
    size_t products(int opacity) {
        size_t n = 0;
        for (const Seen& s : play().pictures())
            if (s.tag >= 8 && s.tag <= 10 && s.box.w > 60 && s.opacity == opacity) ++n;
        return n;
    }
    std::vector<Seen> rings() {
        return play().pictures([](const std::string& p) { return p == "RoundIndication.png"; });
    }
    bool refused() { return heardAny(play(), {"A AW .mp3", "NO .mp3", "IT'S WRONG .mp3", "NO OH .mp3"}); }
    /// Carries a thing low along the yard, below the bins, then up to `to`, and lets go there
    /// unless told to hold on.
    void carry(const Box& from, float toX, float toY, bool letGo = true) {
        Play& p = play();
        p.down(from.cx(), from.cy());
        float x = from.cx(), y = from.cy();
        for (auto [tx, ty] : {std::pair{x, 230.0f}, std::pair{toX, 230.0f}, std::pair{toX, toY}}) {
            for (int i = 1; i <= 10; ++i)
                p.move(x + (tx - x) * static_cast<float>(i) / 10.0f, y + (ty - y) * static_cast<float>(i) / 10.0f);
            x = tx;
            y = ty;
        }
        if (letGo) p.up(x, y);
    }
};

TEST_P(RecyclingYardPlay, TwoRoundsAreSortedRecycledAndLoaded) {
    Play& p = start(GetParam(), 13);
    enter(p, kScene);
    p.wait(4.5); // the truck stands and touch comes on
    p.shot("recycling-start");
    ASSERT_EQ(thingsOnTruck().size(), 7u);

    // Paper held over the front of the glass bin (the middle one), below its slot, is no try
    // yet; let go there, it is refused and goes back onto the truck.
    const auto middle = p.picture("Phase6_OrangeBin_part-up.png");
    ASSERT_TRUE(middle) << "the middle bin";
    const auto things = thingsOnTruck();
    const auto paper = std::find_if(things.begin(), things.end(), [](const Seen& s) { return s.tag == 1; });
    ASSERT_NE(paper, things.end());
    p.forgetEvents();
    carry(paper->box, middle->box.cx(), middle->box.y + 50, false);
    EXPECT_FALSE(refused()) << "paper held over the glass bin's front";
    p.up(middle->box.cx(), middle->box.y + 50);
    p.wait(0.3);
    EXPECT_TRUE(refused()) << "paper let go over the glass bin";
    EXPECT_EQ(thingsOnTruck().size(), 7u);
    // Carried up onto the glass bin's slot, it is refused at once.
    p.wait(2.0);
    p.forgetEvents();
    carry(paper->box, middle->box.cx(), middle->box.cy() - 20, false);
    EXPECT_TRUE(refused()) << "paper on the glass bin's slot";
    p.up(middle->box.cx(), middle->box.cy() - 20);
    p.wait(0.5);
    EXPECT_EQ(thingsOnTruck().size(), 7u);
    p.wait(2.0);
    p.down(paper->box.cx(), paper->box.cy());
    for (int i = 1; i <= 8; ++i)
        p.move(paper->box.cx() - 40.0f * static_cast<float>(i), paper->box.cy() + 15.0f * static_cast<float>(i));
    p.shot("recycling-carry");
    p.up(paper->box.cx() - 320, paper->box.cy() + 120);
    p.wait(0.5);

    // Along the hand's way to the paper bin, the paper crosses the glass bin's front above its
    // slot: nothing is refused, and it goes into its own bin.
    const auto left = p.picture("Phase6_RedBin_part-up.png");
    ASSERT_TRUE(left) << "the left bin";
    p.wait(2.0);
    p.forgetEvents();
    auto held = pv::play::pickUp(p, paper->picture, paper->box);
    ASSERT_TRUE(held) << "the paper follows the finger";
    // The hand's way: from the paper's place on the truck to just over the paper bin.
    const float fromX = paper->box.cx(), fromY = paper->box.cy();
    const float toX = left->box.cx() + 11, toY = left->box.cy() + 166;
    const float acrossY = fromY + (toY - fromY) * (middle->box.cx() - fromX) / (toX - fromX);
    pv::play::glideTo(p, *held, middle->box.cx(), acrossY, 20);
    p.shot("recycling-across");
    const auto across = p.tagged(1);
    ASSERT_FALSE(across.empty());
    const auto front = drawnBox(*middle);
    ASSERT_TRUE(front);
    EXPECT_TRUE(across.front().box.y < front->y + front->h && across.front().box.y + across.front().box.h > front->y)
        << "the paper is over the glass bin's front";
    pv::play::glideTo(p, *held, toX, toY, 20);
    pv::play::letGo(p, *held);
    EXPECT_FALSE(refused()) << "paper carried across the glass bin's front";
    ASSERT_EQ(thingsOnTruck().size(), 6u) << "the paper is in the left bin";

    // A thing sorted and caught again as it drops into its bin counts no second time: with six
    // of seven in, the truck stays and the lights stay shut.
    for (const Seen& s : p.nodes())
        if (s.tag == 1 && s.visible && s.box.w > 30 && s.box.w < 80) {
            carry(s.box, left->box.cx(), left->box.cy() - 20);
            break;
        }
    pv::play::playRecyclingUntil(p, [&](Play&) { return thingsOnTruck().size() == 1; });
    p.wait(6.0);
    EXPECT_EQ(thingsOnTruck().size(), 1u);
    EXPECT_TRUE(rings().empty()) << "no light opens before the seventh thing is in";

    // The lights: one machine at a time, each once a round.
    pv::play::playRecyclingUntil(p, [&](Play&) { return rings().size() == 3; });
    p.wait(0.7);
    auto lights = rings();
    ASSERT_EQ(lights.size(), 3u);
    std::sort(lights.begin(), lights.end(), [](const Seen& a, const Seen& b) { return a.box.cx() < b.box.cx(); });
    p.shot("recycling-lights");
    p.tap(lights[2].box);
    p.tap(lights[0].box); // too soon: the right machine is starting
    p.wait(3.6);
    EXPECT_LE(products(255), 1u);
    EXPECT_EQ(rings().size(), 2u) << "the left light was not used";
    p.forgetEvents();
    p.tap(lights[2].box); // already used this round
    p.wait(0.1);
    EXPECT_FALSE(p.heard("machine.mp3"));

    // Two of three loaded: the round is not over and no new truck comes.
    pv::play::playRecyclingUntil(p, [&](Play&) { return products(254) == 2; });
    p.shot("recycling-loading");
    p.wait(9.0);
    EXPECT_TRUE(thingsOnTruck().empty());
    EXPECT_EQ(products(255), 1u);

    // In the trolley the right machine's thing stands leftmost and the left machine's rightmost,
    // and they ride out with it.
    auto trolleyX = [&] { return p.picture("Phase6_trollyfront-part.png")->box.cx(); };
    pv::play::playRecyclingUntil(p, [&](Play&) { return products(254) == 3; });
    p.shot("recycling-loaded");
    std::map<int, float> inTrolley;
    for (const Seen& s : p.pictures())
        if (s.tag >= 8 && s.tag <= 10 && s.opacity == 254) inTrolley[s.tag] = s.box.cx();
    ASSERT_EQ(inTrolley.size(), 3u);
    EXPECT_LT(inTrolley[8], inTrolley[9]);
    EXPECT_LT(inTrolley[9], inTrolley[10]);
    const float parked = trolleyX();
    for (int frame = 0; frame < 40 && trolleyX() < parked + 40; ++frame) p.wait(0.05);
    ASSERT_GT(trolleyX(), parked + 40) << "the trolley leaves";
    const float moved = trolleyX() - parked;
    for (const Seen& s : p.pictures())
        if (inTrolley.contains(s.tag)) {
            EXPECT_NEAR(s.box.cx() - inTrolley[s.tag], moved, 2) << s.tag;
        }

    finish(p, kScene);
    p.shot("recycling-end");
    EXPECT_TRUE(pv::play::nextButtonPulses(p));
    EXPECT_TRUE(p.heard("particle 2.mp3"));
    expectHeard(p, {"TIME TO COLLECT THE RECYCLE THING .mp3", "luggage van.mp3", "Tap button.mp3", "put sound.mp3",
                    "machine.mp3", "door close.mp3", "Trolly New.mp3"});
    EXPECT_TRUE(heardAny(p, {"VERY GOOD .mp3", "THAT'S RIGHT .mp3", "AWESOME .mp3", "GOOD .mp3", "GREAT JOB .mp3",
                             "LOVELY .mp3", "KEEP IT UP .mp3"}));
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, RecyclingYardPlay, ::testing::ValuesIn(kScreens), play_test::screenName);

} // namespace
} // namespace upkeep_test
