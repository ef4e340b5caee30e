#pragma once
// What the food counter decides without a screen: the twelve items and the kind of thing each
// is, the customers' wishes, who comes next, and which line a customer says for a wish.

#include "app/globals.h"
#include "shell/formed_names.h"

#include <span>
#include <vector>

namespace food_counter {

inline constexpr int kItemCount = 12;
inline constexpr int kCustomers = 8;

/// The kinds of thing that a customer's order voice names.
enum class Category { Food, IceCream, ColdDrink };

/// The kind of item 1 to 12.
Category categoryOf(int item);
/// Items that show a picture of their own while held (lifted off their stand or basket).
bool hasHeldPicture(int item);

/// The item on the counter, held (only those with a held picture), on the plate and in the
/// thought cloud; the counter of customers served.
inline constexpr NameFormat kTablePicture{"ph3_table_item%d.png", {1, kItemCount}};
inline constexpr NameFormat kHeldPicture{"ph3_table_item_second%d.png", {1, kItemCount}};
inline constexpr NameFormat kPlatePicture{"ph3_plate_item%d.png", {1, kItemCount}};
inline constexpr NameFormat kWishPicture{"ph3_popup_item%d.png", {1, kItemCount}};
inline constexpr NameFormat kServedPicture{"%d.png", {0, kCustomers}};

/// A wish: one to three distinct items of 1 to 12, in the order drawn. It always takes four
/// item draws from the chance source.
std::vector<int> drawWish();
/// The next customer: a ShopperCode 1 to 6 that differs from the one before.
ShopperCode drawCustomer(ShopperCode previous);

/// The line a customer says for the wish: thirsty, an ice cream, "an ice cream and a cold
/// drink" for two or three of those, else hungry.
const char* orderVoice(std::span<const int> wish);

} // namespace food_counter
