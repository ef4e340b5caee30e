#pragma once
// What the shop cleaning decides without a screen: the dirt to clean with each tool, how each
// rub wears a spot away, and the delivery's draws: the order of the three shelf units, the six
// products, and the free places of each unit.

#include "platform/base/geometry.h"

#include <array>
#include <span>

namespace cleaning {

/// The four tools, as numbered on the tool board; 1 and 2 make round 1, 3 and 4 round 2.
enum Tool { kPicker = 1, kMop = 2, kDuster = 3, kVacuum = 4 };
/// The tool that shares a round with this one.
inline int partnerOf(int tool) { return tool % 2 == 1 ? tool + 1 : tool - 1; }

inline constexpr std::array<pv::Vec2, 5> kShelfDust{{{60, 505}, {382, 511}, {721, 383}, {277, 376}, {603, 382}}};
inline constexpr std::array<pv::Vec2, 7> kGarbage{
    {{387, 173}, {587, 233}, {142, 67}, {527, 141}, {262, 131}, {396, 80}, {690, 94}}};
inline constexpr std::array<pv::Vec2, 3> kWater{{{119, 213}, {423, 152}, {700, 200}}};
inline constexpr std::array<pv::Vec2, 3> kFloorDust{{{208, 135}, {518, 216}, {637, 110}}};

/// A water stain shrinks by a fiftieth of its size each rub while above a tenth; it is clean at
/// a tenth or less. (32-bit arithmetic, as the stain's scale is.)
struct WaterStain {
    float value = 1.0f;
    /// One rub; true when the stain is clean now.
    bool rub() {
        if (value > 0.1f) value -= 0.02f;
        return clean();
    }
    bool clean() const { return value <= 0.1f; }
};

/// A dust spot fades by 5 of its 255 opacity each rub; it is clean at 0.
struct DustSpot {
    int value = 255;
    bool rub() {
        if (value != 0) value -= 5;
        return clean();
    }
    bool clean() const { return value == 0; }
};

// The delivery -----------------------------------------------------------------------------

/// The layout number 1 to 3 of the left, middle and right shelf unit: all three, in a drawn order.
std::array<int, 3> drawShelfLayouts();
/// The products 1 to 20 of boxes 1 to 6, all different.
std::array<int, 6> drawProducts();
/// The unit 1 (left) to 3 (right) that box 1 to 6 belongs on.
inline int unitOfBox(int box) { return (box + 1) / 2; }
/// The free places 1 to 6 (design units): unit u owns places 2u - 1 and 2u, which depend on
/// the unit's layout.
std::array<pv::Vec2, 6> shelfPlaces(std::span<const int, 3> layouts);
/// The other place of the same unit.
inline int partnerPlace(int place) { return place % 2 == 1 ? place + 1 : place - 1; }

} // namespace cleaning
