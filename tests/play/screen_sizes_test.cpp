// Things that a scene puts inside a picture which moves with its layer: on the wide phones that
// layer already stands 44 units to the right, so each such place must come out where it does on
// the 4:3 screen. Played on every screen size the device classes name, with and without the
// wide-screen shift.

#include "tests/play/game_test.h"
#include "tools/play/players/carry.h"
#include "tools/play/players/players.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace play_test {
namespace {

using pv::play::Box;
using pv::play::findScenePlay;
using pv::play::Seen;

const ScreenSize kScreens[] = {{1024, 768}, {1136, 640},  {1920, 1080}, {568, 320},
                               {1334, 750}, {2208, 1242}, {960, 640},   {480, 320}};

class OnEveryScreen : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    /// The box of the last node drawn with that picture, visible and of some size.
    std::optional<Box> lastDrawn(Play& p, const std::string& picture) {
        std::optional<Box> box;
        for (const Seen& s : p.nodes())
            if (s.picture == picture && s.visible && s.box.w > 0) box = s.box;
        return box;
    }
};

bool isMoney(const std::string& picture) { return picture.starts_with("moneyView_coin"); }
int moneyKindOf(const std::string& picture) { return picture[std::string("moneyView_coin0").size()] - '0'; }

// Bag packing: each item sinks into the bag's mouth, a little left of its middle, and the full
// bag ends inside the trolley's basket.
TEST_P(OnEveryScreen, PackedGoodsLieInTheBagAndTheBagInTheTrolley) {
    Play& p = start(GetParam(), 17);
    findScenePlay("BagPackingView")->enter(p);
    p.wait(3.5); // the trolley has come and the scene takes touches
    const std::vector<Seen> goods = p.pictures([](const std::string& n) { return n.starts_with("Phase2_Bunch"); });
    ASSERT_EQ(goods.size(), 6u);
    auto bag = p.picture("bagPackingView_tablebag-up.png");
    ASSERT_TRUE(bag);
    for (const Seen& item : goods) {
        auto held = pv::play::pickUp(p, item.picture, item.box);
        ASSERT_TRUE(held) << item.picture << " follows the finger";
        auto ring = p.picture("RoundIndication.png");
        ASSERT_TRUE(ring);
        pv::play::glideTo(p, *held, ring->box.cx(), ring->box.cy());
        pv::play::letGo(p, *held);
        // Packed, it sinks into the bag and goes half a second later: where it was last seen.
        std::optional<Box> last;
        for (int frame = 0; frame < 45; ++frame) {
            if (auto now = lastDrawn(p, item.picture)) last = now;
            p.wait(1.0 / 60);
        }
        ASSERT_TRUE(last);
        EXPECT_FALSE(lastDrawn(p, item.picture)) << item.picture << " is not packed";
        EXPECT_NEAR(last->cx() - bag->box.cx(), -30, 6) << item.picture << " sinks in beside the bag's mouth";
        EXPECT_NEAR(last->cy() - bag->box.cy(), 50, 6) << item.picture;
        p.wait(0.5); // the touch lock is over
    }
    auto full = p.picture("bagPackingView_tablebag-up.png");
    ASSERT_TRUE(full);
    ASSERT_TRUE(pv::play::carryToRing(p, *full, "the full bag"));
    p.wait(1.0);
    p.shot("packed-bag-in-the-trolley");
    auto inTrolley = lastDrawn(p, "bagPackingView_tablebag-up.png");
    std::optional<Seen> trolley;
    for (const Seen& s : p.nodes())
        if (s.picture == "bagPackingView_back-part.png") trolley = s;
    ASSERT_TRUE(inTrolley && trolley);
    auto basket = drawnBox(*trolley);
    ASSERT_TRUE(basket);
    EXPECT_GE(inTrolley->x, basket->x) << "the bag sticks out of the trolley's left side";
    EXPECT_LE(inTrolley->x + inTrolley->w, basket->x + basket->w) << "the bag sticks out of the trolley's right side";
    EXPECT_NEAR(inTrolley->cx() - trolley->box.cx(), 78, 3) << "the bag rests in the basket, right of the baby";
}

