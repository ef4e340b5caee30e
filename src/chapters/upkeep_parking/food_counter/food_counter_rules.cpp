/*
 * Decides from its arguments and the chance source alone and keeps nothing between calls, so the
 * caller must hand the last code back to drawCustomer, and orderVoice judges only the wish it is
 * given.
 */
#include "chapters/upkeep_parking/food_counter/food_counter_rules.h"

#include "shell/scene_kit.h"

#include <algorithm>

namespace food_counter {

namespace {
constexpr int kDrawsPerWish = 4;
} // namespace

Category categoryOf(int item) {
    if (item >= 2 && item <= 6) return Category::IceCream;
    if (item == 9 || item == 10) return Category::ColdDrink;
    return Category::Food;
}

bool hasHeldPicture(int item) {
    switch (item) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
    case 12: return true;
    default: return false;
    }
}

std::vector<int> drawWish() {
    const int wanted = chance::number(3);
    // Four items are drawn whatever the wish's size (one that is already in the wish is drawn
    // again); the first ones make the wish and the rest are dropped.
    std::vector<int> wish;
    // Only items already in the wish are refused, so dropped ones may repeat: with one wanted,
    // draws of 5, 5, 7, 7, 2 give the wish {5}, and the second 5 is not counted.
    for (int accepted = 0; accepted < kDrawsPerWish;) {
        const int item = chance::number(kItemCount);
        if (std::ranges::find(wish, item) != wish.end()) continue;
        ++accepted;
        if (static_cast<int>(wish.size()) < wanted) wish.push_back(item);
    }
    return wish;
}

ShopperCode drawCustomer(ShopperCode previous) {
    ShopperCode code = chance::number(6);
    while (code == previous) code = chance::number(6);
    return code;
}

const char* orderVoice(std::span<const int> wish) {
    if (wish.size() == 1) {
        switch (categoryOf(wish.front())) {
        case Category::ColdDrink: return "I AM THURSTY.mp3";
        case Category::IceCream: return "i need an ice cream.mp3";
        case Category::Food: return "I AM HUNGRY .mp3";
        }
    }
    // all_of is true for an empty range, so the empty check keeps an empty wish on the hungry
    // line.
    const bool treats =
        !wish.empty() && std::ranges::all_of(wish, [](int item) { return categoryOf(item) != Category::Food; });
    return treats ? "i want to have an ice cream and cold drink.mp3" : "I AM HUNGRY .mp3";
}

} // namespace food_counter
