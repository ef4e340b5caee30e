// Chapter 6 played by touch: two rounds of the recycling yard. Each of the truck's seven things
// goes into the bin of its material (papers 1 and 2 into the left bin, glass 3 and 4 into the
// middle one, plastics 5 to 7 into the right one, as the bins' signs show); the three lights are
// tapped; the three new things go into the trolley. A thing over the wrong bin is refused and
// goes back onto the truck; a light cannot be tapped while another machine starts.

#include "upkeep_drive.h"

namespace upkeep_test {
namespace {

class RecyclingYardDrive : public UpkeepDrive {
protected:
    /// The bins from left to right (their fronts).
    std::vector<Seen> bins() {
        std::vector<Seen> found;
        for (const Seen& s : nodes())
            if (s.onScreen() && std::abs(s.box.size.width - 284) < 2 && std::abs(s.box.size.height - 314) < 2 &&
                s.box.minY() > 250 && std::none_of(found.begin(), found.end(), [&](const Seen& f) {
                    return f.centre().distance(s.centre()) < 10;
                }))
                found.push_back(s); // a bin's front, back and door are drawn over each other
        std::sort(found.begin(), found.end(), [](const Seen& a, const Seen& b) { return a.box.minX() < b.box.minX(); });
        return found;
    }
    std::vector<Seen> thingsOnTruck() {
        std::vector<Seen> found;
        for (const Seen& s : nodes())
            if (s.onScreen() && s.tag >= 1 && s.tag <= 7 && s.box.size.width > 50 && s.box.size.width < 80 &&
                s.centre().y < 330)
                found.push_back(s);
        return found;
    }
    std::vector<Seen> products() {
        std::vector<Seen> found;
        for (const Seen& s : nodes())
            if (s.onScreen() && s.tag >= 8 && s.tag <= 10 && s.opacity == 255 && s.box.size.width > 60)
                found.push_back(s);
        return found;
    }
    /// Carries a thing low along the yard, below the bins, then up into the bin.
    void carry(pv::Vec2 from, pv::Vec2 binCentre) {
        down(from);
        const pv::Vec2 low{from.x, 230}, under{binCentre.x, 230}, in{binCentre.x, binCentre.y - 20};
        for (auto [a, b] : {std::pair{from, low}, std::pair{low, under}, std::pair{under, in}})
            for (int i = 1; i <= 10; ++i) move(a + (b - a) * (static_cast<float>(i) / 10.0f));
        up(in);
    }
    static int binOfThing(int tag) { return tag <= 2 ? 0 : tag <= 4 ? 1 : 2; }
};

TEST_P(RecyclingYardDrive, TwoRoundsAreSortedRecycledAndLoadedByTouch) {
    start(6, 13);
    wait(5.6);
    shot("recycling-start");
    auto yard = bins();
    ASSERT_EQ(yard.size(), 3u);

    for (int round = 1; round <= 2; ++round) {
        auto things = thingsOnTruck();
        ASSERT_EQ(things.size(), 7u) << "round " << round;
        if (round == 1) {
            // Paper over the glass bin: refused, and back onto the truck when let go.
            heard();
            const Seen paper = *std::find_if(things.begin(), things.end(), [](const Seen& s) { return s.tag == 1; });
            carry(paper.centre(), yard[1].centre());
            wait(0.5);
            EXPECT_TRUE(hasAny(heard(), {"A AW .mp3", "NO .mp3", "IT'S WRONG .mp3", "NO OH .mp3"}));
            EXPECT_EQ(thingsOnTruck().size(), 7u);
            wait(2.0);
        }
        for (int sorted = 0; sorted < 7; ++sorted) {
            things = thingsOnTruck();
            ASSERT_EQ(things.size(), static_cast<size_t>(7 - sorted));
            const Seen thing = things.front();
            if (round == 1 && sorted == 2) {
                down(thing.centre());
                move(thing.centre() + pv::Vec2{0, -30});
                move({thing.centre().x, 230});
                shot("recycling-drag");
                up({thing.centre().x, 230});
            }
            carry(thing.centre(), yard[static_cast<size_t>(binOfThing(thing.tag))].centre());
            ASSERT_EQ(thingsOnTruck().size(), static_cast<size_t>(6 - sorted)) << "thing " << thing.tag << " is sorted";
            wait(0.4);
        }

        // The truck leaves; the lights open 5 s after the last thing.
        wait(5.6);
        yard = bins();
        const pv::Vec2 lights[3] = {yard[0].centre() + pv::Vec2{2, 7}, yard[1].centre() + pv::Vec2{2, 7},
                                    yard[2].centre() + pv::Vec2{2, 7}};
        heard();
        shot("recycling-lights");
        tap(lights[2]);
        tap(lights[0]); // too soon: the right machine is starting
        wait(0.1);
        if (round == 1) {
            EXPECT_TRUE(has(heard(), "machine.mp3")); // a missing sound is reported once
        }
        wait(3.6);
        EXPECT_TRUE(products().size() <= 1);
        heard();
        tap(lights[2]); // already used this round
        wait(0.1);
        EXPECT_FALSE(has(heard(), "machine.mp3"));
        tap(lights[0]);
        wait(3.6);
        tap(lights[1]);
        if (round == 1) shot("recycling-machines");
        wait(6.0);
        ASSERT_EQ(products().size(), 3u) << "round " << round << ": three new things wait for the trolley";

        for (int loaded = 0; loaded < 3; ++loaded) {
            const Seen product = products().front();
            drag(product.centre(), {740, 215}, 15, true, [&](int step) {
                if (round == 1 && loaded == 0 && step == 4) shot("recycling-loading");
            });
            ASSERT_EQ(products().size(), static_cast<size_t>(2 - loaded)) << "product " << product.tag << " is loaded";
            wait(0.3);
        }
        if (round == 1) wait(7.5);
    }
    wait(2.0);
    shot("recycling-end");
    EXPECT_TRUE(has(heard(), "particle 2.mp3"));
    expectNextButtonPulses();
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, RecyclingYardDrive, ::testing::ValuesIn(kScreens));

} // namespace
} // namespace upkeep_test
