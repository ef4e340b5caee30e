#pragma once
// The shelf wall of chapter 2: twelve product displays on three shelves, three units of one
// product each, in one of three fixed sets (bunches). Both chapter-2 scenes build it from
// these tables: where every unit stands, which seven units the restocking puzzle leaves out,
// which three displays each shopping-list customer wants, and which chore each one shows.
// What the products are is drawn from the chore they serve (art/pictures/goods/).

#include "platform/base/geometry.h"

#include <array>
#include <string>

namespace shelves {

inline constexpr int kBunches = 3;
inline constexpr int kDisplays = 12;
inline constexpr int kUnits = 3;
inline constexpr int kMissing = 7;
inline constexpr int kCustomers = 3;
inline constexpr int kWants = 3;

/// The design point where unit u (1 to 3) of display d (1 to 12) of a bunch stands; its sprite
/// stands on it with a bottom-centre anchor.
pv::Vec2 unitPoint(int bunch, int display, int unit);

/// The display whose missing unit puzzle slot j (1 to 7) holds.
int missingDisplay(int bunch, int slot);
/// The display customer c (1 to 3) wants as its k-th product (1 to 3).
int wantedDisplay(int bunch, int customer, int k);
/// The chore (1 to 7) that customer c shows in its popup.
int choreOf(int bunch, int customer);
/// The customer's display is one of the three it wants.
bool wants(int bunch, int customer, int display);

/// The picture of a unit standing on the shelf.
std::string shelfPicture(int bunch, int display);
/// The gap where the puzzle's missing unit belongs.
std::string gapPicture(int bunch, int display);
/// The loose product on the puzzle's panel ("..._0%d", the 0 kept for displays 10 to 12).
std::string loosePicture(int bunch, int display);
/// The product while the child holds it.
std::string heldPicture(int bunch, int display);
/// The product in a shopping-list bubble.
std::string bubblePicture(int bunch, int display);

/// The tag of a unit in the shopping-list scene: d x 1000 + u, and back.
inline int unitTag(int display, int unit) { return display * 1000 + unit; }
inline int displayOfTag(int tag) { return tag / 1000; }
inline int unitOfTag(int tag) { return tag % 1000; }

} // namespace shelves
