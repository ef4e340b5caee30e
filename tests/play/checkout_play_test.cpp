// The checkout counter in each of its four flows, opened as the scene before it hands over and
// played by touch alone through the checkout's players, with the checks a child's wrong moves
// call for around them: a wrong button, a bag let go away from the cart, a coin dropped on the
// counter, the till's total, the customers shown.

#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "checkout/checkout_rules.h"
#include "platform/base/image.h"
#include "tests/play/game_test.h"
#include "tools/play/players/carry.h"
#include "tools/play/players/players.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace play_test {
namespace {

using pv::play::Box;
using pv::play::findScenePlay;
using pv::play::Seen;

constexpr const char* kPacking = "BagPackingView";

struct Flow {
    const char* name;
    const char* first; // the scene the flow's checkout begins with
    std::function<void()> handOver;
    std::function<pv::Ref<pv::Scene>()> make;
    const char* goods; // how the goods' pictures begin on the packing table
    size_t count;
};

const Flow kFresh{"fresh",
                  "Shoping_view",
                  [] {
                      runningView = FlowFreshFood;
                      Phase_runningView = 1;
                      Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
                  },
                  Shoping_view::scene,
                  "Shopping_machine_food-bag",
                  5};
const Flow kList{"list",
                 "Laser_Print_view",
                 [] {
                     runningView = FlowShoppingList;
                     Phase_runningView = 2;
                     Phase2_MainBunch = 2;
                     candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
                 },
                 Laser_Print_view::scene,
                 "Phase2_Bunch2_ScanItem_",
                 6};
const Flow kCandy{"candy",
                  "Laser_Print_view",
                  [] {
                      runningView = FlowCandy;
                      Phase_runningView = 7;
                      candyViewrandChar = {0, 5, 5, 5};
                  },
                  Laser_Print_view::scene,
                  "bagPackingView_pocket_candy",
                  3};
const Flow kCake{"cake",
                 "Laser_Print_view",
                 [] {
                     runningView = FlowCake;
                     Phase_runningView = 7;
                     cakeViewrandChar = {0, 4, 4, 4};
                     ph7_paper = {0, 1, 4, 4};
                     ph7_ribbon = {0, 2, 3, 3};
                     ph7_card = {0, 3, 5, 5};
                     ph7_bow = {0, 6, 1, 1};
                 },
                 Laser_Print_view::scene,
                 "ph7_view2_paper0",
                 3};

void PrintTo(const Flow& flow, std::ostream* out) { *out << flow.name; }

// The cash drawer: where the hand shows each kind's compartment (kinds 1 to 4 are coins, 5 to 8
// notes), in the drawer's design units; on the wide phone the drawer stands 44 further right.
constexpr float kHints[9][2] = {{0, 0},     {240, 359}, {416, 351}, {594, 347}, {761, 364},
                                {234, 233}, {404, 220}, {589, 209}, {771, 221}};
constexpr float kDrawerOpenX = 512;

bool isMoney(const std::string& picture) { return picture.starts_with("moneyView_coin"); }
int moneyKindOf(const std::string& picture) { return picture[std::string("moneyView_coin0").size()] - '0'; }

/// The money waiting on the counter, above the open drawer.
std::vector<Seen> moneyOnTheCounter(Play& p) {
    std::vector<Seen> money;
    auto drawer = p.picture("moneyView_door.png");
    if (!drawer) return money;
    for (Seen& s : p.pictures(isMoney))
        if (s.box.cy() > drawer->box.y + drawer->box.h) money.push_back(std::move(s));
    return money;
}

class CheckoutPlay : public GameTest {
protected:
    /// Opens the flow's first checkout scene from the map, as the scene before it hands over.
    Play& open(const Flow& flow, ScreenSize screen = kIpad) {
        Play& p = start(screen, 17);
        pv::play::opensDirectly(flow.first, flow.handOver, flow.make)(p);
        return p;
    }
    /// Plays scene after scene with their players until the packing ends; `atPacking` looks at
    /// the packing table before it is played.
    void playToTheEnd(Play& p, const std::string& label, const std::function<void()>& atPacking = {}) {
        for (int scenes = 0; scenes < 4 && !HasFatalFailure(); ++scenes) {
            const std::string scene = p.scene();
            p.wait(scene == kPacking ? 2.0 : 1.2); // the fade is over and the goods have come to rest
            p.shot("checkout-" + label + "-" + scene);
            if (scene == kPacking && atPacking) atPacking();
            const auto* player = findScenePlay(scene);
            ASSERT_NE(player, nullptr) << scene;
            player->finish(p);
            if (scene == kPacking) break;
            ASSERT_NE(p.scene(), scene) << scene << "'s player ended in it";
        }
        EXPECT_EQ(p.scene(), kPacking);
        EXPECT_TRUE(pv::play::nextButtonPulses(p)) << "the next button pulses at the end";
        p.shot("checkout-" + label + "-end");
    }
};

// The scale: a button of another food does nothing, and a bag let go away from the cart goes back
// onto the scale and can be carried again. The scanner: after the last item the till shows the
// true sum of the bags' tags, cents included.
TEST_F(CheckoutPlay, TheScaleAndTheTillAnswerAsTheyShould) {
    Play& p = open(kFresh);
    auto bagOnScale = [&]() -> std::optional<Seen> {
        for (Seen& s : p.pictures([](const std::string& n) { return n.starts_with("Shopping_machine_food-bag"); }))
            if (s.opacity == 255) return s;
        return std::nullopt;
    };
    p.wait(5.5); // the first bag has come and its button blinks
    auto bag = bagOnScale();
    ASSERT_TRUE(bag);
    const std::string food = bag->picture.substr(std::string("Shopping_machine_food-bag").size());
    std::optional<Seen> decoy;
    for (Seen& s : p.pictures([](const std::string& n) { return n.starts_with("Shopping_machine_product"); }))
        if (!s.picture.ends_with(food)) decoy = s;
    ASSERT_TRUE(decoy);
    p.forgetEvents();
    p.tap(decoy->box);
    p.wait(0.5);
    EXPECT_FALSE(p.heard("Tap button.mp3")) << "a button of another food does nothing";
    auto button = p.picture("Shopping_machine_product" + food);
    ASSERT_TRUE(button);
    p.tap(button->box);
    p.wait(2.6);
    p.shot("checkout-fresh-tagged");
    p.drag(bag->box, 500, 600);
    p.wait(1.5);
    auto back = bagOnScale();
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->box.cx(), bag->box.cx(), 20) << "back on the scale";
    EXPECT_NEAR(back->box.cy(), bag->box.cy(), 20);
    // Carried to the ring, it drops into the cart: into its basket, tag and all.
    ASSERT_TRUE(pv::play::carryToRing(p, *back, "a bag carried to the cart"));
    p.wait(1.2);
    std::optional<Box> inCart, tag, basket;
    for (const Seen& s : p.nodes()) {
        if (s.picture == "Shoppin_cart-up.png") basket = drawnBox(s);
        if (inCart && !tag && s.picture == "Shoping_prize_tag.png") tag = s.box; // drawn on the bag
        if (s.picture == back->picture && s.opacity == 254) inCart = s.box;
    }
    ASSERT_TRUE(inCart && tag && basket);
    EXPECT_GE(inCart->y, basket->y) << "the bag hangs below the cart's basket";
    EXPECT_GE(tag->y, basket->y + 10) << "its tag shows under the basket";
    EXPECT_LE(inCart->y + inCart->h, basket->y + basket->h) << "the bag stands out of the basket";
    findScenePlay("Shoping_view")->finish(p);
    ASSERT_EQ(p.scene(), "Laser_Print_view");

