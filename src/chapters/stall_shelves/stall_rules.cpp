/*
 * Works out in plain numbers which items form a kind, which kinds are drawn as rotten or wanted,
 * and what the cart accepts. A StallList starts from the wanted kinds; a successful pick strikes
 * the kind off and takes its whole group away, and the hint and page queries read what is still
 * wanted.
 */
#include "chapters/stall_shelves/stall_rules.h"

#include "shell/scene_kit.h"

#include <algorithm>

namespace stall {

// Kind 1 has three items and the later ones four, so the division fits from item 4 on: 4 to 7 give
// kind 2, and 92 to 95 give kind 24. Item 96 belongs to no kind and gives 0.
FoodKind kindOfItem(int item) {
    if (item >= 1 && item <= 3) return 1;
    if (item >= 4 && item <= 95) return item / 4 + 1;
    return 0;
}

// The inverse of kindOfItem: kind 3 starts at item 8 and covers 8 to 11.
Group groupOfKind(FoodKind kind) {
    if (kind == 1) return {1, 3};
    if (kind >= 2 && kind <= kKinds) return {4 * (kind - 1), 4};
    return {};
}

// Kind 1 answers its last item, the others their first, such as 8 for kind 3. The kind must be a
// real one, as 0 would give -4.
int placeOfRottenKind(FoodKind kind) { return kind == 1 ? 3 : 4 * (kind - 1); }

const std::array<pv::Vec2, kItems + 1> kHomePoints{{
    {0, 0},
    // page 1, top row
    {179, 707},
    {224, 705},
    {262, 708},
    {466, 704},
    {337, 701},
    {382, 702},
    {433, 702},
    {645, 720},
    {535, 718},
    {572, 722},
    {610, 720},
    {743, 718},
    {784, 716},
    {816, 716},
    {854, 716},
    // page 1, middle row
    {256, 564},
    {155, 564},
    {193, 562},
    {229, 560},
    {323, 566},
    {366, 566},
    {415, 567},
    {466, 564},
    {539, 575},
    {583, 575},
    {628, 574},
    {676, 574},
    {754, 572},
    {798, 573},
    {840, 573},
    {877, 570},
    // page 1, bottom row
    {107, 427},
    {136, 457},
    {173, 426},
    {217, 434},
    {470, 435},
    {311, 436},
    {367, 436},
    {416, 433},
    {548, 437},
    {598, 436},
    {648, 434},
    {692, 433},
    {765, 442},
    {805, 444},
    {841, 449},
    {881, 445},
    // page 2, top row
    {1107, 678},
    {1119, 718},
    {1164, 679},
    {1173, 719},
    {1280, 681},
    {1278, 713},
    {1357, 684},
    {1352, 715},
    {1472, 679},
    {1470, 720},
    {1518, 679},
    {1565, 687},
    {1666, 706},
    {1696, 705},
    {1723, 703},
    {1758, 702},
    // page 2, middle row
    {1074, 556},
    {1109, 557},
    {1134, 557},
    {1180, 558},
    {1253, 554},
    {1260, 587},
    {1321, 552},
    {1355, 579},
    {1466, 566},
    {1509, 564},
    {1549, 564},
    {1598, 564},
    {1674, 565},
    {1713, 568},
    {1748, 574},
    {1790, 572},
    // page 2, bottom row
    {1057, 407},
    {1124, 407},
    {1157, 417},
    {1089, 436},
    {1232, 424},
    {1274, 424},
    {1311, 425},
    {1363, 427},
    {1480, 429},
    {1539, 429},
    {1609, 427},
    {1553, 459},
    {1699, 412},
    {1744, 417},
    {1786, 421},
    {1826, 422},
    // the one item of no kind
    {1306, 580},
}};

StallDraw StallDraw::draw() {
    StallDraw d;
    // Each draw is one of the kinds but the hidden one, numbered past it.
    auto skipHidden = [](int k) { return k >= kBehindTheStallKeepers ? k + 1 : k; };
    // Both draws run over one kind fewer, and the shift makes up for it while keeping the numbers
    // distinct. If the hidden kind were 5, a drawn 4 would stay 4 and a drawn 5 would become 6.
    auto rotten = chance::distinct(kRotten, kPageOneKinds - 1);
    auto wanted = chance::distinct(kWanted, kKinds - 1);
    std::transform(rotten.begin(), rotten.end(), d.rotten.begin(), skipHidden);
    std::transform(wanted.begin(), wanted.end(), d.wanted.begin(), skipHidden);
    return d;
}

StallList::StallList(const std::array<FoodKind, kWanted>& wanted) : wanted_(wanted) {
    for (FoodKind k : wanted_)
        if (k >= 1 && k <= kKinds) stillWanted_[static_cast<size_t>(k)] = true;
}

bool StallList::canPickUp(int item) const { return item >= 1 && item <= kItems && !taken_[static_cast<size_t>(item)]; }

// Stays true after the kind has been picked, unlike cartTakes, because wanted_ never changes here.
bool StallList::listed(int item) const {
    FoodKind k = kindOfItem(item);
    return k != 0 && std::find(wanted_.begin(), wanted_.end(), k) != wanted_.end();
}

bool StallList::cartTakes(int item) const {
    FoodKind k = kindOfItem(item);
    return canPickUp(item) && k != 0 && stillWanted_[static_cast<size_t>(k)];
}

std::optional<int> StallList::pick(int item) {
    if (!cartTakes(item)) return std::nullopt;
    FoodKind k = kindOfItem(item);
    stillWanted_[static_cast<size_t>(k)] = false;
    Group g = groupOfKind(k);
    // Taking the whole group, not just the picked item, stops canPickUp for the rest of that kind.
    for (int i = g.first; i < g.first + g.size; ++i) taken_[static_cast<size_t>(i)] = true;
    ++picked_;
    // The answer is a position in wanted_ counted from 0. The search finds the kind, since
    // stillWanted_ was filled from wanted_.
    return static_cast<int>(std::find(wanted_.begin(), wanted_.end(), k) - wanted_.begin());
}

FoodKind StallList::nextHintKind() const {
    // Goes by kind number, not by the order of wanted_.
    for (FoodKind k = 1; k <= kKinds; ++k)
        if (stillWanted_[static_cast<size_t>(k)]) return k;
    return 0;
}

// Also true from the start when no wanted kind is on page one.
bool StallList::pageOneDone() const {
    for (FoodKind k = 1; k <= kPageOneKinds; ++k)
        if (stillWanted_[static_cast<size_t>(k)]) return false;
    return true;
}

} // namespace stall
