// The rules of the stall and the shelf wall that need no screen.

#include "chapters/stall_shelves/shelf_wall.h"
#include "chapters/stall_shelves/shopping_list.h"
#include "chapters/stall_shelves/stall_rules.h"

#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(StallKinds, EveryItemBelongsToTheGroupOfItsKind) {
    // Kind 1 is three items, the others four; item 96 has no kind.
    struct Case {
        int item;
        int kind;
    };
    // The cases sit on the edges of the groups. Each whole group of four ends at four times its
    // kind less one, so kind 2 is items 4 to 7, kind 12 ends at 47, and 95 is the last item of
    // kind 24.
    for (Case c : {Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{7, 2}, Case{8, 3}, Case{47, 12}, Case{48, 13}, Case{95, 24},
                   Case{96, 0}})
        EXPECT_EQ(stall::kindOfItem(c.item), c.kind) << "item " << c.item;
    for (int item = 1; item <= 95; ++item) EXPECT_TRUE(stall::groupOfKind(stall::kindOfItem(item)).holds(item)) << item;
    EXPECT_EQ(stall::groupOfKind(1).size, 3);
    // Kinds 1 to 12 stand on page 1, the rest on page 2.
    for (int item = 1; item <= 95; ++item)
        EXPECT_EQ(stall::kindOfItem(item) <= 12, stall::kHomePoints[static_cast<size_t>(item)].x < 1000) << item;
}

TEST(StallKinds, ARottenItemCoversAnItemOfItsOwnKind) {
    // Only kinds 1 to 12 are asked here, the range that the draw takes its rotten kinds from.
    for (int kind = 1; kind <= 12; ++kind) EXPECT_EQ(stall::kindOfItem(stall::placeOfRottenKind(kind)), kind);
}

TEST(StallDraw, DrawsDistinctKindsFromTheirRanges) {
    pv::random::seed(7);
    for (int round = 0; round < 50; ++round) {
        auto d = stall::StallDraw::draw();
        // A set drops duplicates and sorts, so a size of 5 proves the kinds distinct, and its
        // first and last elements are the lowest and highest drawn.
        std::set<int> rotten(d.rotten.begin(), d.rotten.end()), wanted(d.wanted.begin(), d.wanted.end());
        EXPECT_EQ(rotten.size(), 5u);
        EXPECT_EQ(wanted.size(), 5u);
        EXPECT_GE(*rotten.begin(), 1);
        EXPECT_LE(*rotten.rbegin(), 12);
        EXPECT_LE(*wanted.rbegin(), 24);
        EXPECT_FALSE(wanted.count(stall::kBehindTheStallKeepers)) << "the list asks for nothing hidden";
    }
}

TEST(StallList, OneItemOfEachListedKindAndNothingElse) {
    stall::StallList list(std::array<FoodKind, 5>{2, 13, 1, 24, 7});
    // The hint does not follow list order: kind 1 is third on the list, yet comes before kind 2.
    EXPECT_EQ(list.nextHintKind(), 1);
    EXPECT_FALSE(list.cartTakes(96)); // no kind: picked up, never accepted
    EXPECT_TRUE(list.canPickUp(96));
    EXPECT_FALSE(list.listed(96));
    EXPECT_FALSE(list.cartTakes(8)); // kind 3 is not listed
    // The result is the entry's index counted from 0, which is why an empty optional, not 0,
    // stands for a refused pick.
    EXPECT_EQ(list.pick(5), 0);      // kind 2 ticks the first entry
    EXPECT_FALSE(list.canPickUp(4)); // the rest of its group is taken
    EXPECT_FALSE(list.pick(6).has_value());
    EXPECT_EQ(list.pick(2), 2); // kind 1, third on the list
    EXPECT_EQ(list.nextHintKind(), 7);
    EXPECT_FALSE(list.pageOneDone());
    // Item 24 is of kind 7, the last open page 1 kind, at index 4. Kinds 13 and 24 are still open
    // but stand on page 2, so they do not hold up the page.
    EXPECT_EQ(list.pick(24), 4);
    EXPECT_TRUE(list.pageOneDone());
    EXPECT_EQ(list.nextHintKind(), 13);
    list.pick(48);
    list.pick(95);
    EXPECT_TRUE(list.done());
    EXPECT_EQ(list.nextHintKind(), 0);
}

