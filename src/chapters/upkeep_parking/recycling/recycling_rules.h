#pragma once
// What the recycling yard decides without a screen: which bin takes which of the truck's seven
// items, the item numbers of a round, and the product a bin's machine makes.

#include <array>

namespace recycling {

/// The bins by place, numbered as their machines are: 1 right, 2 middle, 3 left.
enum Bin { kRight = 1, kMiddle = 2, kLeft = 3 };

/// The bin that takes item 1 to 7: items 1 and 2 the left bin, 3 and 4 the middle, 5 to 7 the right.
Bin binOfItem(int item);
/// How many of a round's items each bin takes.
int itemsFor(Bin bin);

/// A round's three different item numbers 1 to 7: items 1 and 2 of a kind show the first and
/// second, the right bin's three items all three.
std::array<int, 3> drawItemNumbers();
/// The item number (1 to 7) that item 1 to 7 of the round shows.
int pictureOfItem(int item, const std::array<int, 3>& numbers);

/// The product 1 to 4 a bin's machine makes: never the one it made the round before.
int drawProduct(int previous);

} // namespace recycling
