/*
 * Draws the delivery's random numbers, each set without repeats, and turns the three drawn layouts
 * into six shelf places by table lookup, two places per unit in order from left to right.
 */
#include "chapters/upkeep_parking/cleaning/cleaning_rules.h"

#include "shell/scene_kit.h"

namespace cleaning {

namespace {

/// The two free places of a unit by its layout: the odd place first.
constexpr pv::Vec2 kPlaces[3][3][2] = {
    {{{122, 606}, {226, 476}}, {{118, 352}, {234, 601}}, {{112, 480}, {229, 352}}},
    {{{439, 615}, {554, 483}}, {{444, 360}, {559, 612}}, {{438, 488}, {561, 360}}},
    {{{765, 615}, {896, 483}}, {{770, 363}, {893, 610}}, {{769, 485}, {891, 358}}},
};

} // namespace

std::array<int, 3> drawShelfLayouts() {
    const auto drawn = chance::distinct(3, 3);
    return {drawn[0], drawn[1], drawn[2]};
}

std::array<int, 6> drawProducts() {
    const auto drawn = chance::distinct(6, 20);
    std::array<int, 6> products{};
    for (size_t i = 0; i < products.size(); ++i) products[i] = drawn[i];
    return products;
}

std::array<pv::Vec2, 6> shelfPlaces(std::span<const int, 3> layouts) {
    std::array<pv::Vec2, 6> places{};
    for (size_t unit = 0; unit < 3; ++unit) {
        // Layouts count from 1 and the table from 0: layout 3 on the left unit reads
        // kPlaces[0][2], so place 1 is {112, 480} and place 2 is {229, 352}.
        const auto layout = static_cast<size_t>(layouts[unit] - 1);
        places[2 * unit] = kPlaces[unit][layout][0];
        places[2 * unit + 1] = kPlaces[unit][layout][1];
    }
    return places;
}

} // namespace cleaning
