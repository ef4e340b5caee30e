#pragma once
// The checkout counter's rules that need no screen: which goods and which customer each flow
// brings to the till, the till's sum, and the eight kinds of money with their compartments.
// The four checkout scenes read these tables; the tests check them without drawing anything.

#include "app/globals.h"
#include "platform/base/geometry.h"
#include "shell/customers.h"
#include "shell/scene_kit.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace checkout {

// Flows ---------------------------------------------------------------------------------------

/// The flows that end at the checkout; any other runningView brings no goods and no customer.
bool isCheckoutFlow(int flow);

/// How many goods a flow brings: 5 fresh-food bags, 6 shopping-list items, 3 candy pockets or
/// 3 cake boxes; 0 for an unknown flow.
int itemCount(int flow);

/// One item on the belt or the packing table: its picture, and for cakes the wrapping laid on
/// the box (empty names when the flow has none).
struct Goods {
    std::string picture;
    std::string ribbon, card, bow;
    FoodKind food = 0;  ///< flow 1: the kind in the bag
    int weighedBag = 0; ///< flow 1: the row of the weighed prices
};

/// The goods of a flow in scan order, read from the hand-over globals: the stall's five kinds,
/// the shopping list's six items, the three candies (as `candyNumbers` gives them) or the three
/// boxed cakes. Empty for an unknown flow.
std::vector<Goods> goodsOfFlow(int flow, std::span<const int> candyNumbers);

/// The pictures of the shared goods family: the weighed bag and the product of each food
/// kind, the shopping list's scan items 1 to 8 by shelf set, the candy pockets, the wrapped cake box
/// and what lies on it.
inline constexpr NameFormat kFoodBagPicture{"Shopping_machine_food-bag%d.png", {1, 24}};
inline constexpr NameFormat kFoodProductPicture{"Shopping_machine_product%d.png", {1, 24}};
inline constexpr NameFormat kScanItemPicture{"Phase2_Bunch%d_ScanItem_%d.png", {1, 3}, {1, 8}};
inline constexpr NameFormat kCandyPocketPicture{"bagPackingView_pocket_candy0%d.png", {1, 8}};
inline constexpr NameFormat kCakeBoxPicture{"ph7_view2_paper0%d.png", {1, 6}};
inline constexpr NameFormat kRibbonPicture{"ph7_view2_ribbon0%d.png", {1, 6}};
inline constexpr NameFormat kCardPicture{"ph7_view2_card0%d.png", {1, 6}};
inline constexpr NameFormat kBowPicture{"ph7_view2_bow0%d.png", {1, 6}};
inline constexpr NameFormat kMoneyPicture{"moneyView_coin0%d.png", {1, 8}};

std::string foodBagPicture(FoodKind kind);
std::string foodProductPicture(FoodKind kind);
std::string scanItemPicture(int bunch, int item);
std::string candyPocketPicture(int candy);
std::string cakeBoxPicture(int paper);

/// Three distinct candy numbers 1 to 8 for the candy flow, drawn as (arc4random() & 7) + 1,
/// a repeat thrown away.
std::array<int, 3> drawCandies();

// Customers -----------------------------------------------------------------------------------

/// The code that the scanner stores in characterselected for a flow (flows 1 and 72: one of
/// cakeViewrandChar[1..3]; 71: one of candyViewrandChar[1..3]; 2: MomNumber 1 or 2), drawn
/// through the one source of chance. 0 for an unknown flow.
int drawCustomerCode(int flow);

/// The customer that a flow shows for the code in characterselected: flows 1 and 72 read it as
/// a ShopperCode (Mom_2 for 4, Mom_3 for 5, Mom_1 otherwise), 71 as a CandyShopperCode (1 to 6,
/// else none), 2 as a MomNumber (1 or 2, else none). None for an unknown flow.
std::optional<Customer> customerForFlow(int flow, int code);

// Prices --------------------------------------------------------------------------------------

/// The four display digits of a price: tens, units, tenths, hundredths. The tens digit holds
/// every whole digit above the units (so 123 shows "12" and "3").
struct Digits {
    int tens = 0, units = 0, tenths = 0, hundredths = 0;
};
Digits digitsOf(const Price& price);

/// A random price as the till draws one: tens (arc4random() & 3), units, hundredths and tenths
/// (each arc4random() % 10), in that order, so 0.00 to 39.99.
Price randomPrice();

/// The price weighed for bag `row` (1 to 5), read from phase1_rendom_Display_number.
Price weighedPrice(int row);

/// The till: the true sum of the prices scanned, cents included.
class Till {
public:
    void add(const Price& price) { total_ = total_ + price; }
    Price total() const { return total_; }

private:
    Price total_;
};

// Money ---------------------------------------------------------------------------------------

/// One of the eight kinds of money and its drawer compartment. Boxes are design-space
/// rectangles in the scene layer; drop spots are in the drawer's own pixels.
struct MoneyKind {
    pv::Vec2 hint;        ///< where the hand points
    pv::Rect compartment; ///< a piece whose box meets this is in its compartment
    int dropX, dropXCount, dropY, dropYCount;
    pv::Vec2 burst;
    const char* dropSound; ///< nullptr: notes fall silently
};

inline constexpr int kMoneyKinds = 8;
/// Kind 1 to 8.
const MoneyKind& moneyKind(int kind);
std::string moneyPicture(int kind);

/// The stock lying in the drawer: kind and drawer point of each of the 30 pieces, in the order
/// they are made.
struct StockPiece {
    int kind;
    pv::Vec2 at;
};
const std::vector<StockPiece>& drawerStock();

/// Where the pieces to pay wait on the counter, 1 to 7.
const std::array<pv::Vec2, 8>& moneyHomes();

/// The payment: 4 to 7 pieces, each of a kind 1 to 8 (kinds may repeat).
std::vector<int> drawPayment();

} // namespace checkout
