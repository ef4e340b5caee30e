// The food counter's rules without a screen: what a customer says for a wish, and the draws of
// wishes and customers.

#include "chapters/upkeep_parking/food_counter/food_counter_rules.h"
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace food_counter;

// Fixed tables pin the voice and the kind of each wish, while the tests of random draws seed the
// shared generator first, check every draw against its limits and then check that the whole range
// turned up.
TEST(FoodCounterRules, OrderVoiceNamesTheKindOfWish) {
    struct Case {
        std::vector<int> wish;
        const char* voice;
    };
    // Names are compared character by character, so the space before ".mp3" in the hungry voice
    // counts. In these cases one food item outweighs the rest: {9, 10, 11} holds two cold drinks,
    // yet 11 makes it hungry.
    const Case cases[] = {
        {{9}, "I AM THURSTY.mp3"},
        {{10}, "I AM THURSTY.mp3"},
        {{2}, "i need an ice cream.mp3"},
        {{6}, "i need an ice cream.mp3"},
        {{1}, "I AM HUNGRY .mp3"},
        {{12}, "I AM HUNGRY .mp3"},
        {{4, 9}, "i want to have an ice cream and cold drink.mp3"},
        {{3, 5}, "i want to have an ice cream and cold drink.mp3"}, // two ice creams say it too
        {{9, 10, 2}, "i want to have an ice cream and cold drink.mp3"},
        {{4, 7}, "I AM HUNGRY .mp3"},
        {{9, 10, 11}, "I AM HUNGRY .mp3"},
    };
    for (const Case& c : cases) EXPECT_STREQ(orderVoice(c.wish), c.voice) << c.wish.size() << " items";
}

TEST(FoodCounterRules, EveryItemHasTheKindItsVoiceNames) {
    for (int item : {2, 3, 4, 5, 6}) EXPECT_EQ(categoryOf(item), Category::IceCream) << item;
    for (int item : {9, 10}) EXPECT_EQ(categoryOf(item), Category::ColdDrink) << item;
    for (int item : {1, 7, 8, 11, 12}) EXPECT_EQ(categoryOf(item), Category::Food) << item;
}

TEST(FoodCounterRules, WishesAreOneToThreeDistinctItems) {
    // A fixed seed repeats the same 300 draws each run, so the coverage checks after the loop
    // don't hang on luck.
    pv::random::seed(5);
    std::set<size_t> sizes;
    std::set<int> seen;
    for (int round = 0; round < 300; ++round) {
        const auto wish = drawWish();
        sizes.insert(wish.size());
        ASSERT_GE(wish.size(), 1u);
        ASSERT_LE(wish.size(), 3u);
        // A set drops repeats: a wish of {4, 4} would give 1 against 2.
        EXPECT_EQ(std::set<int>(wish.begin(), wish.end()).size(), wish.size());
        for (int item : wish) {
            ASSERT_GE(item, 1);
            ASSERT_LE(item, kItemCount);
            seen.insert(item);
        }
    }
    // Sizes are already held to 1 to 3, so three different ones mean each occurred.
    EXPECT_EQ(sizes.size(), 3u);
    EXPECT_EQ(seen.size(), static_cast<size_t>(kItemCount));
    pv::random::unseed();
}

TEST(FoodCounterRules, TheNextCustomerIsNeverTheOneBefore) {
    pv::random::seed(9);
    // 0 lies outside the codes 1 to 6, so the first draw has no real customer to avoid.
    ShopperCode previous = 0;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const ShopperCode next = drawCustomer(previous);
        ASSERT_NE(next, previous);
        ASSERT_GE(next, 1);
        ASSERT_LE(next, 6);
        seen.insert(next);
        previous = next;
    }
    EXPECT_EQ(seen.size(), 6u);
    pv::random::unseed();
}
