// The recycling yard's rules without a screen: which bin takes each of the seven things, what
// each shows, and that a machine never makes the same thing twice running.

#include "chapters/upkeep_parking/recycling/recycling_rules.h"
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace recycling;

TEST(RecyclingYardRules, EachThingHasItsBinAndShowsTheRoundsNumbers) {
    const Bin bins[8] = {kLeft, kLeft, kLeft, kMiddle, kMiddle, kRight, kRight, kRight};
    for (int item = 1; item <= 7; ++item) EXPECT_EQ(binOfItem(item), bins[item]) << item;
    EXPECT_EQ(itemsFor(kLeft) + itemsFor(kMiddle) + itemsFor(kRight), 7);

    pv::random::seed(4);
    for (int round = 0; round < 50; ++round) {
        const auto numbers = drawItemNumbers();
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 3u);
        for (int n : numbers) EXPECT_TRUE(n >= 1 && n <= 7);
        // Paper and glass show the first two numbers; plastic all three.
        EXPECT_EQ(pictureOfItem(1, numbers), pictureOfItem(3, numbers));
        EXPECT_EQ(pictureOfItem(2, numbers), pictureOfItem(4, numbers));
        EXPECT_EQ((std::set<int>{pictureOfItem(5, numbers), pictureOfItem(6, numbers), pictureOfItem(7, numbers)}),
                  std::set<int>(numbers.begin(), numbers.end()));
    }
    pv::random::unseed();
}

TEST(RecyclingYardRules, AMachineNeverMakesTheSameThingTwiceRunning) {
    pv::random::seed(8);
    int previous = 0;
    std::set<int> made;
    for (int round = 0; round < 100; ++round) {
        const int product = drawProduct(previous);
        ASSERT_NE(product, previous);
        ASSERT_TRUE(product >= 1 && product <= 4);
        made.insert(product);
        previous = product;
    }
    EXPECT_EQ(made.size(), 4u);
    pv::random::unseed();
}
