/*
 * Answers every question about the shelf wall from fixed tables, picked by bunch and then by
 * display, slot or customer. Callers count from 1, and the lookups check each number before
 * turning it into an array index. A number out of range gives 0 or a default point instead of a
 * read outside the table, and wants builds on that 0. The picture functions only assemble file
 * names and check nothing.
 */
#include "chapters/stall_shelves/shelf_wall.h"

#include <string>

namespace shelves {
namespace {

using Units = std::array<pv::Vec2, kUnits>;
// [bunch 1..3][display 1..12]: the points of units 1, 2 and 3.
constexpr std::array<std::array<Units, kDisplays>, kBunches> kGrid{{
    {{
        {{{822, 602}, {790, 588}, {802, 625}}},
        {{{650, 595}, {532, 595}, {575, 610}}},
        {{{385, 597}, {430, 618}, {336, 613}}},
        {{{143, 584}, {185, 588}, {225, 587}}},
        {{{155, 453}, {236, 454}, {198, 472}}},
        {{{341, 452}, {387, 477}, {453, 448}}},
        {{{608, 452}, {665, 450}, {566, 467}}},
        {{{775, 454}, {866, 453}, {818, 476}}},
        {{{875, 317}, {788, 313}, {823, 324}}},
        {{{665, 322}, {544, 314}, {591, 336}}},
        {{{383, 323}, {445, 342}, {326, 336}}},
        {{{147, 322}, {189, 339}, {240, 321}}},
    }},
    {{
        {{{159, 596}, {201, 607}, {182, 625}}},
        {{{409, 594}, {325, 592}, {359, 621}}},
        {{{517, 598}, {659, 598}, {573, 607}}},
        {{{861, 599}, {757, 598}, {822, 621}}},
        {{{777, 448}, {792, 471}, {808, 488}}},
        {{{631, 460}, {533, 461}, {583, 473}}},
        {{{333, 448}, {376, 480}, {449, 453}}},
        {{{241, 449}, {199, 455}, {152, 450}}},
        {{{861, 318}, {769, 317}, {825, 333}}},
        {{{651, 312}, {533, 312}, {585, 324}}},
        {{{203, 316}, {245, 337}, {139, 341}}},
        {{{342, 317}, {415, 323}, {379, 361}}},
    }},
    {{
        {{{137, 598}, {231, 597}, {185, 607}}},
        {{{422, 601}, {373, 604}, {321, 605}}},
        {{{682, 597}, {574, 599}, {625, 613}}},
        {{{789, 599}, {835, 607}, {811, 622}}},
        {{{863, 453}, {772, 455}, {828, 472}}},
        {{{565, 454}, {606, 478}, {656, 450}}},
        {{{416, 450}, {361, 472}, {474, 475}}},
        {{{266, 451}, {199, 451}, {145, 459}}},
        {{{852, 323}, {725, 322}, {776, 331}}},
        {{{620, 321}, {569, 333}, {519, 322}}},
        {{{372, 322}, {426, 316}, {337, 332}}},
        {{{228, 321}, {152, 321}, {203, 346}}},
    }},
}};

// Each row names seven different displays, so no two puzzle slots of a bunch share a gap.
constexpr std::array<std::array<int, kMissing>, kBunches> kMissingDisplays{{
    {3, 4, 7, 8, 9, 11, 12},
    {3, 4, 5, 6, 7, 10, 12},
    {1, 2, 3, 4, 8, 10, 12},
}};

using Wish = std::array<int, kWants>;
// Within a bunch no display is wanted by two customers, so the three lists use nine of the twelve
// displays. In bunch 1, displays 3, 6 and 8 are wanted by nobody.
constexpr std::array<std::array<Wish, kCustomers>, kBunches> kWishes{{
    {{{12, 11, 4}, {2, 1, 5}, {10, 7, 9}}},
    {{{3, 5, 6}, {9, 1, 11}, {7, 12, 4}}},
    {{{5, 4, 7}, {8, 1, 12}, {2, 10, 3}}},
}};

// Chores 2 and 4 each occur in two bunches with different products: chore 2 goes with displays 2,
// 1 and 5 in bunch 1, but with 3, 5 and 6 in bunch 2.
constexpr std::array<std::array<int, kCustomers>, kBunches> kChores{{{1, 2, 3}, {2, 4, 5}, {4, 6, 7}}};

bool inRange(int v, int last) { return v >= 1 && v <= last; }
// Call this only after inRange: a 0 would become -1 and wrap to a huge index.
size_t at(int oneBased) { return static_cast<size_t>(oneBased - 1); }

std::string n(int v) { return std::to_string(v); }

} // namespace

pv::Vec2 unitPoint(int bunch, int display, int unit) {
    if (!inRange(bunch, kBunches) || !inRange(display, kDisplays) || !inRange(unit, kUnits)) return {};
    return kGrid[at(bunch)][at(display)][at(unit)];
}

// For example, bunch 2 and slot 3 give display 5. The 0 for bad input can't be mistaken for a
// display, since those start at 1.
int missingDisplay(int bunch, int slot) {
    return inRange(bunch, kBunches) && inRange(slot, kMissing) ? kMissingDisplays[at(bunch)][at(slot)] : 0;
}

int wantedDisplay(int bunch, int customer, int k) {
    if (!inRange(bunch, kBunches) || !inRange(customer, kCustomers) || !inRange(k, kWants)) return 0;
    return kWishes[at(bunch)][at(customer)][at(k)];
}

int choreOf(int bunch, int customer) {
    return inRange(bunch, kBunches) && inRange(customer, kCustomers) ? kChores[at(bunch)][at(customer)] : 0;
}

bool wants(int bunch, int customer, int display) {
    // wantedDisplay answers 0 for an unknown bunch or customer, so without the test for 0 a
    // display of 0 would count as wanted there.
    for (int k = 1; k <= kWants; ++k)
        if (display != 0 && wantedDisplay(bunch, customer, k) == display) return true;
    return false;
}

// The numbers go into these names unchecked, and the text must match the picture files exactly. A
// 0 from missingDisplay or wantedDisplay has to be caught before it gets here, or it ends up in
// the name.
std::string shelfPicture(int b, int d) { return "Ph2_V1_MainDis_" + n(b) + "_item_" + n(d) + ".png"; }
std::string gapPicture(int b, int d) { return "Ph2_V1_MainDis_" + n(b) + "_Disableitem_" + n(d) + ".png"; }
std::string loosePicture(int b, int d) { return "Ph2_V1_Zig_dis" + n(b) + "_item_0" + n(d) + ".png"; }
std::string heldPicture(int b, int d) { return "Ph2_V1_MainDis_WOS_" + n(b) + "_item_" + n(d) + ".png"; }
std::string bubblePicture(int b, int d) { return "Ph2_V1_Bunch_" + n(b) + "_HintItem_" + n(d) + ".png"; }

} // namespace shelves
