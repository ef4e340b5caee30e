/*
 * Exercises the checkout rules as plain function calls: sums and digits of prices, the tables that
 * turn a flow and a code into a customer, the goods of each flow, and the geometry of the cash
 * drawer. The goods and weighed prices are read from global variables, so the tests write those
 * globals first and then call the function that reads them. The globals are not put back
 * afterwards, so a new test should set what it depends on. Tests that draw at random seed the
 * generator first, which makes a failure repeatable.
 */
#include "checkout/checkout_rules.h"

#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <set>

namespace checkout {
namespace {

TEST(CheckoutPrices, CentsAlwaysShowTwoDigits) {
    struct Case {
        Price price;
        const char* whole;
        const char* cents;
    } cases[] = {{{7, 5}, "7", "05"}, {{0, 0}, "0", "00"}, {{39, 99}, "39", "99"}, {{3, 50}, "3", "50"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.price.wholeText(), c.whole);
        EXPECT_EQ(c.price.centsText(), c.cents);
    }
}

TEST(CheckoutPrices, TheTillAddsCentsAndCarriesThem) {
    Till till;
    // The cents add up to 5 + 99 + 1 = 105, so 5 stay and 1 is carried: 7 + 12 + 0 + 1 = 20.
    for (Price p : {Price{7, 5}, Price{12, 99}, Price{0, 1}}) till.add(p);
    EXPECT_EQ(till.total(), (Price{20, 5}));

    // Six dearest shopping-list items: three whole digits, and the display's tens place holds
    // every digit above the units.
    Till dear;
    // Here the carry is more than one: 6 x 99 = 594 cents leave 94 and carry 5, and 6 x 39 + 5 =
    // 239.
    for (int i = 0; i < 6; ++i) dear.add({39, 99});
    EXPECT_EQ(dear.total(), (Price{239, 94}));
    Digits d = digitsOf(dear.total());
    EXPECT_EQ(d.tens, 23);
    EXPECT_EQ(d.units, 9);
    EXPECT_EQ(d.tenths, 9);
    EXPECT_EQ(d.hundredths, 4);
}

TEST(CheckoutPrices, WeighedPricesComeFromTheStoredDigits) {
    // Index 2 of the row holds the units and index 5 the hundredths. The zero tenths between them
    // must survive, giving 7.05 and not 7.50 or 7.5 read as 7.
    phase1_rendom_Display_number[2] = {0, 0, 7, 0, 0, 5, 0};
    EXPECT_EQ(weighedPrice(2), (Price{7, 5}));
    // Bags are numbered 1 to 5, so 0 and 6 are the nearest numbers outside and must give a zero
    // price.
    EXPECT_EQ(weighedPrice(0), Price{});
    EXPECT_EQ(weighedPrice(6), Price{});
    pv::random::seed(3);
    for (int i = 0; i < 200; ++i) {
        Price p = randomPrice();
        EXPECT_LE(p.whole, 39);
        EXPECT_LE(p.cents, 99);
    }
}

TEST(CheckoutFlows, UnknownFlowsBringNothingAndNoCustomer) {
    for (int flow : {0, 3, 7, 8, 70, 73, -1}) {
        EXPECT_EQ(itemCount(flow), 0) << flow;
        EXPECT_TRUE(goodsOfFlow(flow, {}).empty()) << flow;
        // Code 3 does name a customer in the candy flow, so an empty answer here comes from the
        // flow and not from the code.
        EXPECT_FALSE(customerForFlow(flow, 3)) << flow;
        EXPECT_EQ(drawCustomerCode(flow), 0) << flow;
    }
}

// A code means nothing without its flow: 1 is Mom1 for fresh food but Mom2 for candy. Code 0 is
// valid for fresh food, while candy takes only 1 to 6, so 0 and 7 test both ends of its range.
TEST(CheckoutFlows, CustomerTables) {
    struct Case {
        int flow, code;
        std::optional<Customer> who;
    } cases[] = {
        {FlowFreshFood, 0, Customer::Mom1},    {FlowFreshFood, 4, Customer::Mom2},  {FlowFreshFood, 5, Customer::Mom3},
        {FlowFreshFood, 1, Customer::Mom1},    {FlowCake, 6, Customer::Mom1},       {FlowCake, 5, Customer::Mom3},
        {FlowCandy, 1, Customer::Mom2},        {FlowCandy, 3, Customer::Mom1},      {FlowCandy, 4, Customer::Mom4},
        {FlowCandy, 6, Customer::Man2},        {FlowCandy, 0, std::nullopt},        {FlowCandy, 7, std::nullopt},
        {FlowShoppingList, 2, Customer::Mom2}, {FlowShoppingList, 3, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(customerForFlow(c.flow, c.code), c.who) << c.flow << " " << c.code;
}

TEST(CheckoutFlows, GoodsFollowTheHandOverGlobals) {
    // Entry 0 is a filler, as the picks count from 1: six entries make five bags. The returned
    // list counts from 0, so bags[4] is made from pick 5, which is 24, and carries bag number 5.
    Phase_1_Rendum_number = {0, 4, 9, 13, 20, 24};
    auto bags = goodsOfFlow(FlowFreshFood, {});
    ASSERT_EQ(bags.size(), 5u);
    EXPECT_EQ(bags[4].picture, "Shopping_machine_food-bag24.png");
    EXPECT_EQ(bags[4].weighedBag, 5);

    Phase2_MainBunch = 3;
    // Entry 0 is skipped again and only the next six are used, 8 2 5 1 7 3. The 4, 6 and 9 at the
    // end must not appear.
    candySelected = {0, 8, 2, 5, 1, 7, 3, 4, 6, 9};
    auto list = goodsOfFlow(FlowShoppingList, {});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].picture, "Phase2_Bunch3_ScanItem_8.png");
    EXPECT_EQ(list[5].picture, "Phase2_Bunch3_ScanItem_3.png");

    // Paper and ribbon are paired by index: (2, 1), (2, 1) and (6, 3).
    ph7_paper = {0, 2, 2, 6};
    ph7_ribbon = {0, 1, 1, 3};
    auto cakes = goodsOfFlow(FlowCake, {});
    ASSERT_EQ(cakes.size(), 3u);
    EXPECT_EQ(cakes[0].picture, cakes[1].picture); // the same wrapping twice, two alike boxes
    EXPECT_EQ(cakes[2].ribbon, "ph7_view2_ribbon03.png");

    pv::random::seed(11);
    for (int round = 0; round < 50; ++round) {
        auto candies = drawCandies();
        // A set drops repeats, so three entries mean three different candies.
        std::set<int> distinct(candies.begin(), candies.end());
        EXPECT_EQ(distinct.size(), 3u);
        for (int c : candies) EXPECT_TRUE(c >= 1 && c <= 8);
    }
}

TEST(CheckoutMoney, EveryPieceIsAcceptedWhereItsHintPoints) {
    // The drawn sizes of the money: coins of 64 to 84 units, notes of 132 x 70.
    const std::array<pv::Size, 9> drawn{
        {{}, {64, 64}, {70, 70}, {78, 78}, {84, 84}, {132, 70}, {132, 70}, {132, 70}, {132, 70}}};
    for (int kind = 1; kind <= kMoneyKinds; ++kind) {
        const MoneyKind& k = moneyKind(kind);
        const pv::Size size = drawn[static_cast<size_t>(kind)];
        // With the finger on the hint point, the piece rides up to 100 above it (less where it
        // was taken from the back of the counter).
        for (float lift : {0.0f, 100.0f}) {
            // The rectangle is centred on the lifted point. A 64-unit coin lifted by 100 covers 68
            // to 132 above the hint, so its compartment must reach that high for the drop to
            // count.
            pv::Rect carried{k.hint.x - size.width / 2, k.hint.y + lift - size.height / 2, size.width, size.height};
            EXPECT_TRUE(k.compartment.intersects(carried)) << "kind " << kind << " lifted " << lift;
        }
        // No other kind's compartment holds this kind's hint point.
        for (int other = 1; other <= kMoneyKinds; ++other)
            if (other != kind) {
                // Tests the bare point, not the carried rectangle, so a piece that overlaps a
                // neighbouring compartment does not fail here.
                EXPECT_FALSE(moneyKind(other).compartment.contains(k.hint)) << kind << " in " << other;
            }
    }
}

TEST(CheckoutMoney, StockLiesInItsOwnCompartment) {
    // The drawer's bottom-left corner stands at (72, 40) when it is open.
    const pv::Vec2 drawerCorner{72, 40};
    ASSERT_EQ(drawerStock().size(), 30u);
    for (const auto& piece : drawerStock()) {
        // Stock positions are relative to the drawer, compartments to the screen: a piece at (10,
        // 10) shows at (82, 50).
        pv::Vec2 onScreen{piece.at.x + drawerCorner.x, piece.at.y + drawerCorner.y};
        const pv::Rect& own = moneyKind(piece.kind).compartment;
        // Grows the compartment by 60 on every side, hence 120 on each dimension.
        pv::Rect near{own.minX() - 60, own.minY() - 60, own.size.width + 120, own.size.height + 120};
        EXPECT_TRUE(near.contains(onScreen)) << "kind " << piece.kind;
    }
    pv::random::seed(5);
    for (int i = 0; i < 100; ++i) {
        auto pay = drawPayment();
        EXPECT_TRUE(pay.size() >= 4 && pay.size() <= 7);
    }
}

} // namespace
} // namespace checkout