    // The scans, a bag at a time at the belt's stop, until the till shows its total.
    ASSERT_TRUE(pv::play::scanItems(p, 5)) << "the bags come to be scanned";
    p.wait(1.4);
    // The till's labels come first, a digit each and the point, then each bag's tag: whole
    // part, "." and cents.
    std::vector<std::string> shown;
    for (const Seen& s : p.nodes())
        if (s.kind == "text" && s.visible) shown.push_back(s.text);
    ASSERT_GE(shown.size(), 5u + 15u);
    const size_t tags = shown.size() - 15;
    int sum = 0;
    for (size_t t = tags; t + 2 < shown.size(); t += 3) {
        EXPECT_EQ(shown[t + 1], ".");
        EXPECT_EQ(shown[t + 2].size(), 2u) << "cents in two digits: " << shown[t + 2];
        sum += std::stoi(shown[t]) * 100 + std::stoi(shown[t + 2]);
    }
    std::string till;
    for (size_t t = 0; t < tags; ++t)
        if (shown[t] != ".") till += shown[t];
    EXPECT_EQ(std::stoi(till), sum) << "the till shows the true sum";
    p.shot("checkout-fresh-total");
    ASSERT_TRUE(p.waitForScene("MoneyCollection", 4));
    playToTheEnd(p, "fresh-checked");
    expectNothingMissing();
}

