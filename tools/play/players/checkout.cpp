// The players of the checkout counter, the end of four flows: the scale (fresh food only), the
// belt scanner, the cash drawer and the bag packing. Each plays from whatever its screen shows:
// the bag on the scale and the button with its food, the item at the belt's stop, the loose
// coins and notes on the counter, the goods on the packing table. Things are carried until they
// stand where the ring shows, or, in the drawer, on the money of their own kind.
#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/MoneyCollection.h"
#include "checkout/Shoping_view.h"
#include "tools/play/players/carry.h"
#include "tools/play/players/players.h"

#include <array>
#include <cmath>

namespace pv::play {
namespace {

constexpr const char* kScale = "Shoping_view";
constexpr const char* kScanner = "Laser_Print_view";
constexpr const char* kDrawer = "MoneyCollection";
constexpr const char* kPacking = "BagPackingView";

// The goods of a shopping-list customer: a shelf set and its scan items.
void shoppingListGoods() {
    runningView = FlowShoppingList;
    Phase_runningView = 2;
    Phase2_MainBunch = 2;
    candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
}

void freshFoodGoods() {
    runningView = FlowFreshFood;
    Phase_runningView = 1;
    Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
}

// The scale ---------------------------------------------------------------------------------

// The bag that stands on the scale now: the food bag on the screen that is not yet in the cart.
std::optional<Seen> bagOnScale(Play& play) {
    for (Seen& s : play.pictures([](const std::string& p) { return startsWith(p, "Shopping_machine_food-bag"); }))
        if (s.opacity == 255) return s;
    return std::nullopt;
}

// One step at the scale: the bag goes to the cart when it may, else the button of its food is
// pressed. A bag's food is the number its picture carries, and its button shows that food.
bool weighStep(Play& play) {
    auto bag = bagOnScale(play);
    if (!bag) return false;
    if (carryToRing(play, *bag, "a bag carried to the cart")) return true;
    const std::string food = bag->picture.substr(std::string("Shopping_machine_food-bag").size());
    auto button = play.picture("Shopping_machine_product" + food);
    if (!button) play.fail("no button shows the food of " + bag->picture);
    play.tap(button->box);
    play.wait(0.5);
    return false;
}

void finishScale(Play& play) {
    playUntilLeft(
        play, kScale, [&] { return weighStep(play); }, "the bag on the scale gets neither a price nor into the cart");
}

// The belt scanner -------------------------------------------------------------------------

// The item waiting at the belt's stop, left of the scanner, unscanned (a scanned one fades a
// little and leaves on the right).
std::optional<Seen> itemAtStop(Play& play) {
    auto scanner = play.picture("scanner.png");
    if (!scanner) return std::nullopt;
    // The belt stops 259 units left of the scanner and 207 below it.
    const float stopX = scanner->box.cx() - 259, stopY = scanner->box.cy() - 207;
    std::optional<Seen> best;
    float bestDistance = 90;
    for (Seen& s : play.pictures()) {
        if (s.opacity != 255 || s.box.w > 400 || s.box.h > 400) continue;
        if (s.picture == "RoundIndication.png" || s.picture == "Indication_Hand.png" || s.picture == "Dummy_image.png")
            continue;
        float d = std::hypot(s.box.cx() - stopX, s.box.cy() - stopY);
        if (d < bestDistance) {
            bestDistance = d;
            best = std::move(s);
        }
    }
    return best;
}

// One scan: the item at the stop is held on the ring until the scanner beeps.
bool scanStep(Play& play) {
    auto item = itemAtStop(play);
    return item && carryToRing(play, *item, "an item held on the scanner", 1.0);
}

void finishScanner(Play& play) {
    playUntilLeft(
        play, kScanner, [&] { return scanStep(play); }, "no item comes to be scanned");
}

// The cash drawer --------------------------------------------------------------------------

bool isMoney(const std::string& picture) { return startsWith(picture, "moneyView_coin"); }

// One piece from the counter into the drawer, onto the money of its own kind.
bool payStep(Play& play) {
    auto drawer = play.picture("moneyView_door.png");
    if (!drawer) return false;
    const float drawerTop = drawer->box.y + drawer->box.h;
    std::vector<Seen> money = play.pictures(isMoney);
    for (const Seen& piece : money) {
        if (piece.box.cy() < drawerTop) continue; // in the drawer already
        std::optional<Box> same;
        for (const Seen& s : money)
            if (s.picture == piece.picture && drawer->box.contains(s.box.cx(), s.box.cy())) same = s.box;
        if (!same) play.fail("the drawer holds no money like " + piece.picture);
        auto held = pickUp(play, piece.picture, piece.box);
        if (!held) {
            play.up(piece.box.cx(), piece.box.cy());
            return false; // the drawer takes a piece at a time
        }
        glideTo(play, *held, same->cx(), same->cy());
        letGo(play, *held);
        play.wait(0.6);
        // Taken, it lies in the drawer; else it is back at its place on the counter.
        if (nearest(play, piece.picture, piece.box.cx(), piece.box.cy(), 2))
            play.fail(piece.picture + " carried onto the money of its kind is not taken");
        return true;
    }
    return false;
}

void finishDrawer(Play& play) {
    playUntilLeft(
        play, kDrawer, [&] { return payStep(play); }, "money lies on the counter that the drawer does not take");
}

// The bag packing ---------------------------------------------------------------------------

// The goods of the four flows as the packing table shows them.
bool isGoods(const std::string& picture) {
    for (const char* prefix :
         {"Shopping_machine_food-bag", "Phase2_Bunch", "bagPackingView_pocket_candy", "ph7_view2_paper0"})
        if (startsWith(picture, prefix)) return true;
    return false;
}

bool packStep(Play& play) {
    for (const Seen& item : play.pictures(isGoods))
        if (item.opacity == 255) return carryToRing(play, item, "an item");
    if (auto bag = play.picture("bagPackingView_tablebag-up.png"))
        if (carryToRing(play, *bag, "the full bag")) return true;
    return false;
}

// The packing ends with the scene still on show and the panel's next button pulsing.
void finishPacking(Play& play) {
    double idle = 0;
    while (play.scene() == kPacking && !nextButtonPulses(play)) {
        if (packStep(play)) {
            idle = 0;
            continue;
        }
        if (idle >= kPatience) play.fail("the packing table shows nothing left to pack and the next button rests");
        play.wait(0.5);
        idle += 0.5;
    }
}

} // namespace

bool scanItems(Play& play, int count) {
    for (double waited = 0; count > 0;) {
        if (scanStep(play)) {
            --count;
            waited = 0;
            continue;
        }
        if (waited >= kPatience) return false;
        play.wait(0.5);
        waited += 0.5;
    }
    return true;
}

std::vector<ScenePlay> checkoutPlays() {
    return {
        {kScale, opensDirectly(kScale, freshFoodGoods, Shoping_view::scene), finishScale},
        {kScanner, opensDirectly(kScanner, shoppingListGoods, Laser_Print_view::scene), finishScanner},
        {kDrawer, opensDirectly(kDrawer, shoppingListGoods, MoneyCollection::scene), finishDrawer},
        {kPacking, opensDirectly(kPacking, shoppingListGoods, BagPackingView::scene), finishPacking},
    };
}

} // namespace pv::play
