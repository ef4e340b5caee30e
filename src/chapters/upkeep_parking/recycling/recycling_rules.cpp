/*
 * Sorts items into bins and draws each round's numbers and products, keeping no state: the caller
 * hands back the drawn numbers and previous product.
 */
#include "chapters/upkeep_parking/recycling/recycling_rules.h"

#include "platform/base/random.h"
#include "shell/scene_kit.h"

namespace recycling {

Bin binOfItem(int item) {
    if (item <= 2) return kLeft;
    if (item <= 4) return kMiddle;
    return kRight;
}

int itemsFor(Bin bin) { return bin == kRight ? 3 : 2; }

std::array<int, 3> drawItemNumbers() {
    const auto drawn = chance::distinct(3, 7);
    return {drawn[0], drawn[1], drawn[2]};
}

int pictureOfItem(int item, const std::array<int, 3>& numbers) {
    // Items of one bin use different indexes, so their pictures differ: {4, 1, 7} gives items 5,
    // 6, 7 those numbers.
    switch (item) {
    case 1:
    case 3:
    case 5: return numbers[0];
    case 2:
    case 4:
    case 6: return numbers[1];
    default: return numbers[2];
    }
}

int drawProduct(int previous) {
    // A previous of 0, as before the first round, excludes nothing.
    int product = static_cast<int>(pv::random::arc4random() & 3) + 1;
    while (product == previous) product = static_cast<int>(pv::random::arc4random() & 3) + 1;
    return product;
}

} // namespace recycling