// The cash drawer: a piece carried onto the money of its own kind goes in, and one carried onto
// the money of the compartment to the right of its own does not; taken, it drops in below the
// finger, not beside it.
TEST_P(OnEveryScreen, EveryPieceGoesIntoItsOwnCompartmentOnly) {
    Play& p = start(GetParam(), 38); // seven pieces: every coin, three kinds of note
    findScenePlay("MoneyCollection")->enter(p);
    p.wait(0.5); // the drawer is open and the pieces lie on the counter
    auto drawer = p.picture("moneyView_door.png");
    ASSERT_TRUE(drawer);
    // The money lying in each compartment, its leftmost piece, and the pieces on the counter.
    std::vector<std::optional<Box>> stock(9);
    std::vector<Seen> counter;
    for (const Seen& s : p.pictures(isMoney)) {
        auto& leftmost = stock[static_cast<size_t>(moneyKindOf(s.picture))];
        if (s.box.cy() > drawer->box.y + drawer->box.h)
            counter.push_back(s);
        else if (!leftmost || s.box.cx() < leftmost->cx())
            leftmost = s.box;
    }
    ASSERT_EQ(counter.size(), 7u);
    // Along the counter first, then down onto the money there, so that it meets no compartment
    // on its way. Answers whether the drawer took it, and where it stood in that frame.
    struct Carried {
        bool followed = false, taken = false;
        float fingerX = 0;
        std::optional<Box> dropped;
    };
    auto carryOnto = [&](const Seen& piece, const Box& onto) {
        Carried c;
        auto held = pv::play::pickUp(p, piece.picture, piece.box);
        if (!held) return c;
        c.followed = true;
        pv::play::glideTo(p, *held, onto.cx(), piece.box.cy());
        const float fromY = piece.box.cy();
        for (int step = 1; step <= 12 && !c.taken; ++step) {
            pv::play::glideTo(p, *held, onto.cx(), fromY + (onto.cy() - fromY) * static_cast<float>(step) / 12, 1);
            c.taken = true;
            for (const Seen& s : p.nodes())
                if (s.picture == piece.picture && std::abs(s.box.cx() - held->fingerX - held->dx) < 1.5f &&
                    std::abs(s.box.cy() - held->fingerY - held->dy) < 1.5f)
                    c.taken = false;
            if (!c.taken) continue;
            // Taken, it is the newest of its kind in the drawer, drawn over those before it.
            c.fingerX = held->fingerX;
            for (const Seen& s : p.nodes())
                if (s.picture == piece.picture && drawer->box.contains(s.box.cx(), s.box.cy())) c.dropped = s.box;
        }
        pv::play::letGo(p, *held);
        p.wait(0.6); // in, or back on the counter; the touch lock is over
        return c;
    };
    for (const Seen& piece : counter) {
        const int kind = moneyKindOf(piece.picture);
        const std::string what =
            piece.picture + " from (" + std::to_string(piece.box.cx()) + ", " + std::to_string(piece.box.cy()) + ")";
        if (kind != 4 && kind != 8) {
            Carried wrong = carryOnto(piece, *stock[static_cast<size_t>(kind + 1)]);
            ASSERT_TRUE(wrong.followed) << what << " follows the finger";
            EXPECT_FALSE(wrong.taken) << what << " goes into the compartment right of its own";
            if (wrong.taken) continue;
            EXPECT_TRUE(pv::play::nearest(p, piece.picture, piece.box.cx(), piece.box.cy(), 2)) << what;
        }
        Carried right = carryOnto(piece, *stock[static_cast<size_t>(kind)]);
        ASSERT_TRUE(right.followed) << what << " follows the finger";
        EXPECT_TRUE(right.taken) << what << " is not taken on the money of its own kind";
        EXPECT_FALSE(pv::play::nearest(p, piece.picture, piece.box.cx(), piece.box.cy(), 2)) << what;
        if (right.taken) {
            ASSERT_TRUE(right.dropped) << what;
            EXPECT_NEAR(right.dropped->cx(), right.fingerX, 10) << what << " drops in beside the finger";
        }
    }
    p.shot("drawer-full");
}

// The title: the baby sits in the middle of its pram.
TEST_P(OnEveryScreen, TheBabySitsInThePram) {
    Play& p = start(GetParam());
    p.wait(4.0); // the pram has rolled in
    std::optional<Box> pram, baby;
    const auto seen = p.nodes();
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].picture == "main_Baby_Cahrt_back-part.png") {
            pram = seen[i].box;
            if (i + 1 < seen.size() && seen[i + 1].kind == "skeleton") baby = seen[i + 1].box; // drawn in it
        }
    ASSERT_TRUE(pram && baby);
    EXPECT_NEAR(baby->cx(), pram->cx(), 6) << "the baby sits off the middle of the pram";
}

