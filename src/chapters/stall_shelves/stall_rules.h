#pragma once
// The rules of the fresh-food stall that need no screen: which kind each of the 96 stall items
// is, where the rotten items stand, the draws of the rotten and the wanted kinds, and the
// shopping list of the third stage (what may be picked up, what the cart accepts, which list
// entry a pick ticks, what the hint points at).

#include "app/globals.h"
#include "platform/base/geometry.h"

#include <array>
#include <optional>

namespace stall {

inline constexpr int kItems = 96;
inline constexpr int kKinds = 24;
/// Kinds 1 to 12 stand on page 1 (items 1 to 47), 13 to 24 on page 2.
inline constexpr int kPageOneKinds = 12;
inline constexpr int kRotten = 5;
inline constexpr int kWanted = 5;

/// The kind of stall item 1 to 96: items 1 to 3 are kind 1, item i of 4 to 95 kind i / 4 + 1;
/// item 96 has none (0).
FoodKind kindOfItem(int item);

/// The items of one kind: first item and count.
struct Group {
    int first = 0;
    int size = 0;
    bool holds(int item) const { return item >= first && item < first + size; }
};
/// Kind 1 is items 1 to 3; kind k of 2 to 24 is items 4(k-1) to 4(k-1)+3.
Group groupOfKind(FoodKind kind);
/// The stall item that the rotten item of a page-1 kind covers: 3 for kind 1, else 4(k-1).
int placeOfRottenKind(FoodKind kind);

/// Where each stall item stands in the stall layer, indexed 1 to 96 (0 unused).
extern const std::array<pv::Vec2, kItems + 1> kHomePoints;

/// The kind in the bottom crate at the stall's left end, which someone always stands in front
/// of: the shopkeeper in the first two stages, the mother with her cart in the third, who stays
/// put on the screen while the stall scrolls. Neither draw gives it, so no rotten item, empty
/// place or list entry is ever one that the child cannot see.
inline constexpr FoodKind kBehindTheStallKeepers = 9;

/// What the stall's build draws: five distinct page-1 kinds that are rotten, and five distinct
/// kinds on the mother's list, of all 24 (a kind may be both); neither draws the kind behind
/// the stall keepers. Indexed from 0.
struct StallDraw {
    std::array<FoodKind, kRotten> rotten{};
    std::array<FoodKind, kWanted> wanted{};
    static StallDraw draw();
};

/// The mother's list in stage 3: what she wants, and what has been picked. One item of each
/// wanted kind goes into the cart; once it is in, the rest of its group can no longer be taken.
class StallList {
public:
    explicit StallList(const std::array<FoodKind, kWanted>& wanted);

    const std::array<FoodKind, kWanted>& wanted() const { return wanted_; }
    /// The item may be picked up: any item not of an already picked kind (listed or not).
    bool canPickUp(int item) const;
    /// The cart takes the item: its kind is listed and not yet picked.
    bool cartTakes(int item) const;
    /// Takes the item into the cart, and answers the list entry (0 to 4) it ticks; nothing
    /// when the cart does not take it.
    std::optional<int> pick(int item);
    /// The item's kind is on the list at all (a drop of anything else is refused aloud).
    bool listed(int item) const;
    /// The lowest-numbered listed kind still to pick, or 0: what the hint points at.
    FoodKind nextHintKind() const;
    /// Nothing is left to pick on page 1 (the right arrow then pulses).
    bool pageOneDone() const;
    int picked() const { return picked_; }
    bool done() const { return picked_ == kWanted; }

private:
    std::array<FoodKind, kWanted> wanted_;
    std::array<bool, kKinds + 1> stillWanted_{};
    std::array<bool, kItems + 1> taken_{};
    int picked_ = 0;
};

} // namespace stall
