/*
 * Turns the choices handed over in globals into goods, customers and prices for the till, and
 * holds the fixed tables for money. A flow number selects the branch for goods and customers, and
 * an unknown flow ends in an empty or zero result instead of a failure. The hand-over arrays are
 * read from slot 1, while the returned vectors count from 0. drawCustomerCode and customerForFlow
 * belong together: the second decodes what the first draws.
 */
#include "checkout/checkout_rules.h"

#include "platform/base/random.h"

#include <algorithm>

namespace checkout {
namespace {

// Clearing the top bit keeps the int non-negative, so draw() % 10 gives 0 to 9; a negative value
// would give a negative remainder and an index below the table.
int draw() { return static_cast<int>(pv::random::arc4random() & 0x7fffffff); }

} // namespace

bool isCheckoutFlow(int flow) {
    return flow == FlowFreshFood || flow == FlowShoppingList || flow == FlowCandy || flow == FlowCake;
}

int itemCount(int flow) {
    switch (flow) {
    case FlowFreshFood: return 5;
    case FlowShoppingList: return 6;
    case FlowCandy:
    case FlowCake: return 3;
    default: return 0;
    }
}

std::string foodBagPicture(FoodKind kind) { return kFoodBagPicture(kind); }
std::string foodProductPicture(FoodKind kind) { return kFoodProductPicture(kind); }
std::string scanItemPicture(int bunch, int item) { return kScanItemPicture(bunch, item); }
std::string candyPocketPicture(int candy) { return kCandyPocketPicture(candy); }
std::string cakeBoxPicture(int paper) { return kCakeBoxPicture(paper); }

std::vector<Goods> goodsOfFlow(int flow, std::span<const int> candyNumbers) {
    std::vector<Goods> goods;
    const int count = itemCount(flow);
    for (int i = 1; i <= count; ++i) {
        Goods g;
        switch (flow) {
        case FlowFreshFood:
            g.food = Phase_1_Rendum_number[static_cast<size_t>(i)];
            g.weighedBag = i;
            g.picture = foodBagPicture(g.food);
            break;
        case FlowShoppingList:
            g.picture = scanItemPicture(Phase2_MainBunch, candySelected[static_cast<size_t>(i)]);
            break;
        case FlowCandy:
            // The span counts from 0 and candySelected from 1: i = 2 reads candyNumbers[1], or
            // candySelected[2] when the span holds fewer than two numbers.
            g.picture = candyPocketPicture(static_cast<size_t>(i - 1) < candyNumbers.size()
                                               ? candyNumbers[static_cast<size_t>(i - 1)]
                                               : candySelected[static_cast<size_t>(i)]);
            break;
        case FlowCake: {
            auto at = static_cast<size_t>(i);
            g.picture = cakeBoxPicture(ph7_paper[at]);
            g.ribbon = kRibbonPicture(ph7_ribbon[at]);
            g.card = kCardPicture(ph7_card[at]);
            g.bow = kBowPicture(ph7_bow[at]);
            break;
        }
        default: break;
        }
        goods.push_back(std::move(g));
    }
    return goods;
}

std::array<int, 3> drawCandies() {
    // -1 cannot match a draw of 1 to 8, so unfilled places do not count as repeats. A repeat
    // leaves `filled` where it is: draws of 3, 3, 7, 1 give 3, 7, 1.
    std::array<int, 3> drawn{-1, -1, -1};
    size_t filled = 0;
    while (filled < drawn.size()) {
        int u = static_cast<int>(pv::random::arc4random() & 7) + 1;
        if (std::find(drawn.begin(), drawn.end(), u) == drawn.end()) drawn[filled++] = u;
    }
    return drawn;
}

int drawCustomerCode(int flow) {
    switch (flow) {
    case FlowFreshFood:
    case FlowCake: return cakeViewrandChar[static_cast<size_t>(draw() % 3 + 1)];
    case FlowCandy: return candyViewrandChar[static_cast<size_t>(draw() % 3 + 1)];
    case FlowShoppingList: return (pv::random::arc4random() & 1) == 0 ? 1 : 2;
    default: return 0;
    }
}

std::optional<Customer> customerForFlow(int flow, int code) {
    switch (flow) {
    case FlowFreshFood:
    case FlowCake:
        if (code == 4) return Customer::Mom2;
        if (code == 5) return Customer::Mom3;
        return Customer::Mom1;
    case FlowCandy:
        if (code < 1 || code > 6) return std::nullopt;
        return customerOfCandyShopperCode(code);
    case FlowShoppingList:
        if (code != 1 && code != 2) return std::nullopt;
        return customerOfMomNumber(code);
    default: return std::nullopt;
    }
}

// Whole-number division splits each part in two: 7.05 gives tens 0, units 7, tenths 0, hundredths
// 5. Nothing caps the tens here, and DigitDisplay relies on that to find the hundreds.
Digits digitsOf(const Price& price) { return {price.whole / 10, price.whole % 10, price.cents / 10, price.cents % 10}; }

Price randomPrice() {
    int tens = static_cast<int>(pv::random::arc4random() & 3);
    int units = draw() % 10;
    // Hundredths are drawn before tenths, in statements of their own, because C++ does not fix the
    // order in which a call evaluates its arguments.
    int hundredths = draw() % 10;
    int tenths = draw() % 10;
    return Price::fromDigits(tens, units, tenths, hundredths);
}

Price weighedPrice(int row) {
    if (row < 1 || row > 5) return {};
    const auto& digits = phase1_rendom_Display_number[static_cast<size_t>(row)];
    // Slots 1 and 2 give the whole digits, 4 and 5 the cents; slot 3 is skipped.
    return Price::fromDigits(digits[1], digits[2], digits[4], digits[5]);
}

// Each compartment box covers the coins or notes that lie in it, and reaches into the piece
// carried with the finger on the point the hand shows, which rides up to 100 above the finger:
// the notes' boxes, in the front row, reach 10 over the bottom of a note carried so.
const MoneyKind& moneyKind(int kind) {
    static const std::array<MoneyKind, kMoneyKinds> kinds{{
        {{240, 359}, {189, 340, 151, 146}, 124, 88, 298, 49, {247, 355}, "coin drop.mp3"},
        {{416, 351}, {350, 321, 125, 148}, 318, 56, 298, 37, {402, 348}, "coin drop.mp3"},
        {{594, 347}, {539, 318, 120, 158}, 489, 63, 298, 40, {588, 354}, "coin drop.mp3"},
        {{761, 364}, {709, 324, 124, 167}, 656, 87, 301, 52, {775, 360}, "coin drop.mp3"},
        {{234, 233}, {189, 180, 95, 128}, 159, 9, 187, 13, {238, 226}, nullptr},
        {{404, 220}, {302, 162, 80, 133}, 322, 28, 177, 17, {418, 228}, nullptr},
        {{589, 209}, {473, 173, 80, 111}, 485, 37, 172, 16, {597, 220}, nullptr},
        {{771, 221}, {649, 173, 80, 123}, 676, 36, 185, 14, {776, 229}, nullptr},
    }};
    // The clamp keeps the index inside the table: kind 0 reads the entry of kind 1, and kind 12
    // that of kind 8.
    return kinds[static_cast<size_t>(std::clamp(kind, 1, kMoneyKinds) - 1)];
}

std::string moneyPicture(int kind) { return kMoneyPicture(kind); }

const std::vector<StockPiece>& drawerStock() {
    static const std::vector<StockPiece> stock = [] {
        const std::array<std::vector<pv::Vec2>, 9> at{{
            {},
            {{122, 298}, {194, 293}, {140, 357}, {196, 348}, {157, 302}},
            {{308, 292}, {309, 341}, {362, 292}, {363, 337}},
            {{466, 343}, {472, 291}, {527, 293}, {523, 345}},
            {{681, 312}, {642, 300}, {638, 356}, {716, 304}, {716, 353}},
            {{167, 187}, {164, 193}, {159, 199}},
            {{339, 177}, {336, 184}, {332, 193}},
            {{501, 172}, {498, 179}, {495, 187}},
            {{671, 185}, {675, 191}, {666, 198}},
        }};
        // The loop limits below match the row lengths above: five points for kinds 1 and 4, four
        // for 2 and 3, three for 5 to 8, so 10 + 8 + 12 = 30 pieces. A row shortened without its
        // loop would be read past its end.
        std::vector<StockPiece> pieces;
        // Kinds 1 and 4 in turn five times, then 2 and 3 four times, then 5 to 8 three times.
        for (size_t i = 0; i < 5; ++i)
            for (int k : {1, 4}) pieces.push_back({k, at[static_cast<size_t>(k)][i]});
        for (size_t i = 0; i < 4; ++i)
            for (int k : {2, 3}) pieces.push_back({k, at[static_cast<size_t>(k)][i]});
        for (size_t i = 0; i < 3; ++i)
            for (int k : {5, 6, 7, 8}) pieces.push_back({k, at[static_cast<size_t>(k)][i]});
        return pieces;
    }();
    return stock;
}

const std::array<pv::Vec2, 8>& moneyHomes() {
    // Slot 0 only pads the array, so that piece n waits at homes[n]; the seven places after it
    // match the largest payment of drawPayment.
    static const std::array<pv::Vec2, 8> homes{
        {{0, 0}, {298, 625}, {423, 582}, {446, 674}, {562, 646}, {604, 570}, {718, 579}, {736, 688}}};
    return homes;
}

std::vector<int> drawPayment() {
    // Adding the bit worth 4 to a value of 0 to 3 gives 4 to 7: 0 becomes 4, 2 becomes 6.
    int count = static_cast<int>((pv::random::arc4random() & 3) | 4);
    // Eight kinds are drawn whatever the count, so a payment takes nine random numbers in total;
    // the surplus is cut off afterwards.
    std::vector<int> kinds(8);
    for (auto& k : kinds) k = static_cast<int>(pv::random::arc4random() & 7) + 1;
    kinds.resize(static_cast<size_t>(count));
    return kinds;
}

} // namespace checkout
