/*
 * Keeps one customer's list as three unit tags, where 0 marks a free bubble. serve must come
 * first, as place refuses until a customer is set; the checks then compare each tag's display with
 * the wall's wish table.
 */
#include "chapters/stall_shelves/shopping_list.h"
#include <algorithm>

#include "shell/scene_kit.h"

namespace shelves {

bool ShoppingList::serve(int customer) {
    if (customer < 1 || customer > kCustomers) return false;
    customer_ = customer;
    tags_ = {};
    return true;
}

bool ShoppingList::holds(int display) const {
    return std::ranges::any_of(tags_, [&](int tag) { return tag != 0 && displayOfTag(tag) == display; });
}

// Free bubbles need not be at the end: if takeBackWrong empties only bubble 2, the next unit lands
// there. Repeated displays are not refused here; holds answers that.
std::optional<int> ShoppingList::place(int unitTag) {
    if (customer_ == 0) return std::nullopt;
    for (int k = 1; k <= kBubbles; ++k) {
        int& tag = tags_[static_cast<size_t>(k - 1)];
        if (tag == 0) {
            tag = unitTag;
            return k;
        }
    }
    return std::nullopt;
}

int ShoppingList::tagIn(int bubble) const {
    return bubble >= 1 && bubble <= kBubbles ? tags_[static_cast<size_t>(bubble - 1)] : 0;
}

bool ShoppingList::rightIn(int bubble) const {
    int tag = tagIn(bubble);
    return tag != 0 && wants(bunch_, customer_, displayOfTag(tag));
}

int ShoppingList::placed() const {
    int n = 0;
    for (int tag : tags_) n += tag != 0 ? 1 : 0;
    return n;
}

bool ShoppingList::complete() const {
    for (int k = 1; k <= kBubbles; ++k)
        if (!rightIn(k)) return false;
    return true;
}

std::vector<ShoppingList::Refused> ShoppingList::takeBackWrong() {
    std::vector<Refused> refused;
    for (int k = 1; k <= kBubbles; ++k) {
        int& tag = tags_[static_cast<size_t>(k - 1)];
        // rightIn reads the same tag, so it has to be asked before the tag is cleared.
        if (tag != 0 && !rightIn(k)) {
            refused.push_back({k, tag});
            tag = 0;
        }
    }
    return refused;
}

int ShoppingList::peek() const {
    bool anyLeft = false;
    for (int k = 1; k <= kWants; ++k) anyLeft = anyLeft || !holds(wantedDisplay(bunch_, customer_, k));
    // The loop below ends only by finding a display not yet listed, so a list holding all three
    // must leave here.
    if (!anyLeft || customer_ == 0) return 0;
    for (;;) {
        int display = wantedDisplay(bunch_, customer_, chance::number(kWants));
        if (!holds(display)) return display;
    }
}

} // namespace shelves
