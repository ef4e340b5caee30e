#include "bench/game_scenes.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "chapters/treats_uniform/phase7_cakeview1.h"
#include "chapters/treats_uniform/phase7_cakeview2.h"
#include "chapters/treats_uniform/phase7_candyView1.h"
#include "chapters/treats_uniform/phase7_candyView2.h"
#include "chapters/upkeep_parking/parking_puzzle.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/MoneyCollection.h"
#include "checkout/Shoping_view.h"
#include "menus/language_selection.h"
#include "menus/splash_screen.h"
#include "tools/play/hand_overs.h"

namespace pv::bench {
namespace {

void nothing() {}

// What the chapter map leaves when a child taps a chapter's place.
std::function<void()> fromTheMap(int chapter) {
    return [chapter] {
        Phase_runningView = chapter;
        runningView = chapter;
    };
}

// The stall's five goods, weighed.
void freshFood() {
    fromTheMap(1)();
    runningView = FlowFreshFood;
    Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
    Phase_1_Char = 3;
    for (int bag = 1; bag <= 5; ++bag) phase1_rendom_Display_number[static_cast<size_t>(bag)] = {0, 0, bag, 0, 4, 9, 0};
}

// The second shelf set and a customer's scan items in the order the list scene shuffled them.
void shoppingList() {
    fromTheMap(2)();
    runningView = FlowShoppingList;
    Phase2_MainBunch = 2;
    candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
}

// The treat choice's cake stand tapped.
void cakePath() {
    fromTheMap(7)();
    runningView = FlowCake;
}

// The three cakes boxed and their customers, as boxing leaves them.
void cakesBoxed() {
    play::threeCakesMade();
    cakeViewrandChar = {0, 4, 5, 6};
    ph7_paper = {0, 1, 4, 6};
    ph7_ribbon = {0, 2, 3, 5};
    ph7_card = {0, 3, 5, 1};
    ph7_bow = {0, 6, 1, 2};
}

void candyPath() {
    fromTheMap(7)();
    runningView = FlowCandy;
}

// The candy bags' three customers, as the candy bags leave them.
void candiesBagged() {
    candyPath();
    candyViewrandChar = {0, 1, 4, 6};
}

std::function<void()> parkingLevel(int level) {
    return [level] {
        fromTheMap(5)();
        Phase5_Level = level;
    };
}

// The three checkout scenes after the scale, for one flow: the scanner reads the hand-over
// and writes the customer and goods that the two after it read.
void addCheckout(std::vector<GameScene>& list, const std::string& flow, const std::function<void()>& handOver) {
    list.push_back({"Laser_Print_view " + flow, "Laser_Print_view", handOver, Laser_Print_view::scene});
    list.push_back({"MoneyCollection " + flow, "MoneyCollection", nothing, MoneyCollection::scene});
    list.push_back({"BagPackingView " + flow, "BagPackingView", nothing, BagPackingView::scene});
}

std::vector<GameScene> makeList() {
    std::vector<GameScene> list = {
        {"SplashScreen", "SplashScreen", nothing, SplashScreen::scene, 0.5},
        {"mainscreen", "mainscreen", nothing, openingScene},
        {"LanguageSelection", "LanguageSelection", nothing, LanguageSelection::scene},
        {"Levelscreen", "Levelscreen", nothing, chapterMapScene},
        {"Phase_1", "Phase_1", fromTheMap(1), [] { return chapterScene(1); }},
        {"Shoping_view", "Shoping_view", freshFood, Shoping_view::scene},
    };
    addCheckout(list, "fresh", freshFood);
    list.push_back({"Phase2_View1_ZigPuzzel", "Phase2_View1_ZigPuzzel", fromTheMap(2), [] { return chapterScene(2); }});
    list.push_back(
        {"Phase2_View2_shoppingView", "Phase2_View2_shoppingView", shoppingList, Phase2_View2_shoppingView::scene});
    addCheckout(list, "list", shoppingList);
    list.push_back({"phase3_foodview", "phase3_foodview", fromTheMap(3), [] { return chapterScene(3); }});
    list.push_back({"Phase4", "Phase4", fromTheMap(4), [] { return chapterScene(4); }});
    list.push_back({"Phase5_LevelSelection", "Phase5_LevelSelection", fromTheMap(5), [] { return chapterScene(5); }});
    list.push_back({"Phase5_TrolyParking 1", "Phase5_TrolyParking", parkingLevel(1), Phase5_TrolyParking::scene});
    list.push_back({"Phase5_TrolyParking 20", "Phase5_TrolyParking", parkingLevel(20), Phase5_TrolyParking::scene});
    list.push_back({"Phase6", "Phase6", fromTheMap(6), [] { return chapterScene(6); }});
    list.push_back({"phase7_selectionView", "phase7_selectionView", fromTheMap(7), [] { return chapterScene(7); }});
    list.push_back({"phase7_cakeview1", "phase7_cakeview1", cakePath, phase7_cakeview1::scene});
    list.push_back({"phase7_cakeview2", "phase7_cakeview2", play::threeCakesMade, phase7_cakeview2::scene});
    addCheckout(list, "cake", cakesBoxed);
    list.push_back({"phase7_candyView1", "phase7_candyView1", candyPath, phase7_candyView1::scene});
    list.push_back({"phase7_candyView2", "phase7_candyView2", candyPath, phase7_candyView2::scene});
    addCheckout(list, "candy", candiesBagged);
    list.push_back({"phase8_dressup", "phase8_dressup", fromTheMap(8), [] { return chapterScene(8); }});
    return list;
}

} // namespace

const std::vector<GameScene>& gameScenes() {
    static const std::vector<GameScene> list = makeList();
    return list;
}

} // namespace pv::bench