// The drawer: a piece dropped on the counter, before any is in, sends the hand from piece 1 to
// piece 1's own compartment.
TEST_F(CheckoutPlay, ADropOnTheCounterShowsPieceOnesWay) {
    Play& p = start(kIpad, 17);
    findScenePlay("MoneyCollection")->enter(p);
    p.wait(0.5);
    int kind = 0;
    Box one;
    for (int k = 1; k <= 8 && kind == 0; ++k)
        for (const Seen& s :
             p.pictures([k](const std::string& n) { return n == "moneyView_coin0" + std::to_string(k) + ".png"; }))
            if (std::abs(s.box.cx() - 298) < 2 && std::abs(s.box.cy() - 625) < 2) {
                kind = k;
                one = s.box;
            }
    ASSERT_NE(kind, 0) << "piece 1 at its home";
    p.drag(one, 900, 560);
    float nearest = 1e9f;
    for (int frame = 0; frame < 100; ++frame) {
        p.wait(1.0 / 60);
        // The hand's picture stands 50 units right of the point it shows.
        if (auto hand = p.picture("Indication_Hand.png"))
            nearest =
                std::min(nearest, std::hypot(hand->box.cx() - 50 - kHints[kind][0], hand->box.cy() - kHints[kind][1]));
    }
    EXPECT_LT(nearest, 8.0f) << "the hand reaches piece 1's compartment";
    playToTheEnd(p, "drawer-checked");
}

// The drawer: a finger carried to the point the hand shows puts every kind of coin and note in,
// from every place on the counter (seed 1 lays all seven; with 2 and 4 every kind comes), though
// the piece rides above the finger: a note over the coin row there still goes into its own
// compartment in the front row.
class FingerOnTheHint : public CheckoutPlay, public ::testing::WithParamInterface<std::tuple<ScreenSize, int>> {};

std::string drawerCaseName(const ::testing::TestParamInfo<std::tuple<ScreenSize, int>>& info) {
    return std::get<0>(info.param).text() + "_seed" + std::to_string(std::get<1>(info.param));
}

TEST_P(FingerOnTheHint, PutsThePieceIn) {
    const auto& [screen, seed] = GetParam();
    Play& p = start(screen, static_cast<uint64_t>(seed));
    findScenePlay("MoneyCollection")->enter(p);
    p.wait(0.5); // the drawer is open and the pieces lie on the counter
    auto drawer = p.picture("moneyView_door.png");
    ASSERT_TRUE(drawer);
    const float shift = drawer->box.cx() - kDrawerOpenX;
    const std::vector<Seen> money = moneyOnTheCounter(p);
    ASSERT_GE(money.size(), 4u);
    for (const Seen& piece : money) {
        const int kind = moneyKindOf(piece.picture);
        auto held = pv::play::pickUp(p, piece.picture, piece.box);
        ASSERT_TRUE(held) << piece.picture << " follows the finger";
        // The finger, not the piece, goes to the hand's point.
        pv::play::glideTo(p, *held, kHints[kind][0] + shift + held->dx, kHints[kind][1] + held->dy);
        p.shot("drawer-at-hint-" + std::to_string(seed) + "-" + std::to_string(kind));
        pv::play::letGo(p, *held);
        p.wait(0.6); // the piece has gone in, or jumped back; the touch lock is over
        EXPECT_FALSE(pv::play::nearest(p, piece.picture, piece.box.cx(), piece.box.cy(), 2))
            << piece.picture << " from (" << piece.box.cx() << ", " << piece.box.cy()
            << ") is not taken with the finger on (" << kHints[kind][0] << ", " << kHints[kind][1] << ")";
    }
    EXPECT_TRUE(moneyOnTheCounter(p).empty());
}

