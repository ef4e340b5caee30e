// Chapter 4 played by touch: the four tools clean the shop in two rounds (the picker carries
// seven pieces of litter to the bin, the mop, the duster and the vacuum rub their spots away),
// then six boxes from the truck go onto the shelves whose signs show their products. A piece let
// go outside the bin goes back to its place; a box over another shelf is refused and slides back
// onto the truck.

#include "upkeep_drive.h"

namespace upkeep_test {
namespace {

bool sized(const Seen& s, float w, float h) {
    return std::abs(s.box.size.width - w) < 2 && std::abs(s.box.size.height - h) < 2;
}

class ShopCleaningDrive : public UpkeepDrive {
protected:
    std::vector<Seen> find(float w, float h, bool pickable = true) {
        std::vector<Seen> found;
        for (const Seen& s : nodes())
            if (s.onScreen() && sized(s, w, h) && (!pickable || s.opacity == 255)) found.push_back(s);
        return found;
    }
    /// The tool on the board with that number, if it is there to pick.
    std::optional<Seen> tool(int number) {
        for (const Seen& s : nodes())
            if (s.tag == number && s.onScreen() && s.opacity == 255 && s.box.size.width > 100 && s.centre().x > 800)
                return s;
        return std::nullopt;
    }
    /// Rubs a spot with the finger held where the tool's working end is over it: small circles.
    void rub(pv::Vec2 finger, int moves) {
        for (int i = 0; i < moves; ++i)
            move(finger + pv::Vec2{static_cast<float>(i % 2 ? 8 : -8), static_cast<float>((i / 2) % 2 ? 6 : -6)});
    }
    /// The boxes still on the truck's bed, and the one on top that a finger can take.
    std::vector<Seen> boxesOnTruck() {
        std::vector<Seen> found;
        for (const Seen& s : find(96, 88, false))
            if (s.centre().y < 320) found.push_back(s);
        return found;
    }
    /// The boxes standing on the shelves.
    size_t boxesShelved() {
        size_t n = 0;
        for (const Seen& s : find(96, 88, false))
            if (s.centre().y > 320 && s.opacity == 250) ++n;
        return n;
    }
    /// Takes the tool from the board and rubs each spot in turn, the finger held where the
    /// tool's working end covers the spot, then lets go.
    void scrubAll(int number, const std::vector<Seen>& spots, pv::Vec2 fingerFromSpot) {
        pv::Vec2 finger = tool(number)->centre();
        down(finger);
        for (const Seen& spot : spots) {
            const pv::Vec2 over = spot.centre() + fingerFromSpot;
            slide(finger, over);
            rub(over, 60);
            finger = over;
        }
        up(finger);
    }
    void slide(pv::Vec2 from, pv::Vec2 to, int steps = 12) {
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
};

TEST_P(ShopCleaningDrive, TheShopIsCleanedAndTheDeliveryShelvedByTouch) {
    start(4, 7);
    wait(2.0);
    shot("cleaning-start");
    ASSERT_TRUE(tool(1) && tool(2)) << "round 1 brings the picker and the mop";
    EXPECT_FALSE(tool(3) || tool(4));

    // Round 1, the picker: every piece of litter into the bin.
    std::vector<Seen> litter = find(70, 70);
    ASSERT_EQ(litter.size(), 7u);
    const pv::Vec2 bin{70, 450}; // the finger over the bin's mouth holds the jaws in it
    pv::Vec2 finger = tool(1)->centre();
    down(finger);
    // First a piece let go on the way: it goes back to where it lay.
    slide(finger, litter[0].centre() + pv::Vec2{10, 200});
    finger = litter[0].centre() + pv::Vec2{10, 200};
    slide(finger, {500, 500});
    up({500, 500});
    wait(1.0);
    EXPECT_EQ(find(70, 70).size(), 7u) << "the piece is back on the floor";
    wait(1.5);
    finger = tool(1)->centre();
    down(finger);
    for (int carried = 0; carried < 14; ++carried) {
        const std::vector<Seen> left = find(70, 70);
        if (left.empty()) break;
        const pv::Vec2 over = left.front().centre() + pv::Vec2{10, 200};
        slide(finger, over);
        if (carried == 3) shot("cleaning-picker");
        slide(over, bin);
        wait(0.6);
        move(bin + pv::Vec2{2, 0});
        wait(0.3);
        finger = bin + pv::Vec2{2, 0};
    }
    up(finger);
    wait(1.0);
    EXPECT_TRUE(find(70, 70).empty()) << "all the litter is in the bin";

    // The mop: each stain rubbed until it is gone.
    const std::vector<Seen> stains = find(150, 70);
    ASSERT_EQ(stains.size(), 3u);
    scrubAll(2, stains, {30, 210});
    wait(3.0);
    ASSERT_TRUE(tool(3) && tool(4)) << "round 2 brings the duster and the vacuum";
    EXPECT_FALSE(tool(1) || tool(2));

    // The duster over the shelves, the vacuum over the floor.
    const std::vector<Seen> fluff = find(100, 50);
    ASSERT_EQ(fluff.size(), 5u);
    scrubAll(3, fluff, {30, -180});
    const std::vector<Seen> dust = find(120, 60);
    ASSERT_EQ(dust.size(), 3u);
    scrubAll(4, dust, {100, 100});
    wait(0.5);
    EXPECT_TRUE(find(100, 50).empty() && find(120, 60).empty() && find(150, 70).empty()) << "the shop is clean";

    // The truck brings the boxes; each goes onto the shelf under the sign that shows its product.
    wait(8.0);
    shot("cleaning-truck");
    heard();
    std::vector<Seen> signs;
    for (const Seen& s : nodes())
        if (s.tag >= 1 && s.tag <= 6 && s.onScreen() && s.centre().y > 680 && s.box.size.width < 60) signs.push_back(s);
    ASSERT_EQ(signs.size(), 6u);
    const std::vector<Seen> shelves = find(290, 400, false);
    ASSERT_EQ(shelves.size(), 3u);
    auto shelfUnder = [&](int tag) {
        const Seen* sign = nullptr;
        for (const Seen& s : signs)
            if (s.tag == tag) sign = &s;
        const Seen* best = &shelves[0];
        for (const Seen& shelf : shelves)
            if (std::abs(shelf.centre().x - sign->centre().x) < std::abs(best->centre().x - sign->centre().x))
                best = &shelf;
        return *best;
    };

    bool refused = false;
    for (int shelved = 0; shelved < 6;) {
        const std::vector<Seen> onTruck = boxesOnTruck(), pickable = find(96, 88);
        ASSERT_FALSE(pickable.empty()) << "a box waits on the truck";
        const Seen box = pickable.front();
        const Seen shelf = shelfUnder(box.tag);
        if (!refused) {
            // One quick move over another shelf: refused, and the box slides back.
            const Seen* other = &shelves[0];
            for (const Seen& s : shelves)
                if (std::abs(s.centre().x - shelf.centre().x) > std::abs(other->centre().x - shelf.centre().x))
                    other = &s;
            down(box.centre());
            move({other->centre().x, other->box.maxY() - 84 - 80});
            up({other->centre().x, other->box.maxY() - 84 - 80});
            wait(2.0);
            EXPECT_TRUE(hasAny(heard(), {"NO .mp3", "NOT HERE .mp3", "THAT'S WRONG .mp3"}));
            EXPECT_EQ(boxesOnTruck().size(), onTruck.size()) << "the box is back on the truck";
            refused = true;
            continue;
        }
        // Up to each of the unit's six places in turn, until the box is taken.
        down(box.centre());
        finger = box.centre();
        const pv::Vec2 cells[6] = {{110, 84}, {222, 84}, {110, 212}, {222, 212}, {110, 336}, {222, 336}};
        for (pv::Vec2 cell : cells) {
            const pv::Vec2 to{shelf.box.minX() + cell.x, shelf.box.maxY() - cell.y - 80};
            slide(finger, to, 8);
            finger = to;
            if (boxesShelved() > static_cast<size_t>(shelved)) break;
        }
        up(finger);
        ASSERT_EQ(boxesShelved(), static_cast<size_t>(shelved) + 1) << "box " << box.tag << " is on its shelf";
        ++shelved;
        wait(0.3);
    }
    wait(5.0);
    shot("cleaning-end");
    EXPECT_TRUE(has(heard(), "particle 2.mp3"));
    expectNextButtonPulses();
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopCleaningDrive, ::testing::ValuesIn(kScreens));

} // namespace
} // namespace upkeep_test