// The dress-up: her shadow lies under her feet.
TEST_P(OnEveryScreen, TheCashiersShadowLiesUnderHerFeet) {
    Play& p = start(GetParam());
    findScenePlay("phase8_dressup")->enter(p);
    p.wait(2.0);
    std::optional<Box> legs, shadow;
    for (const Seen& s : p.nodes()) {
        if (s.picture == "phase8_default_bottom.png") legs = drawnBox(s);
        if (s.picture == "phase8_character_shadow.png") shadow = drawnBox(s, 20);
    }
    ASSERT_TRUE(legs && shadow);
    EXPECT_NEAR(shadow->cx(), legs->cx(), 6) << "the shadow lies beside her feet";
}

// The scanner: the till's total of 100 or more reads as one number, a digit to each place at
// one pitch, and every digit stands in the display (drawn over the machine's left side, 16 to
// 246 units from its left edge).
TEST_P(OnEveryScreen, TheTillsTotalReadsAsOneNumber) {
    Play& p = start(GetParam(), 7); // six items that cost 100.57
    findScenePlay("Laser_Print_view")->enter(p);
    ASSERT_TRUE(pv::play::scanItems(p, 6)) << "the items come to be scanned";
    p.wait(1.4); // the total shows
    p.shot("till-total");
    std::optional<Box> machine;
    std::string total;
    std::vector<float> wholeDigits; // where each digit before the point stands
    bool point = false;
    int cents = 0; // the till's labels end two after its point
    for (const Seen& s : p.nodes()) {
        if (s.picture == "machine-iphonenew.png" || s.picture == "Scan_view_machine-ipad.png") machine = drawnBox(s);
        if (s.kind != "text" || !s.visible || cents == 2) continue;
        if (point) ++cents;
        ASSERT_TRUE(machine);
        EXPECT_GE(s.box.x, machine->x + 16) << "'" << s.text << "' left of the display";
        EXPECT_LE(s.box.x + s.box.w, machine->x + 246) << "'" << s.text << "' right of the display";
        total += s.text;
        if (s.text == ".") point = true;
        // A label of several digits draws them side by side, each as wide.
        const auto count = static_cast<float>(s.text.size());
        for (size_t i = 0; !point && i < s.text.size(); ++i)
            wholeDigits.push_back(s.box.x + s.box.w * (static_cast<float>(i) + 0.5f) / count);
    }
    EXPECT_EQ(total, "100.57");
    ASSERT_EQ(wholeDigits.size(), 3u);
    EXPECT_NEAR(wholeDigits[1] - wholeDigits[0], wholeDigits[2] - wholeDigits[1], 2) << "the digits stand apart";
}

// The scale: the price of the bag on it reads as one number, its digits evenly apart and the
// point midway between the units and the tenths, all inside the display's window (35 to 303
// units from the scale's left edge, 36 to 114 below its top).
TEST_P(OnEveryScreen, TheScalesPriceReadsAsOneNumber) {
    Play& p = start(GetParam());
    findScenePlay("Shoping_view")->enter(p);
    p.wait(7); // the first bag stands on the scale and its price has stopped
    p.shot("scale-price");
    auto scale = p.picture("Shopping_machine.png");
    ASSERT_TRUE(scale);
    const Box& machine = scale->box;
    std::vector<Seen> display;
    for (const Seen& s : p.nodes())
        if (s.kind == "text" && s.visible && machine.contains(s.box.cx(), s.box.cy())) display.push_back(s);
    ASSERT_EQ(display.size(), 5u) << "tens, units, point, tenths, hundredths";
    std::sort(display.begin(), display.end(), [](const Seen& a, const Seen& b) { return a.box.x < b.box.x; });
    ASSERT_EQ(display[2].text, ".");
    const float top = machine.y + machine.h;
    std::vector<float> gaps; // between each label and the next, along the display
    for (size_t i = 0; i < display.size(); ++i) {
        const Box& b = display[i].box;
        EXPECT_TRUE(b.x >= machine.x + 35 && b.x + b.w <= machine.x + 303 && b.y >= top - 114 && b.y + b.h <= top - 36)
            << "'" << display[i].text << "' at " << b.x << ", " << b.y << " outside the display's window";
        if (i > 0) gaps.push_back(b.x - (display[i - 1].box.x + display[i - 1].box.w));
    }
    EXPECT_NEAR(gaps[0], gaps[3], 2) << "the whole digits stand further apart than the cents";
    EXPECT_NEAR(gaps[1], gaps[2], 2) << "the point is nearer one side";
    EXPECT_NEAR(gaps[0], gaps[1], 2) << "the point stands apart from the digits";
}

INSTANTIATE_TEST_SUITE_P(Screens, OnEveryScreen, ::testing::ValuesIn(kScreens), screenName);

} // namespace
} // namespace play_test