INSTANTIATE_TEST_SUITE_P(Drawer, FingerOnTheHint,
                         ::testing::Combine(::testing::Values(kIpad, kWidePhone, kFullHd), ::testing::Values(1, 2, 4)),
                         drawerCaseName);

// The drawer: a piece picked up anywhere on the counter, at its middle or at its top edge, is the
// piece that follows the finger, and it stays wholly on the screen: it rides 100 above the
// finger where that fits and less at the back of the counter.
class PieceInTheFingers : public CheckoutPlay, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(PieceInTheFingers, StaysOnTheScreen) {
    Play& p = start(GetParam(), 1); // seven pieces: every place on the counter
    findScenePlay("MoneyCollection")->enter(p);
    p.wait(0.5);
    const std::vector<Seen> money = moneyOnTheCounter(p);
    ASSERT_EQ(money.size(), 7u);
    for (const Seen& piece : money)
        for (const float y : {piece.box.cy(), piece.box.y + piece.box.h - 3}) {
            const float x = piece.box.cx();
            p.down(x, y);
            p.move(x + 2, y);
            p.shot("drawer-carried-" + std::to_string(static_cast<int>(piece.box.cx())) +
                   (y == piece.box.cy() ? "-middle" : "-top"));
            std::optional<Seen> held;
            bool home = false;
            for (const Seen& s : p.nodes()) {
                if (!s.visible || s.picture != piece.picture) continue;
                if (std::abs(s.box.cx() - x - 2) < 0.5f) held = s;
                if (std::abs(s.box.cx() - piece.box.cx()) < 0.5f && std::abs(s.box.cy() - piece.box.cy()) < 0.5f)
                    home = true;
            }
            const std::string where =
                piece.picture + " taken at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            ASSERT_TRUE(held) << where << " follows the finger";
            EXPECT_FALSE(home) << where << " stays where it lay: another piece follows the finger";
            EXPECT_LE(held->box.y + held->box.h, 768.5f) << where << " leaves the top of the screen";
            EXPECT_GE(held->box.cy(), y) << where << " rides below the finger";
            if (y + 100 + piece.box.h / 2 <= 768) {
                EXPECT_NEAR(held->box.cy(), y + 100, 0.5f) << where << " rides 100 above the finger";
            }
            p.up(x + 2, y);
            p.wait(0.6); // back at its place; the touch lock is over
        }
}

INSTANTIATE_TEST_SUITE_P(Drawer, PieceInTheFingers, ::testing::Values(kIpad, kWidePhone), play_test::screenName);

