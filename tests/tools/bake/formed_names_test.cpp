// Every asset name that the game forms at run time, for every number it can take, is baked and
// found by the game's own asset lookup. The scenes offer the patterns they fill in; the rules
// of the chapters give the numbers where only some are ever formed (the stall's rotten kinds,
// the shelves' missing and wanted displays, the titles drawn as pictures).

#include "chapters/stall_shelves/phase1_stall.h"
#include "chapters/stall_shelves/phase2_popup.h"
#include "chapters/stall_shelves/shelf_wall.h"
#include "chapters/treats_uniform/phase7_cakeview1.h"
#include "chapters/treats_uniform/phase7_cakeview2.h"
#include "chapters/treats_uniform/phase7_selectionView.h"
#include "chapters/treats_uniform/phase8_dressup.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "chapters/upkeep_parking/cleaning/shop_cleaning.h"
#include "chapters/upkeep_parking/food_counter/food_counter_rules.h"
#include "chapters/upkeep_parking/parking_level_map.h"
#include "chapters/upkeep_parking/parking_puzzle.h"
#include "chapters/upkeep_parking/recycling/recycling_yard.h"
#include "checkout/checkout_rules.h"
#include "menus/chapter_map.h"
#include "menus/language_selection.h"
#include "menus/main_screen.h"
#include "platform/base/assets.h"
#include "platform/skeleton/data_cache.h"
#include "shell/customers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

/// The names of one place that forms them.
using Names = std::vector<std::string>;

Names every(const std::vector<NameFormat>& formats) {
    Names names;
    for (const auto& format : formats) {
        auto some = format.every();
        names.insert(names.end(), some.begin(), some.end());
    }
    return names;
}

std::map<std::string, Names> scenesAndMenus() {
    Names titles;
    for (int language = 0; language <= 54; ++language)
        if (mainscreen::hasTitlePicture(language)) titles.push_back(mainscreen::kTitlePicture(language));
    return {
        {"title pictures", titles},
        {"map tiles", Levelscreen::kTilePicture.every()},
        {"language flags", LanguageSelection::kFlagPicture.every()},
        {"stall", every(Phase_1::formedNames())},
        {"chore popup", every(Phase2_popup::formedNames())},
        {"cleaning", every(Phase4::formedNames())},
        {"parking level map", every(Phase5_LevelSelection::formedNames())},
        {"parking", every(Phase5_TrolyParking::formedNames())},
        {"recycling", every(Phase6::formedNames())},
        {"treat choice", every(phase7_selectionView::formedNames())},
        {"cake making", every(phase7_cakeview1::formedNames())},
        {"cake boxing", every(phase7_cakeview2::formedNames())},
        {"dress-up", every(phase8_dressup::formedNames())},
    };
}

std::map<std::string, Names> goods() {
    using namespace checkout;
    std::map<std::string, Names> families{
        {"checkout goods", every({kFoodBagPicture, kFoodProductPicture, kScanItemPicture, kCandyPocketPicture,
                                  kCakeBoxPicture, kRibbonPicture, kCardPicture, kBowPicture, kMoneyPicture})},
        {"food counter", every({food_counter::kTablePicture, food_counter::kPlatePicture, food_counter::kWishPicture,
                                food_counter::kServedPicture})},
        {"candies", every({treats::kPlatePicture, treats::kCandyPicture, treats::kHeldCandyPicture,
                           treats::kWishCandyPicture, treats::kBagCandyPicture, treats::kCreamFrontPicture})},
    };
    for (int item = 1; item <= food_counter::kItemCount; ++item)
        if (food_counter::hasHeldPicture(item)) families["food counter"].push_back(food_counter::kHeldPicture(item));

    // Cakes: flavour 0 (none) to 5, the other options 1 to 6; boxes unwrapped or in paper 1 to 6.
    Names& cakes = families["cakes and boxes"];
    for (int type = 1; type <= 2; ++type) {
        for (int flavour = 0; flavour <= 5; ++flavour) cakes.push_back(treats::cakeBodyPicture({type, flavour}));
        for (int category = 1; category <= 4; ++category) {
            int options = category == 1 ? 5 : 6;
            for (int option = 1; option <= options; ++option) {
                cakes.push_back(treats::cakeThumbPicture(type, category, option));
                if (category > 1) cakes.push_back(treats::cakeLayerPicture(type, category, option));
            }
        }
    }
    for (int paper = 0; paper <= 6; ++paper) cakes.push_back(treats::boxPicture(paper));
    for (int category = 1; category <= 4; ++category) {
        for (int option = 1; option <= 6; ++option) {
            cakes.push_back(treats::wrappingThumbPicture(category, option));
            if (category > 1) cakes.push_back(treats::wrappingPicture(category, option));
        }
    }

    // Shelves: every display stands and can be held; only the missing ones lie loose or leave a
    // gap, and only the wanted ones show in a bubble.
    Names& shelf = families["shelves"];
    for (int bunch = 1; bunch <= shelves::kBunches; ++bunch) {
        for (int display = 1; display <= shelves::kDisplays; ++display) {
            shelf.push_back(shelves::shelfPicture(bunch, display));
            shelf.push_back(shelves::heldPicture(bunch, display));
        }
        for (int slot = 1; slot <= shelves::kMissing; ++slot) {
            shelf.push_back(shelves::loosePicture(bunch, shelves::missingDisplay(bunch, slot)));
            shelf.push_back(shelves::gapPicture(bunch, shelves::missingDisplay(bunch, slot)));
        }
        for (int customer = 1; customer <= shelves::kCustomers; ++customer)
            for (int k = 1; k <= shelves::kWants; ++k)
                shelf.push_back(shelves::bubblePicture(bunch, shelves::wantedDisplay(bunch, customer, k)));
    }
    return families;
}

class FormedNames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(pv::assets::setRoot(BAKED_ASSETS)) << BAKED_ASSETS; }

    static void expectBaked(const std::map<std::string, Names>& families) {
        for (const auto& [where, names] : families) {
            EXPECT_FALSE(names.empty()) << where << " forms no names";
            for (const auto& name : names) EXPECT_TRUE(pv::assets::exists(name)) << where << ": " << name;
        }
    }
};

TEST_F(FormedNames, OfTheScenesAndMenusAreBaked) { expectBaked(scenesAndMenus()); }

TEST_F(FormedNames, OfTheGoodsAreBaked) { expectBaked(goods()); }

// Each customer's skeleton is baked, and it has the walk steps and the reaction that the
// scenes form from its name: the three steps, alone and pushing the boy in his trolley.
TEST_F(FormedNames, OfTheCustomersAreBakedWithTheirAnimations) {
    for (Customer who :
         {Customer::Man1, Customer::Man2, Customer::Mom1, Customer::Mom2, Customer::Mom3, Customer::Mom4}) {
        std::string name = skeletonName(who);
        auto json = pv::assets::tryRead(name + ".json");
        auto atlas = pv::assets::tryRead(name + ".atlas");
        ASSERT_TRUE(json && atlas) << name;
        std::string error;
        auto data = pv::skeleton::loadSkeleton(name + ".json", *json, name + ".atlas", *atlas, 1, &error);
        ASSERT_TRUE(data) << error;
        std::vector<std::string> animations{happyReaction(who)};
        for (int step = 1; step <= 3; ++step) {
            animations.push_back(walkStep(who, step));
            animations.push_back(walkStep(who, step, true));
        }
        for (const auto& animation : animations)
            EXPECT_TRUE(data->findAnimation(animation)) << name << " has no " << animation;
    }
}

} // namespace
