/*
 * Answers questions about candies, cakes and boxes from fixed tables and random draws, with
 * numbers as the only link to the scenes. A candy number leads to its group, its kind and its
 * resting place; since a place is named by the candy at home there, the same group lookup serves
 * candies and places. The start draw and the candy wish throw away what breaks their rule and draw
 * again. Picture names are put together from a type, category and option, so scenes that pass the
 * same choices get the same picture.
 */
#include "chapters/treats_uniform/treat_rules.h"

#include "platform/base/random.h"
#include "shell/scene_kit.h"

#include <algorithm>

namespace treats {

namespace {

// The ranges follow on without a gap from 25 to 46, so every loose candy has exactly one group.
// The row index is not the plate number: row 0 holds candies 25 to 27 on plate 4, with a zone from
// x 155 to 296 and y 419 to 486.
constexpr std::array<CandyGroup, 8> kGroups{{
    {25, 27, 4, {{155, 419}, {141, 67}}, 100},
    {28, 30, 3, {{345, 411}, {127, 74}}, 100},
    {31, 33, 2, {{551, 405}, {119, 76}}, 100},
    {34, 35, 1, {{740, 419}, {100, 74}}, 100},
    {36, 38, 5, {{162, 199}, {112, 61}}, 50},
    {39, 41, 6, {{340, 176}, {123, 68}}, 100},
    {42, 44, 7, {{553, 180}, {106, 72}}, 100},
    {45, 46, 8, {{753, 188}, {77, 63}}, 100},
}};

// Where every candy rests on its own plate: decor 1 to 24 (three a plate, plates 4, 3, 2, 1, 5,
// 6, 7, 8), then the loose candies 25 to 46.
constexpr std::array<pv::Vec2, kLastCandy + 1> kPlaces{{
    {0, 0},     {180, 438}, {272, 428}, {273, 469}, {357, 411}, {367, 476}, {463, 474}, {669, 412},
    {558, 476}, {558, 409}, {767, 434}, {744, 478}, {854, 462}, {179, 257}, {178, 205}, {279, 253},
    {357, 252}, {362, 176}, {468, 220}, {575, 264}, {653, 253}, {610, 175}, {753, 249}, {835, 237},
    {799, 206}, {223, 426}, {202, 474}, {228, 469}, {416, 456}, {414, 409}, {468, 404}, {615, 420},
    {613, 470}, {664, 461}, {799, 474}, {813, 432}, {228, 231}, {227, 187}, {270, 194}, {414, 204},
    {432, 255}, {446, 174}, {660, 199}, {599, 227}, {560, 188}, {792, 260}, {766, 193},
}};

// The same order as the plate column of kGroups, so the decor and the loose candies on a plate
// show one kind.
constexpr std::array<int, 8> kDecorPlateOrder{4, 3, 2, 1, 5, 6, 7, 8};

// Entry 0 is a filler, so that the plate number is the index. Plates 1 to 4 run from right to left
// in the upper row, 5 to 8 from left to right in the lower one.
constexpr std::array<pv::Vec2, 9> kSortingPlates{{
    {0, 0},
    {792, 536},
    {607, 535},
    {412, 538},
    {228, 531},
    {220, 321},
    {413, 327},
    {611, 328},
    {806, 320},
}};

} // namespace

std::string fill(std::string_view pattern, int a, int b) { return fillNumbers(pattern, a, b); }

const std::array<CandyGroup, 8>& candyGroups() { return kGroups; }

// Gives -1 for decor candies and for numbers outside the table; check for it before using the
// result as an index.
int groupOf(int candy) {
    for (size_t g = 0; g < kGroups.size(); ++g)
        if (candy >= kGroups[g].firstCandy && candy <= kGroups[g].lastCandy) return static_cast<int>(g);
    return -1;
}

// Decor goes three to a plate: candy 5 gives (5 - 1) / 3 = 1, the second entry, plate 3. Loose
// candy 30 is in group 1, also plate 3. A number that belongs to no candy counts as kind 1.
int kindOfCandy(int candy) {
    if (candy >= 1 && candy < kFirstLooseCandy) return kDecorPlateOrder[static_cast<size_t>((candy - 1) / 3)];
    int g = groupOf(candy);
    return g < 0 ? 1 : kGroups[static_cast<size_t>(g)].plate;
}

// Numbers out of range are clamped: 50 gives the place of candy 46, and anything below 1 gives the
// filler at {0, 0}.
pv::Vec2 candyPlace(int candy) { return kPlaces[static_cast<size_t>(std::clamp(candy, 0, kLastCandy))]; }

pv::Vec2 sortingPlate(int plate) { return kSortingPlates[static_cast<size_t>(std::clamp(plate, 0, 8))]; }

// Entries 0 to 24 of the result stay 0, as decor does not move. Each attempt begins with all 22
// places free. It can fail near the end: if only place 45 is left for candy 46, both belong to the
// last group and the whole draw starts over.
StartPlaces drawStartPlaces() {
    for (;;) {
        StartPlaces start{};
        std::vector<int> free;
        for (int place = kFirstLooseCandy; place <= kLastCandy; ++place) free.push_back(place);
        bool stuck = false;
        for (int candy = kFirstLooseCandy; candy <= kLastCandy && !stuck; ++candy) {
            std::vector<int> allowed;
            for (int place : free)
                if (groupOf(place) != groupOf(candy)) allowed.push_back(place);
            // This check must come before the draw below, which would otherwise take a remainder
            // by zero.
            if (allowed.empty()) {
                stuck = true;
                break;
            }
            int place = allowed[pv::random::arc4random() % allowed.size()];
            start[static_cast<size_t>(candy)] = place;
            // Removing the place is what keeps two candies from starting on it.
            free.erase(std::find(free.begin(), free.end(), place));
        }
        if (!stuck) return start;
    }
}

// Entries below 25 are not looked at. Since 22 candies must have 22 different places within 25 to
// 46, passing the range and repeat checks already means that every place is taken.
bool isValidStart(const StartPlaces& start) {
    std::array<bool, kLastCandy + 1> used{};
    for (int candy = kFirstLooseCandy; candy <= kLastCandy; ++candy) {
        int place = start[static_cast<size_t>(candy)];
        if (place < kFirstLooseCandy || place > kLastCandy || used[static_cast<size_t>(place)]) return false;
        if (groupOf(place) == groupOf(candy)) return false;
        used[static_cast<size_t>(place)] = true;
    }
    return true;
}

std::array<int, 3> drawThreeCustomers() {
    auto codes = chance::distinct(3, 6);
    return {codes[0], codes[1], codes[2]};
}

std::array<int, 3> drawCandyWish() {
    // No kind is -1, so slots not yet filled cannot match a drawn kind. The index moves on only
    // for a new one: draws of 3, 3, 8, 1 give {3, 8, 1}.
    std::array<int, 3> wish{-1, -1, -1};
    for (size_t drawn = 0; drawn < wish.size();) {
        int kind = static_cast<int>(pv::random::arc4random() & 7) + 1;
        if (std::find(wish.begin(), wish.end(), kind) == wish.end()) wish[drawn++] = kind;
    }
    return wish;
}

// Returns a reference, so callers can loop over the categories and assign, as drawWrappingWish
// does. Any number other than 1 to 3 means the card.
int& Wrapping::part(int category) {
    switch (category) {
    case 1: return paper;
    case 2: return ribbon;
    case 3: return bow;
    default: return card;
    }
}

// Shares the switch above. Casting const away does no harm here, because that overload changes
// nothing and the value is copied out.
int Wrapping::part(int category) const { return const_cast<Wrapping*>(this)->part(category); }

// No part is drawn as 0, so a customer always wants all four, and a box that lacks one cannot
// equal the wish.
Wrapping drawWrappingWish() {
    Wrapping wish;
    for (int category = 1; category <= 4; ++category) wish.part(category) = chance::number(6);
    return wish;
}

// Mind the capital C in the plain cake's name; it matters wherever file names are case-sensitive.
std::string cakeBodyPicture(const Cake& cake) {
    return cake.flavour == 0 ? fill("ph7_Cake%d_flavour.png", cake.type)
                             : fill("ph7_cake%d_flavour0%d.png", cake.type, cake.flavour);
}

// Any type but 2 gets the places of type 1. On type 2 the decoration and the text plate lie 57
// pixels lower.
std::array<CakeLayer, 3> cakeLayers(int type) {
    if (type == 2) return {{{2, {193, 225}, 1}, {3, {200, 220}, 2}, {4, {195, 230}, 3}}};
    return {{{2, {202, 225}, 1}, {3, {200, 277}, 2}, {4, {195, 287}, 3}}};
}

namespace {
constexpr std::array<const char*, 5> kCakeParts{"", "flavour", "cream", "decoration", "text"};
constexpr std::array<const char*, 5> kWrappingParts{"", "paper", "ribbon", "bow", "card"};
} // namespace

// Type 1, category 3, option 2 gives "ph7_cake1_decoration02.png". The zero is fixed text, so the
// two-digit form holds for options up to 9.
std::string cakeLayerPicture(int type, int category, int option) {
    return "ph7_cake" + std::to_string(type) + "_" + kCakeParts[static_cast<size_t>(std::clamp(category, 1, 4))] + "0" +
           std::to_string(option) + ".png";
}

std::string cakeThumbPicture(int type, int category, int option) {
    // Cuts the four characters "ph7_" off the layer's name, so the prefix does not appear twice:
    // "ph7_thumb_cake1_cream03.png". A change to that prefix must be matched here.
    return "ph7_thumb_" + cakeLayerPicture(type, category, option).substr(4);
}

std::string boxPicture(int paper) { return paper == 0 ? "ph7_view2box.png" : fill("ph7_view2_paper0%d.png", paper); }

// Option 0 has no picture here; BoxView::show hides the layer before it would ask for one.
std::string wrappingPicture(int category, int option) {
    return std::string("ph7_view2_") + kWrappingParts[static_cast<size_t>(std::clamp(category, 1, 4))] + "0" +
           std::to_string(option) + ".png";
}

std::string wrappingThumbPicture(int category, int option) {
    return std::string("ph7_view2_thumb_") + kWrappingParts[static_cast<size_t>(std::clamp(category, 1, 4))] + "0" +
           std::to_string(option) + ".png";
}

} // namespace treats