TEST(ShelfWall, TablesAreConsistent) {
    for (int b = 1; b <= 3; ++b) {
        std::set<int> missing;
        // Seven gaps that named the same display twice would leave fewer than seven entries in the
        // set.
        for (int j = 1; j <= 7; ++j) missing.insert(shelves::missingDisplay(b, j));
        EXPECT_EQ(missing.size(), 7u) << "a display misses at most one unit";
        for (int c = 1; c <= 3; ++c) {
            std::set<int> wish;
            for (int k = 1; k <= 3; ++k) wish.insert(shelves::wantedDisplay(b, c, k));
            EXPECT_EQ(wish.size(), 3u);
            EXPECT_GE(shelves::choreOf(b, c), 1);
        }
        // The three units of a display stand on one shelf.
        for (int d = 1; d <= 12; ++d)
            for (int u = 2; u <= 3; ++u)
                EXPECT_NEAR(shelves::unitPoint(b, d, u).y, shelves::unitPoint(b, d, 1).y, 45) << b << " " << d;
    }
    EXPECT_EQ(shelves::wantedDisplay(1, 1, 1), 12);
    EXPECT_EQ(shelves::wantedDisplay(1, 4, 1), 0); // no fourth customer
    // The 0 before the display number is a fixed part of the name, not padding to a width: 11
    // gives 011 and 3 gives 03.
    EXPECT_EQ(shelves::loosePicture(2, 11), "Ph2_V1_Zig_dis2_item_011.png");
    EXPECT_EQ(shelves::loosePicture(2, 3), "Ph2_V1_Zig_dis2_item_03.png");
}

TEST(ShoppingList, WrongProductsGoBackAndTheRightOnesStay) {
    shelves::ShoppingList list(1); // customer 1 wants 12, 11 and 4
    EXPECT_FALSE(list.place(shelves::unitTag(12, 1)).has_value()) << "no customer yet";
    ASSERT_TRUE(list.serve(1));
    // Bubbles count from 1 and the first free one is filled. Any unit of a wanted display will do,
    // here unit 2 of display 12.
    EXPECT_EQ(list.place(shelves::unitTag(12, 2)), 1);
    // A product not wanted still takes a bubble, so wrong ones can fill the list and keep out
    // display 4, which is wanted.
    EXPECT_EQ(list.place(shelves::unitTag(3, 1)), 2);
    EXPECT_EQ(list.place(shelves::unitTag(5, 3)), 3);
    EXPECT_TRUE(list.holds(12));
    EXPECT_FALSE(list.place(shelves::unitTag(4, 1)).has_value()) << "full";
    EXPECT_TRUE(list.rightIn(1));
    EXPECT_FALSE(list.complete());
    // Taking back empties bubbles 2 and 3 and leaves bubble 1, so the next products land in 2 and
    // 3. They need not follow the order of the wishes: 4 goes in before 11.
    auto back = list.takeBackWrong();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].bubble, 2);
    EXPECT_EQ(back[1].unitTag, shelves::unitTag(5, 3));
    EXPECT_EQ(list.placed(), 1);
    EXPECT_EQ(list.place(shelves::unitTag(4, 1)), 2);
    EXPECT_EQ(list.place(shelves::unitTag(11, 1)), 3);
    EXPECT_TRUE(list.complete());
    EXPECT_TRUE(list.takeBackWrong().empty());
    // A refused customer must leave the one being served in place.
    EXPECT_FALSE(list.serve(4)) << "no fourth customer";
    EXPECT_EQ(list.customer(), 1);
}

TEST(ShoppingList, APeekShowsAWantedProductNotYetInAndEndsWhenAllAreIn) {
    pv::random::seed(3);
    shelves::ShoppingList list(1);
    list.serve(1);
    list.place(shelves::unitTag(12, 1));
    list.place(shelves::unitTag(4, 1));
    // With 12 and 4 in, 11 is the only wish left, so every repeat must show it, whatever the
    // random numbers give.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list.peek(), 11);
    list.place(shelves::unitTag(11, 1));
    EXPECT_EQ(list.peek(), 0);
}

} // namespace
