// The players of chapters 7 and 8: the treat choice, cake making and boxing, candy sorting and
// bagging, and the dress-up with its photo. Each plays from what the screen shows: what is on
// the cake, the box or the cashier, what the bubble wishes, which candies lie where. Things are
// found by the tags the scenes put on what a child can touch, and by their pictures.
#include "app/globals.h"
#include "chapters/treats_uniform/phase7_cakeview2.h"
#include "chapters/treats_uniform/phase7_candyView2.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "tools/play/hand_overs.h"
#include "tools/play/players/carry.h"
#include "tools/play/players/players.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pv::play {
namespace {

namespace tag = treats::tag;

constexpr const char* kChoice = "phase7_selectionView";
constexpr const char* kCakeMaking = "phase7_cakeview1";
constexpr const char* kCakeBoxing = "phase7_cakeview2";
constexpr const char* kSorting = "phase7_candyView1";
constexpr const char* kBagging = "phase7_candyView2";
constexpr const char* kDressUp = "phase8_dressup";

std::optional<Seen> first(Play& play, int t) {
    auto found = play.tagged(t);
    if (found.empty()) return std::nullopt;
    return found.front();
}

/// The option number in a picture name such as "ph7_view2_ribbon04.png" after its prefix.
int numberAfter(const std::string& picture, const std::string& prefix) {
    if (!startsWith(picture, prefix.c_str()) || picture.size() <= prefix.size()) return 0;
    char digit = picture[prefix.size()];
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

// The paged pickers ---------------------------------------------------------------------------

/// One step towards option k (0: any) of a category in a paged picker whose lit buttons are
/// named by `litButton` ("%d"): lights the category, turns the page, or taps the thumbnail.
/// Every step waits out the picker's tap lock. False while the picker does not show.
bool pickStep(Play& play, int category, int k, const std::string& litButton) {
    auto button = first(play, tag::kCategory + category);
    if (!button) return false; // the picker is still coming in
    if (button->picture != treats::fill(litButton, category)) {
        play.tap(button->box);
        play.wait(0.6);
        return true;
    }
    std::optional<Seen> thumb;
    for (int option = 1; option <= 6 && !thumb; ++option)
        if (k == 0 || option == k) thumb = first(play, tag::kOption + category * 10 + option);
    if (!thumb) {
        // The other page shows: turn to the page that holds it.
        auto arrow = first(play, k > 4 ? tag::kDown : tag::kUp);
        if (!arrow || arrow->opacity != 255) return false;
        play.tap(arrow->box);
        play.wait(0.6);
        return true;
    }
    play.tap(thumb->box);
    play.wait(0.7); // the option flies on and lands
    return true;
}

// The treat choice ----------------------------------------------------------------------------

/// Taps the stand of that treat ("cake" or "candy") until its path opens; the stands take no
/// tap while the shopkeeper asks.
void chooseTreat(Play& play, const std::string& treat) {
    const int stand = treat == "candy" ? tag::kCandyStand : tag::kCakeStand;
    playUntilLeft(
        play, kChoice,
        [&] {
            if (closePanel(play)) return true; // the gear's column covers the scene
            auto seen = first(play, stand);
            if (!seen) return false;
            play.tap(seen->box);
            play.wait(1.0);
            return false; // the question may still go on: only leaving is progress
        },
        "its stand opens no path");
    play.wait(1.5); // the round fade
}

void enterChoice(Play& play) { openChapter(play, 7); }

void finishChoice(Play& play) {
    std::string treat = play.choice("treat");
    chooseTreat(play, treat.empty() ? "cake" : treat);
}

// Cake making ---------------------------------------------------------------------------------

/// The cake on the plate, and which of its four categories show on it.
struct CakeOnPlate {
    Box body;
    std::set<int> chosen;
};

std::optional<CakeOnPlate> cakeOnPlate(Play& play) {
    auto plate = play.picture("ph7_view1_cake_plate.png");
    if (!plate) return std::nullopt;
    auto seen = play.pictures();
    std::optional<CakeOnPlate> cake;
    for (const Seen& s : seen) {
        bool body = (startsWith(s.picture, "ph7_Cake") || startsWith(s.picture, "ph7_cake")) &&
                    s.picture.find("_flavour") != std::string::npos;
        if (body && std::abs(s.box.cx() - plate->box.cx()) < 40) {
            cake = CakeOnPlate{s.box, {}};
            if (s.picture.find("_flavour0") != std::string::npos) cake->chosen.insert(1);
        }
    }
    if (!cake) return std::nullopt;
    const std::pair<const char*, int> layers[] = {{"_cream0", 2}, {"_decoration0", 3}, {"_text0", 4}};
    for (const Seen& s : seen) {
        if (!startsWith(s.picture, "ph7_cake") || !cake->body.contains(s.box.cx(), s.box.cy())) continue;
        for (const auto& [part, category] : layers)
            if (s.picture.find(part) != std::string::npos) cake->chosen.insert(category);
    }
    return cake;
}

void enterCakeMaking(Play& play) {
    openChapter(play, 7);
    chooseTreat(play, "cake");
    if (play.scene() != kCakeMaking) play.fail("the cake stand opened " + play.scene());
}

// Each cake gets something of every kind (flavour, cream, decoration, text), then Done; three
// cakes, and the scene hands them to the boxing.
void finishCakeMaking(Play& play) {
    play.wait(0.7); // an option still flying lands first
    playUntilLeft(
        play, kCakeMaking,
        [&] {
            if (closePanel(play)) return true; // the gear's column covers the scene
            auto cake = cakeOnPlate(play);
            if (!cake) return false; // between cakes
            for (int category = 1; category <= 4; ++category)
                if (!cake->chosen.count(category)) return pickStep(play, category, 0, "ph7_view1_panel%d_on.png");
            auto done = first(play, tag::kDone);
            if (!done) return false;
            play.tap(done->box);
            play.wait(1.2);
            return !cakeOnPlate(play) || cakeOnPlate(play)->body.w < cake->body.w; // it goes to the stand
        },
        "three cakes were not made");
    play.wait(0.5);
}

// Cake boxing ---------------------------------------------------------------------------------

/// What the bubble wishes, when it shows four parts.
std::optional<treats::Wrapping> boxWish(Play& play) {
    treats::Wrapping wish;
    int parts = 0;
    for (const Seen& s : play.nodes()) {
        int part = s.tag - tag::kWrappingWish;
        if (!s.touchable() || part < 11 || part > 46 || part % 10 < 1 || part % 10 > 6) continue;
        wish.part(part / 10) = part % 10;
        ++parts;
    }
    if (parts != 4) return std::nullopt;
    return wish;
}

/// The box on the table and what lies on it.
std::optional<treats::Wrapping> boxOnTable(Play& play) {
    auto seen = play.nodes();
    std::optional<Box> box;
    treats::Wrapping parts;
    for (const Seen& s : seen) {
        if (!s.touchable() || s.tag < tag::kBox + 1 || s.tag > tag::kBox + 3) continue;
        if (s.box.cx() < 250 || s.box.cx() > 700) continue; // coming in or gone
        box = s.box;
        parts.paper = numberAfter(s.picture, "ph7_view2_paper0");
    }
    if (!box) return std::nullopt;
    const std::pair<const char*, int> layers[] = {
        {"ph7_view2_ribbon0", 2}, {"ph7_view2_bow0", 3}, {"ph7_view2_card0", 4}};
    for (const Seen& s : seen) {
        if (s.kind != "picture" || !s.touchable() || !box->contains(s.box.cx(), s.box.cy())) continue;
        for (const auto& [prefix, category] : layers)
            if (int k = numberAfter(s.picture, prefix)) parts.part(category) = k;
    }
    return parts;
}

// Each customer's box is wrapped part by part as the bubble wishes, then Done; three boxes,
// and the scene hands them to the checkout.
void finishCakeBoxing(Play& play) {
    play.wait(0.7);
    playUntilLeft(
        play, kCakeBoxing,
        [&] {
            if (closePanel(play)) return true; // the gear's column covers the scene
            auto wish = boxWish(play);
            auto box = wish ? boxOnTable(play) : std::nullopt;
            if (!wish || !box) return false; // a customer comes, or the box does
            for (int category = 1; category <= 4; ++category)
                if (box->part(category) != wish->part(category))
                    return pickStep(play, category, wish->part(category), "ph7_view2_panelobject%d_on.png");
            auto done = first(play, tag::kDone);
            if (!done) return false;
            play.tap(done->box);
            play.wait(1.5); // the customer takes the box and the bubble closes
            return !boxWish(play);
        },
        "three boxes were not wrapped as wished");
    play.wait(0.5);
}

// Candy sorting ---------------------------------------------------------------------------------

/// The kind of the decor candy nearest to a point: the plate a candy lies on.
int kindUnder(const std::vector<Seen>& seen, float x, float y) {
    int kind = 0;
    float best = 1e9f;
    for (const Seen& s : seen) {
        int candy = s.tag - tag::kCandy;
        if (!s.touchable() || candy < 1 || candy >= treats::kFirstLooseCandy) continue;
        float d = std::hypot(s.box.cx() - x, s.box.cy() - y);
        if (d < best) {
            best = d;
            kind = treats::kindOfCandy(candy);
        }
    }
    return kind;
}

/// The middle of the candies of a kind on the screen: the decor ones only, where loose ones
/// lie astray among them, or all.
std::optional<Box> candiesOf(const std::vector<Seen>& seen, int kind, bool decorOnly) {
    float x = 0, y = 0;
    int n = 0;
    for (const Seen& s : seen) {
        int candy = s.tag - tag::kCandy;
        int last = decorOnly ? treats::kFirstLooseCandy - 1 : treats::kLastCandy;
        if (!s.touchable() || candy < 1 || candy > last || treats::kindOfCandy(candy) != kind) continue;
        x += s.box.cx();
        y += s.box.cy();
        ++n;
    }
    if (n == 0) return std::nullopt;
    return Box{x / static_cast<float>(n), y / static_cast<float>(n), 0, 0};
}

void enterSorting(Play& play) {
    openChapter(play, 7);
    chooseTreat(play, "candy");
    if (play.scene() != kSorting) play.fail("the candy stand opened " + play.scene());
}

// Every loose candy that lies among another kind is carried onto the candies of its own kind.
void finishSorting(Play& play) {
    int lastTried = 0, triesOnIt = 0;
    playUntilLeft(
        play, kSorting,
        [&] {
            if (closePanel(play)) return true; // the gear's column covers the scene
            auto seen = play.nodes();
            std::optional<Seen> astray;
            for (const Seen& s : seen) {
                int candy = s.tag - tag::kCandy;
                if (!s.touchable() || candy < treats::kFirstLooseCandy || candy > treats::kLastCandy) continue;
                if (kindUnder(seen, s.box.cx(), s.box.cy()) != treats::kindOfCandy(candy)) astray = s;
            }
            if (!astray) return false; // all sorted: the shopkeepers cheer, then the bags
            const int candy = astray->tag - tag::kCandy, kind = treats::kindOfCandy(candy);
            triesOnIt = candy == lastTried ? triesOnIt + 1 : 0;
            lastTried = candy;
            if (triesOnIt > 4) play.fail("candy " + std::to_string(candy) + " is not sorted onto its own plate");
            auto goal = candiesOf(seen, kind, true);
            if (!goal) play.fail("no plate shows the candies of kind " + std::to_string(kind));
            auto held = pickUp(play, astray->picture, astray->box);
            if (held) {
                glideTo(play, *held, goal->x, goal->y);
                letGo(play, *held);
            } else {
                play.up(astray->box.cx(), astray->box.cy());
            }
            play.wait(0.75); // the pick lock
            return held.has_value();
        },
        "the candies were not all sorted");
    play.wait(0.5);
}

// Candy bags ----------------------------------------------------------------------------------

void sortedCandies() {
    Phase_runningView = 7;
    runningView = FlowCandy;
}

// Each customer's wished kinds are carried, a handful at a time, onto the ring over the bag.
void finishBagging(Play& play) {
    int lastKind = 0, triesOnIt = 0;
    playUntilLeft(
        play, kBagging,
        [&] {
            if (closePanel(play)) return true; // the gear's column covers the scene
            auto seen = play.nodes();
            std::vector<Seen> wishes, ticks;
            for (const Seen& s : seen) {
                if (!s.touchable()) continue;
                if (s.tag > tag::kCandyWish && s.tag <= tag::kCandyWish + treats::kCandyKinds) wishes.push_back(s);
                if (s.picture == "candyview2_correct.png") ticks.push_back(s);
            }
            int kind = 0;
            for (const Seen& w : wishes) {
                bool met = std::any_of(ticks.begin(), ticks.end(),
                                       [&](const Seen& t) { return w.box.contains(t.box.cx(), t.box.cy()); });
                if (!met && kind == 0) kind = w.tag - tag::kCandyWish;
            }
            // A handful is taken from the middle of the jar's candies.
            auto jar = wishes.size() == 3 && kind != 0 ? candiesOf(seen, kind, false) : std::nullopt;
            if (!jar || !first(play, tag::kBag)) return false; // a customer comes or goes
            triesOnIt = kind == lastKind ? triesOnIt + 1 : 0;
            lastKind = kind;
            if (triesOnIt > 4) play.fail("a handful of kind " + std::to_string(kind) + " is not taken from its jar");
            const std::string held = treats::fill("candyview2_hand_select_candy0%d.png", kind);
            Seen handful;
            handful.picture = held;
            handful.box = Box{jar->x - 1, jar->y - 1, 2, 2};
            bool carried = carryToRing(play, handful, "a handful of kind " + std::to_string(kind), 0, held);
            play.wait(0.3);
            return carried;
        },
        "three customers did not get their candies");
    play.wait(0.5);
}

// The dress-up -----------------------------------------------------------------------------------

/// The garments the cashier wears from the wardrobe: cap 1, apron 2, top 3, bottom 4, shoes 5.
std::set<int> worn(Play& play) {
    const std::pair<const char*, int> garments[] = {
        {"phase8_cap0", 1}, {"phase8_apron0", 2}, {"phase8_tops0", 3}, {"phase8_bottom0", 4}, {"phase8_shoes0", 5}};
    std::set<int> on;
    for (const Seen& s : play.pictures())
        for (const auto& [prefix, category] : garments)
            if (startsWith(s.picture, prefix)) on.insert(category);
    return on;
}

// Something of every kind on the cashier, Done, a photo; the finish menu then pulses.
void finishDressUp(Play& play) {
    play.wait(0.7);
    bool photographed = false;
    auto step = [&] {
        if (closePanel(play)) return true; // the gear's column covers the scene
        if (auto done = first(play, tag::kDone)) {
            auto on = worn(play);
            for (int category = 1; category <= 5; ++category)
                if (!on.count(category)) return pickStep(play, category, 0, "dressup_object%d_on.png");
            play.tap(done->box);
            play.wait(1.0);
            return true;
        }
        auto camera = first(play, tag::kCamera);
        if (!camera || photographed) return false;
        play.tap(camera->box);
        play.wait(3.3); // the photo shows for 3 s
        photographed = true;
        return true;
    };
    // The scene is the game's last: it ends with its finish menu's menu button pulsing.
    for (double idle = 0; !(photographed && nextButtonPulses(play));) {
        if (play.scene() != kDressUp) play.fail("the dress-up left for " + play.scene() + " before its photo");
        if (step()) {
            idle = 0;
            continue;
        }
        if (idle >= kPatience) play.fail(std::string(kDressUp) + ": the cashier was not dressed and photographed");
        play.wait(0.5);
        idle += 0.5;
    }
}

} // namespace

std::vector<ScenePlay> treatsUniformPlays() {
    return {
        {kChoice, enterChoice, finishChoice},
        {kCakeMaking, enterCakeMaking, finishCakeMaking},
        {kCakeBoxing, opensDirectly(kCakeBoxing, threeCakesMade, phase7_cakeview2::scene), finishCakeBoxing},
        {kSorting, enterSorting, finishSorting},
        {kBagging, opensDirectly(kBagging, sortedCandies, phase7_candyView2::scene), finishBagging},
        {kDressUp, [](Play& p) { openChapter(p, 8); }, finishDressUp},
    };
}

} // namespace pv::play
