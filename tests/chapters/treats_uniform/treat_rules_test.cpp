// The rules of the treat chapters: the candy start draw, the wishes, and the names of the
// shared pictures that other scenes look up.

#include "chapters/treats_uniform/treat_rules.h"

#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Checks the drawing and naming rules of treat_rules as plain functions, with no scene or screen.
// Tests that draw call pv::random::seed first, so a failing seed can be named and played again.
// The start tests judge a draw with isValidStart, and one of them spoils a good draw to show that
// the check can also say no. The rest compare fixed inputs with expected kinds, places, wishes and
// picture names.
TEST(CandyStart, EveryDrawUsesEachPlaceOnceAndPutsNoCandyOnItsOwnPlate) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        pv::random::seed(seed);
        auto start = treats::drawStartPlaces();
        ASSERT_TRUE(treats::isValidStart(start)) << "seed " << seed;
    }
}

TEST(CandyStart, TheCheckCatchesACandyAtHomeOrAPlaceUsedTwice) {
    pv::random::seed(5);
    auto start = treats::drawStartPlaces();
    auto home = start;
    // Swap two candies' places so that one of them lands in its own group.
    auto it = std::find(home.begin() + 25, home.end(), 25);
    // A valid start uses each place once, so place 25 is found among the loose candies. After the
    // swap candy 25 holds place 25, in its own group.
    std::swap(*it, home[25]);
    EXPECT_FALSE(treats::isValidStart(home));
    auto twice = start;
    // Candy 26 now shares candy 25's place, and its own former place stays empty.
    twice[26] = twice[25];
    EXPECT_FALSE(treats::isValidStart(twice));
}

TEST(CandyStart, DrawsDifferOverSeedsSoTheChildMeetsNewPuzzles) {
    std::set<std::vector<int>> seen;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        pv::random::seed(seed);
        auto start = treats::drawStartPlaces();
        // Entries below 25 are left out, so only the loose candies' places make two draws differ.
        seen.insert(std::vector<int>(start.begin() + 25, start.end()));
    }
    EXPECT_GT(seen.size(), 15u);
}

TEST(Candies, KindsFollowThePlates) {
    // Decor candies lie three a plate in the order 4, 3, 2, 1, 5, 6, 7, 8; loose ones by group.
    const std::pair<int, int> cases[] = {{1, 4},  {3, 4},  {4, 3},  {10, 1}, {13, 5}, {24, 8},
                                         {25, 4}, {28, 3}, {34, 1}, {35, 1}, {36, 5}, {46, 8}};
    // Candy 10 opens the fourth plate of three (10 to 12), and the fourth kind in the order is 1.
    for (auto [candy, kind] : cases) EXPECT_EQ(treats::kindOfCandy(candy), kind) << "candy " << candy;
    // A sorted candy rests by the zone it had to touch, not on another plate.
    for (int candy = treats::kFirstLooseCandy; candy <= treats::kLastCandy; ++candy) {
        const auto& zone = treats::candyGroups()[static_cast<size_t>(treats::groupOf(candy))].dropZone;
        pv::Vec2 place = treats::candyPlace(candy);
        EXPECT_GT(place.x, zone.minX() - 40) << candy;
        EXPECT_LT(place.x, zone.maxX() + 40) << candy;
        EXPECT_GT(place.y, zone.minY() - 40) << candy;
        EXPECT_LT(place.y, zone.maxY() + 40) << candy;
    }
}

TEST(Wishes, AreDistinctAndInRange) {
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        pv::random::seed(seed);
        auto wish = treats::drawCandyWish();
        std::set<int> kinds(wish.begin(), wish.end());
        EXPECT_EQ(kinds.size(), 3u);
        EXPECT_TRUE(std::all_of(wish.begin(), wish.end(), [](int k) { return k >= 1 && k <= 8; }));
        auto customers = treats::drawThreeCustomers();
        EXPECT_EQ(std::set<int>(customers.begin(), customers.end()).size(), 3u);
        auto wrap = treats::drawWrappingWish();
        for (int category = 1; category <= 4; ++category) {
            EXPECT_GE(wrap.part(category), 1);
            EXPECT_LE(wrap.part(category), 6);
        }
    }
}

TEST(Wrapping, OnlyAllFourPartsMatch) {
    // No part is 1, so setting a part to 1 below makes a real difference.
    treats::Wrapping wish{2, 3, 4, 5};
    treats::Wrapping box = wish;
    EXPECT_EQ(box, wish);
    for (int category = 1; category <= 4; ++category) {
        auto wrong = wish;
        wrong.part(category) = 1;
        EXPECT_NE(wrong, wish) << "three right and one wrong is wrong";
    }
    // The second number is the option tapped: tapping the chosen one clears it to 0, another
    // replaces it.
    EXPECT_EQ(treats::toggled(3, 3), 0);
    EXPECT_EQ(treats::toggled(0, 3), 3);
    EXPECT_EQ(treats::toggled(2, 3), 3);
}

TEST(SharedPictures, NamesAreTheOnesTheAssetsCarry) {
    // Option 0 means no flavour and drops the number; this name alone has a capital C.
    EXPECT_EQ(treats::cakeBodyPicture({2, 0}), "ph7_Cake2_flavour.png");
    EXPECT_EQ(treats::cakeBodyPicture({1, 4}), "ph7_cake1_flavour04.png");
    EXPECT_EQ(treats::cakeLayerPicture(2, 3, 6), "ph7_cake2_decoration06.png");
    EXPECT_EQ(treats::cakeThumbPicture(1, 4, 2), "ph7_thumb_cake1_text02.png");
    EXPECT_EQ(treats::boxPicture(0), "ph7_view2box.png");
    EXPECT_EQ(treats::boxPicture(5), "ph7_view2_paper05.png");
    EXPECT_EQ(treats::wrappingPicture(3, 1), "ph7_view2_bow01.png");
    EXPECT_EQ(treats::wrappingThumbPicture(4, 6), "ph7_view2_thumb_card06.png");
    // The 0 between the two numbers belongs to the pattern, so 7 and 2 give 702.
    EXPECT_EQ(treats::fill("candyview2_pocket_candy%d0%d.png", 7, 2), "candyview2_pocket_candy702.png");
}

} // namespace
