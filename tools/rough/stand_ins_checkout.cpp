// Stand-in players of the checkout scenes, until the checkout's own play test registers its
// players: each scene is opened as that test opens it, from the hand-over globals of a flow,
// and must still lead out to the map after rough play.
#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/MoneyCollection.h"
#include "checkout/Shoping_view.h"
#include "platform/scene/director.h"
#include "tools/rough/scene_plays.h"

namespace {
using pv::rough::Play;

// The goods of a shopping-list customer: a shelf set and its scan items.
void shoppingListGoods() {
    runningView = FlowShoppingList;
    Phase_runningView = 2;
    Phase2_MainBunch = 2;
    candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
}

// Sets the goods and changes to the scene directly, as the scene before it would.
template <class Scene> std::function<void(Play&)> opens(const char* name, void (*goods)()) {
    return [name, goods](Play& play) {
        play.wait(0.5);
        goods();
        pv::director().replace(Scene::scene(), pv::roundFade(1.0));
        if (!play.waitForScene(name, 3)) play.fail(std::string(name) + " does not open");
        play.wait(1.0);
    };
}

const pv::rough::RegisterScenePlay scale{{"Shoping_view",
                                          opens<Shoping_view>("Shoping_view",
                                                              [] {
                                                                  runningView = FlowFreshFood;
                                                                  Phase_runningView = 1;
                                                                  Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
                                                              }),
                                          pv::rough::leadsToTheMap, true}};
const pv::rough::RegisterScenePlay scanner{{"Laser_Print_view",
                                            opens<Laser_Print_view>("Laser_Print_view", shoppingListGoods),
                                            pv::rough::leadsToTheMap, true}};
const pv::rough::RegisterScenePlay drawer{
    {"MoneyCollection", opens<MoneyCollection>("MoneyCollection", shoppingListGoods), pv::rough::leadsToTheMap, true}};
const pv::rough::RegisterScenePlay packing{
    {"BagPackingView", opens<BagPackingView>("BagPackingView", shoppingListGoods), pv::rough::leadsToTheMap, true}};

} // namespace
