// Stand-in players of the checkout scenes, until the checkout's own play test registers its
// players: each scene is opened as that test opens it, from the hand-over globals of a flow,
// and must still lead out to the map after rough play.
#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/MoneyCollection.h"
#include "checkout/Shoping_view.h"
#include "tools/play/players/players.h"

namespace pv::play {
namespace {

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

} // namespace

std::vector<ScenePlay> checkoutPlays() {
    return {
        {"Shoping_view", opensDirectly("Shoping_view", freshFoodGoods, Shoping_view::scene), leadsToTheMap, true},
        {"Laser_Print_view", opensDirectly("Laser_Print_view", shoppingListGoods, Laser_Print_view::scene),
         leadsToTheMap, true},
        {"MoneyCollection", opensDirectly("MoneyCollection", shoppingListGoods, MoneyCollection::scene), leadsToTheMap,
         true},
        {"BagPackingView", opensDirectly("BagPackingView", shoppingListGoods, BagPackingView::scene), leadsToTheMap,
         true},
    };
}

} // namespace pv::play
