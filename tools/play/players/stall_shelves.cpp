// The players of chapters 1 and 2: the fresh-food stall, the shelf puzzle and the shopping
// lists. Each plays from what its screen shows: the rotten food, the fresh food in the trolley
// and the gaps it belongs in, the mother's list with its ticks, the loose products and their
// gaps on the shelves, and the customers' wishes, which a tap on an empty bubble of their list
// shows for a moment.
#include "app/globals.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "tools/play/players/carry.h"
#include "tools/play/players/players.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pv::play {
namespace {

constexpr const char* kStall = "Phase_1";
constexpr const char* kPuzzle = "Phase2_View1_ZigPuzzel";
constexpr const char* kShopping = "Phase2_View2_shoppingView";

// Carries `thing` until its centre stands at (x, y) and lets go; false when it does not follow.
bool carryTo(Play& play, const Seen& thing, float x, float y, const std::string& held = {}) {
    auto offset = pickUp(play, thing.picture, thing.box, held);
    if (!offset) {
        play.up(thing.box.cx(), thing.box.cy());
        return false;
    }
    glideTo(play, *offset, x, y);
    letGo(play, *offset);
    return true;
}

// The stall ------------------------------------------------------------------------------------

// Stage 1: a rotten item goes into the bin, where the ring shows once it is held. One that the
// panel hides (the stall pans in under the gear) waits: a finger there would press the panel.
bool throwOutRotten(Play& play) {
    const std::vector<Seen> seen = play.nodes();
    for (const Seen& bad : seen)
        if (bad.kind == "picture" && startsWith(bad.picture, "Stall1_Bad_food") && bad.touchable() &&
            bad.opacity == 255 && Play::visiblePoint(seen, bad))
            return carryToRing(play, bad, "a rotten item carried to the bin");
    return false;
}

// Stage 2: a fresh item from the trolley into the empty place of its own kind, the gap that
// the same food leaves in the stall. The items lie in a heap: the one on top goes first.
bool refillPlace(Play& play) {
    std::vector<Seen> all = play.nodes();
    auto trolley = std::find_if(all.begin(), all.end(), [](const Seen& s) {
        return s.picture == "Phase_1_Cart_sadow-final.png" && s.touchable();
    });
    if (trolley == all.end()) return false;
    const Box inTrolley = trolley->box;
    for (auto top = all.rbegin(); top != all.rend(); ++top) {
        const Seen& fresh = *top;
        if (fresh.kind != "picture" || !startsWith(fresh.picture, "Stall1_Fresh_Food") || fresh.opacity != 255 ||
            !fresh.touchable() || !inTrolley.contains(fresh.box.cx(), fresh.box.cy()))
            continue;
        auto gap = std::find_if(all.begin(), all.end(), [&](const Seen& s) {
            return s.kind == "picture" && s.picture == fresh.picture && !s.visible && s.box.w > 0 &&
                   !inTrolley.contains(s.box.cx(), s.box.cy());
        });
        if (gap == all.end()) continue;
        if (!carryTo(play, fresh, gap->box.cx(), gap->box.cy())) return false;
        // Taken, it stands in its place a moment later.
        play.wait(0.7);
        const Box place = gap->box;
        auto filled = nearest(play, fresh.picture, place.cx(), place.cy(), 10);
        if (!filled) play.fail(fresh.picture + " carried into its empty place is not taken");
        return true;
    }
    return false;
}

// Stage 3: the kinds on the mother's list that have no tick yet.
std::set<int> stillWanted(const std::vector<Seen>& seen) {
    std::set<int> wanted;
    for (const Seen& entry : seen) {
        if (entry.kind != "picture" || !startsWith(entry.picture, "Phase_1_Penal_food") || !entry.touchable()) continue;
        bool ticked = std::any_of(seen.begin(), seen.end(), [&](const Seen& t) {
            return t.picture == "Phase_1_correct.png" && t.touchable() &&
                   std::hypot(t.box.cx() - entry.box.cx(), t.box.cy() - entry.box.cy()) < 70;
        });
        if (!ticked) wanted.insert(entry.tag);
    }
    return wanted;
}

// Stage 3: one item of a kind still wanted into the baby cart, where the ring shows; when the
// page shows none, the arrows walk the stall on (`direction` remembers which way).
bool pickForTheList(Play& play, int& direction) {
    std::vector<Seen> seen = play.nodes();
    std::set<int> wanted = stillWanted(seen);
    if (wanted.empty()) return false;
    auto boxOf = [&](const char* picture) -> std::optional<Box> {
        for (const Seen& s : seen)
            if (s.picture == picture && s.touchable()) return s.box;
        return std::nullopt;
    };
    auto cart = boxOf("Phase1_Baby_Cahrt_sadow.png");
    auto list = boxOf("Phase_1_down-panel.png");
    auto isFood = [](const Seen& s) { return s.kind == "picture" && startsWith(s.picture, "Stall1_Fresh_Food"); };
    for (const Seen& item : seen) {
        if (!isFood(item) || !item.touchable() || item.opacity != 255 || !wanted.count(item.tag)) continue;
        if (item.box.cx() < 20 || item.box.cx() > 1004) continue;
        if ((cart && cart->contains(item.box.cx(), item.box.cy())) ||
            (list && list->contains(item.box.cx(), item.box.cy())))
            continue;
        // The stall hands the finger to any food whose box holds it, so others' boxes count whole.
        auto spot = Play::visiblePoint(seen, item, isFood);
        if (!spot) continue;
        Seen at = item;
        at.box.x = spot->first - item.box.w / 2;
        at.box.y = spot->second - item.box.h / 2;
        return carryToRing(play, at, item.picture + ", on the list, carried to the baby cart");
    }
    // None on this part of the stall: an arrow walks it on, turning at either end.
    for (int turn = 0; turn < 2; ++turn) {
        auto arrow = play.picture(direction > 0 ? "cart-play-R.png" : "cart-play-L.png");
        if (arrow && arrow->opacity == 255) {
            play.tap(arrow->box);
            play.wait(1.2);
            return true;
        }
        direction = -direction;
    }
    return false;
}

void finishStall(Play& play) {
    int direction = 1;
    playUntilLeft(
        play, kStall, [&] { return throwOutRotten(play) || refillPlace(play) || pickForTheList(play, direction); },
        "nothing on the stall can be done");
}

// The shelf puzzle ------------------------------------------------------------------------------

// The numbers in a picture name after `first` and after `second`: "…dis2_item_05" gives 2 and 5.
std::optional<std::pair<int, int>> twoNumbers(const std::string& name, const std::string& first,
                                              const std::string& second) {
    if (!startsWith(name, first.c_str())) return std::nullopt;
    size_t at = first.size();
    size_t end = name.find(second, at);
    if (end == std::string::npos) return std::nullopt;
    try {
        return std::pair{std::stoi(name.substr(at, end - at)), std::stoi(name.substr(end + second.size()))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// One loose product from the panel into the gap of its own display.
bool restock(Play& play) {
    for (const Seen& loose : play.pictures([](const std::string& p) { return startsWith(p, "Ph2_V1_Zig_dis"); })) {
        if (loose.opacity != 255) continue;
        auto numbers = twoNumbers(loose.picture, "Ph2_V1_Zig_dis", "_item_");
        if (!numbers) continue;
        const std::string gapName = "Ph2_V1_MainDis_" + std::to_string(numbers->first) + "_Disableitem_" +
                                    std::to_string(numbers->second) + ".png";
        auto gap = play.picture(gapName);
        if (!gap) play.fail("no gap on the shelves for " + loose.picture);
        if (!carryTo(play, loose, gap->box.cx(), gap->box.cy())) return false;
        play.wait(0.3);
        if (play.picture(gapName)) play.fail(loose.picture + " carried onto its gap is not taken");
        return true;
    }
    return false;
}

void finishPuzzle(Play& play) {
    playUntilLeft(
        play, kPuzzle, [&] { return restock(play); }, "no loose product goes onto the shelves");
}

// The shopping lists ----------------------------------------------------------------------------

// One wish of the customer: a tap on an empty bubble shows for a moment a product still wanted,
// and a unit of it goes from the shelves into the trolley, where the ring shows.
bool fetchAWish(Play& play) {
    auto button = play.picture("Ph2_V1_hint_btn.png");
    if (!button) return false;
    play.tap(button->box);
    play.wait(0.1);
    std::string bunch, display;
    for (const Seen& s : play.pictures([](const std::string& p) { return startsWith(p, "Ph2_V1_Bunch_"); }))
        if (button->box.contains(s.box.cx(), s.box.cy()))
            if (auto wish = twoNumbers(s.picture, "Ph2_V1_Bunch_", "_HintItem_")) {
                bunch = std::to_string(wish->first);
                display = std::to_string(wish->second);
            }
    if (display.empty()) return false; // the tap closed the chore's picture first, or the list is full
    const std::string unitName = "Ph2_V1_MainDis_" + bunch + "_item_" + display + ".png";
    auto list = play.picture("Ph2_V1_panel.png");
    for (const Seen& unit : play.pictures([&](const std::string& p) { return p == unitName; })) {
        if (unit.opacity != 255 || (list && list->box.contains(unit.box.cx(), unit.box.cy()))) continue;
        return carryToRing(play, unit, unitName + ", wished for, carried to the trolley", 0,
                           "Ph2_V1_MainDis_WOS_" + bunch + "_item_" + display + ".png");
    }
    play.fail("the shelves show no " + unitName + " that the customer wishes for");
}

void finishShopping(Play& play) {
    playUntilLeft(
        play, kShopping, [&] { return fetchAWish(play); }, "the customers' lists get no products");
}

void shoppingListChapter() {
    Phase_runningView = 2;
    runningView = FlowShoppingList;
    Phase2_MainBunch = 2;
}

} // namespace

std::vector<ScenePlay> stallShelvesPlays() {
    return {
        {kStall, [](Play& p) { openChapter(p, 1); }, finishStall},
        {kPuzzle, [](Play& p) { openChapter(p, 2); }, finishPuzzle},
        {kShopping, opensDirectly(kShopping, shoppingListChapter, Phase2_View2_shoppingView::scene), finishShopping},
    };
}

} // namespace pv::play
