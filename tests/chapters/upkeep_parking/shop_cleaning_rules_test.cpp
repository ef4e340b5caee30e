// The shop cleaning's rules without a screen: how many rubs each spot takes, and the delivery's
// draws and shelf places.

#include "chapters/upkeep_parking/cleaning/cleaning_rules.h"
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace cleaning;

TEST(ShopCleaningRules, SpotsComeCleanAfterTheirNumberOfRubs) {
    WaterStain stain;
    // The loop counts only the rubs that return false; the one that ends it is added below, so 45
    // unfinished rubs plus the last make 46.
    int rubs = 0;
    while (!stain.rub()) ++rubs;
    EXPECT_EQ(rubs + 1, 46) << "a stain is clean on its 46th rub";
    // A stain counts as clean while a little of its value is left, unlike dust, which must reach
    // exactly 0.
    EXPECT_NEAR(stain.value, 0.08f, 0.005f);
    EXPECT_TRUE(stain.rub()) << "and stays clean";

    DustSpot dust;
    rubs = 0;
    while (!dust.rub()) ++rubs;
    EXPECT_EQ(rubs + 1, 51);
    EXPECT_EQ(dust.value, 0);
    dust.rub();
    EXPECT_EQ(dust.value, 0) << "never below nothing";
}

TEST(ShopCleaningRules, TheDeliveryDrawsAnOrderOfShelvesAndSixProducts) {
    pv::random::seed(3);
    for (int round = 0; round < 50; ++round) {
        auto layouts = drawShelfLayouts();
        // The draw's order is random, so sorting first lets one comparison prove that each layout
        // from 1 to 3 comes up exactly once.
        std::sort(layouts.begin(), layouts.end());
        EXPECT_EQ(layouts, (std::array<int, 3>{1, 2, 3}));
        const auto products = drawProducts();
        // A set drops duplicates, so six entries left means no product was drawn twice.
        EXPECT_EQ(std::set<int>(products.begin(), products.end()).size(), 6u);
        for (int p : products) EXPECT_TRUE(p >= 1 && p <= 20) << p;
    }
    pv::random::unseed();
}

TEST(ShopCleaningRules, EachUnitOffersTheTwoPlacesOfItsLayout) {
    const std::array<int, 3> layouts{3, 1, 2};
    // The result holds two neighbouring entries per unit, left to right: the middle unit has
    // indexes 2 and 3.
    const auto places = shelfPlaces(layouts);
    // Left unit in layout 3, middle in layout 1, right in layout 2.
    EXPECT_EQ(places[0], (pv::Vec2{112, 480}));
    EXPECT_EQ(places[1], (pv::Vec2{229, 352}));
    EXPECT_EQ(places[2], (pv::Vec2{439, 615}));
    EXPECT_EQ(places[3], (pv::Vec2{554, 483}));
    EXPECT_EQ(places[4], (pv::Vec2{770, 363}));
    EXPECT_EQ(places[5], (pv::Vec2{893, 610}));
    // Boxes count from 1 and the division drops the remainder: box 3 gives 4 / 2 = 2, box 4 gives
    // 5 / 2 = 2.
    for (int box = 1; box <= 6; ++box) EXPECT_EQ(unitOfBox(box), (box + 1) / 2);
    EXPECT_EQ(partnerPlace(3), 4);
    EXPECT_EQ(partnerPlace(6), 5);
}