// The drawer's pictures: every coin and note lies on the floor of its own compartment, clear of
// the walls, wherever the drawer lays it (its stock) or drops it (the corners of its drop spots).
TEST(CheckoutArt, EveryPieceLiesOnItsCompartmentsFloor) {
    auto load = [](const std::string& name) {
        auto bytes = pv::readFile((std::filesystem::path(PLUMVALE_BAKED_ASSETS) / name).string());
        return bytes ? pv::decodePng(*bytes) : std::nullopt;
    };
    const auto drawer = load("moneyView_door.png");
    ASSERT_TRUE(drawer);
    // The floors are pale; walls, edges and the drawer's base are darker.
    auto onFloor = [&](float x, float y) {
        const int px = static_cast<int>(x), row = drawer->height - 1 - static_cast<int>(y);
        if (px < 0 || row < 0 || px >= drawer->width || row >= drawer->height) return false;
        const uint8_t* c = drawer->row(row) + px * 4;
        return c[0] + c[1] + c[2] >= 3 * 190;
    };
    for (int kind = 1; kind <= checkout::kMoneyKinds; ++kind) {
        const auto piece = load(checkout::moneyPicture(kind));
        ASSERT_TRUE(piece);
        const checkout::MoneyKind& k = checkout::moneyKind(kind);
        std::vector<pv::Vec2> places;
        for (const auto& stock : checkout::drawerStock())
            if (stock.kind == kind) places.push_back(stock.at);
        for (int x : {k.dropX, k.dropX + k.dropXCount - 1})
            for (int y : {k.dropY, k.dropY + k.dropYCount - 1})
                places.push_back({static_cast<float>(x), static_cast<float>(y)});
        for (const pv::Vec2& at : places) {
            int off = 0;
            for (int py = 0; py < piece->height; ++py)
                for (int px = 0; px < piece->width; ++px)
                    if (piece->row(py)[px * 4 + 3] > 128 &&
                        !onFloor(at.x - static_cast<float>(piece->width) / 2 + static_cast<float>(px) + 0.5f,
                                 at.y + static_cast<float>(piece->height) / 2 - static_cast<float>(py) - 0.5f))
                        ++off;
            EXPECT_EQ(off, 0) << checkout::moneyPicture(kind) << " at (" << at.x << ", " << at.y
                              << ") overhangs its compartment";
        }
    }
}

// A flow the checkout does not know, or a customer code that names nobody: nobody stands at the
// till, only the baby at the packing, and a candy customer who is nobody still brings candies.
TEST_F(CheckoutPlay, AnUnknownFlowOrCustomerShowsNobodyAndGoesOn) {
    Play& p = start(kIpad, 17);
    auto skeletons = [&p] {
        auto seen = p.nodes();
        return std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.kind == "skeleton"; });
    };
    for (int flow : {5, 0, 73}) {
        pv::play::opensDirectly(
            "Laser_Print_view", [flow] { runningView = flow; }, Laser_Print_view::scene)(p);
        p.wait(5);
        EXPECT_EQ(p.scene(), "Laser_Print_view");
        EXPECT_EQ(skeletons(), 0) << "nobody at the till in flow " << flow;
        pv::play::opensDirectly(
            "BagPackingView", [] {}, BagPackingView::scene)(p);
        p.wait(4);
        EXPECT_EQ(skeletons(), 1) << "only the baby, in the trolley, in flow " << flow;
    }
    pv::play::opensDirectly(
        "Laser_Print_view",
        [] {
            runningView = FlowCandy;
            candyViewrandChar = {0, 9, 9, 9};
        },
        Laser_Print_view::scene)(p);
    EXPECT_EQ(skeletons(), 0);
    findScenePlay("Laser_Print_view")->finish(p);
    EXPECT_EQ(p.scene(), "MoneyCollection");
}

// Every flow, from its first checkout scene to the pulsing next button, on both screens.
class EveryFlow : public CheckoutPlay, public ::testing::WithParamInterface<std::tuple<Flow, ScreenSize>> {};

std::string flowName(const ::testing::TestParamInfo<std::tuple<Flow, ScreenSize>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).text();
}

TEST_P(EveryFlow, PlaysToTheNextButton) {
    const auto& [flow, screen] = GetParam();
    Play& p = open(flow, screen);
    playToTheEnd(p, flow.name, [&] {
        const char* prefix = flow.goods;
        EXPECT_EQ(p.pictures([prefix](const std::string& n) { return n.starts_with(prefix); }).size(), flow.count)
            << "the scanned goods lie on the packing table";
    });
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Flows, EveryFlow,
                         ::testing::Combine(::testing::Values(kFresh, kList, kCandy, kCake),
                                            ::testing::Values(kIpad, kWidePhone, kFullHd)),
                         flowName);

} // namespace
} // namespace play_test
