#pragma once
// The three-bubble list of a shopping-list customer, without a screen: products go into the
// first free bubble, a product the customer wants is marked at once, and when all three are in
// the unwanted ones are taken out again. A peek into an empty bubble shows one wanted product
// that is not on the list yet, and none when every wanted product is already in.

#include "chapters/stall_shelves/shelf_wall.h"

#include <array>
#include <optional>
#include <vector>

namespace shelves {

class ShoppingList {
public:
    /// Bubbles are numbered 1 to 3.
    static constexpr int kBubbles = 3;

    explicit ShoppingList(int bunch) : bunch_(bunch) {}

    /// Empties the list for customer 1 to 3. A later customer (the round after the last)
    /// changes nothing and answers false.
    bool serve(int customer);
    int customer() const { return customer_; }

    /// The display is in a bubble already (a second unit of it cannot be picked).
    bool holds(int display) const;
    /// Puts the unit (its tag) into the first free bubble and answers that bubble, or nothing
    /// when the list is full or no customer is served.
    std::optional<int> place(int unitTag);
    /// What bubble k holds: a unit tag, or 0.
    int tagIn(int bubble) const;
    int displayIn(int bubble) const { return displayOfTag(tagIn(bubble)); }
    /// Bubble k holds a product the customer wants.
    bool rightIn(int bubble) const;
    int placed() const;
    bool full() const { return placed() == kBubbles; }
    /// All three in, all wanted: the customer is served.
    bool complete() const;
    /// Empties the bubbles that hold unwanted products and answers them with their unit tags.
    struct Refused {
        int bubble;
        int unitTag;
    };
    std::vector<Refused> takeBackWrong();

    /// A wanted display that is not on the list, drawn among the customer's three; 0 when all
    /// are in (then nothing is peeked).
    int peek() const;

private:
    int bunch_;
    int customer_ = 0;
    std::array<int, kBubbles> tags_{};
};

} // namespace shelves
