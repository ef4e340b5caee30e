// Chapter 3 played by touch: eight hungry customers, each served what their cloud shows. A wrong
// item carried to the plate is refused and goes home, a served item cannot be served twice while
// it hops away, and after the eighth customer touch stays off while the next button pulses.

#include "upkeep_play.h"

#include "platform/scene/director.h"
#include "platform/scene/screen_walk.h"
#include "platform/skeleton/skeleton_node.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace upkeep_test {
namespace {

constexpr const char* kScene = "phase3_foodview";

class FoodCounterPlay : public GameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    /// The counter's items by number (those a finger can pick).
    std::map<int, Seen> counterItems() {
        std::map<int, Seen> items;
        for (const Seen& s : play().pictures())
            if (int n = numberAfter(s.picture, "ph3_table_item"); n && s.opacity == 255) items.emplace(n, s);
        return items;
    }
    /// The items the customer's cloud shows.
    std::set<int> wish() {
        std::set<int> wanted;
        for (const Seen& s : play().pictures())
            if (int n = numberAfter(s.picture, "ph3_popup_item")) wanted.insert(n);
        return wanted;
    }
    /// Where the hint's hand points: just right of the plate's middle.
    Box plateTarget() {
        auto plate = play().picture("ph3_plate.png");
        EXPECT_TRUE(plate) << "the plate waits on the counter";
        return plate ? Box{plate->box.cx() + 33, plate->box.cy() - 4, 0, 0} : Box{554, 270, 0, 0};
    }
    /// How many design units of the screen both pictures draw on (where each is at least half
    /// opaque), as they stand there.
    int sharedUnits(const Seen& a, const Seen& b) {
        auto load = [](const Seen& s) {
            auto bytes = pv::readFile((std::filesystem::path(PLUMVALE_BAKED_ASSETS) / s.picture).string());
            return bytes ? pv::decodePng(*bytes) : std::nullopt;
        };
        const auto imageA = load(a), imageB = load(b);
        if (!imageA || !imageB) {
            ADD_FAILURE() << "no picture " << a.picture << " or " << b.picture;
            return -1;
        }
        auto draws = [](const pv::Image& image, const Box& box, float x, float y) {
            const int u = static_cast<int>((x - box.x) / box.w * static_cast<float>(image.width));
            const int v = static_cast<int>((box.y + box.h - y) / box.h * static_cast<float>(image.height));
            if (u < 0 || v < 0 || u >= image.width || v >= image.height) return false;
            return image.row(v)[u * 4 + 3] > 128;
        };
        int shared = 0;
        for (float y = std::max(a.box.y, b.box.y) + 0.5f; y < std::min(a.box.y + a.box.h, b.box.y + b.box.h); ++y)
            for (float x = std::max(a.box.x, b.box.x) + 0.5f; x < std::min(a.box.x + a.box.w, b.box.x + b.box.w); ++x)
                if (draws(*imageA, a.box, x, y) && draws(*imageB, b.box, x, y)) ++shared;
        return shared;
    }
};

TEST_P(FoodCounterPlay, EightCustomersAreServedAndWrongItemsRefused) {
    Play& p = start(GetParam(), 21);
    enter(p, kScene);
    p.wait(2.5);
    p.shot("food-counter-start");
    EXPECT_TRUE(p.heard("WE NEED TO SERVE SOMETHING TO THE HUNGRY CUSTOMER .mp3"));

    const std::set<int> wanted = wish();
    ASSERT_GE(wanted.size(), 1u);
    ASSERT_LE(wanted.size(), 3u);
    auto items = counterItems();
    ASSERT_EQ(items.size(), 12u) << "every item is on the counter";
    // A touch goes to the first item, by number, whose box holds it: no item's middle lies in the
    // box of an item before it, so a finger on any item picks that one.
    for (const auto& [n, item] : items)
        for (const auto& [before, other] : items)
            if (before < n) {
                EXPECT_FALSE(other.box.contains(item.box.cx(), item.box.cy())) << n << " under " << before;
            }

    // A wrong item carried to the plate is refused and goes home; the wish stays.
    const Box target = plateTarget();
    int wrong = 1;
    while (wanted.count(wrong)) ++wrong;
    const Box home = items.at(wrong).box;
    p.drag(home.cx(), home.cy(), target.x, target.y, 12, false);
    p.up(target.x, target.y);
    p.wait(1.0);
    EXPECT_TRUE(heardAny(p, {"NOT THIS 1 .mp3", "NO .mp3", "NO I DON'T NEED THIS .mp3"}));
    items = counterItems();
    ASSERT_TRUE(items.count(wrong));
    EXPECT_NEAR(items.at(wrong).box.cx(), home.cx(), 2);
    EXPECT_NEAR(items.at(wrong).box.cy(), home.cy(), 2);
    EXPECT_EQ(wish(), wanted);

    // The first wished item served hops away: a finger where it was finds nothing to serve again,
    // and a customer who wished for more still waits for the rest.
    const Box first = items.at(*wanted.begin()).box;
    p.drag(first.cx(), first.cy(), target.x, target.y, 12);
    p.shot("food-counter-served");
    p.drag(first.cx(), first.cy(), target.x, target.y, 4);
    p.wait(1.0);
    EXPECT_EQ(wish().size(), wanted.size() - 1) << "one item served, once";

    finish(p, kScene);
    p.shot("food-counter-end");
    EXPECT_TRUE(pv::play::nextButtonPulses(p));
    EXPECT_TRUE(p.heard("particle 2.mp3"));

    // Touch stays off after the eighth customer, also once the pending switch-on is due.
    p.wait(8.0);
    items = counterItems();
    ASSERT_FALSE(items.empty());
    const Box still = items.begin()->second.box;
    p.drag(still.cx(), still.cy(), target.x, target.y, 10, false);
    EXPECT_NEAR(counterItems().at(items.begin()->first).box.cx(), still.cx(), 1);
    p.up(target.x, target.y);

    expectHeard(p, {"THINKING BUBBLE.mp3", "Tap button.mp3", "put sound.mp3"});
    EXPECT_TRUE(heardAny(p, {"I AM THURSTY.mp3", "i need an ice cream.mp3", "I AM HUNGRY .mp3",
                             "i want to have an ice cream and cold drink.mp3"}));
    EXPECT_TRUE(heardAny(p, {"SUPERB .mp3", "GOOD 1 .mp3", "BEAUTIFUL .mp3", "AMAZING .mp3", "WOW .mp3"}));
    expectNothingMissing();
}

// Once the counter is laid out, no picture on it is cut by an edge of the screen: each lies
// whole on the screen or wholly off it. What counts is the pixels a picture draws, not its
// transparent margins. The room behind, which is wider than the screen, and the setting panel's
// buttons, which are the panel's own, are left out.
TEST_P(FoodCounterPlay, NothingOnTheCounterRunsOffTheScreen) {
    Play& p = start(GetParam(), 4);
    enter(p, kScene);
    p.wait(3.0);
    const Box screen{0, 0, 1024, 768};
    constexpr float kSlack = 0.5f;
    int onScreen = 0;
    for (const Seen& s : p.nodes()) {
        if (s.kind != "picture" || !s.visible || s.opacity == 0 || s.picture.empty()) continue;
        if (s.picture.starts_with("ph3_bg") || s.picture.starts_with("Setting_")) continue;
        const auto drawn = drawnBox(s);
        if (!drawn) continue;
        const bool apart = drawn->x + drawn->w < screen.x || drawn->x > screen.x + screen.w ||
                           drawn->y + drawn->h < screen.y || drawn->y > screen.y + screen.h;
        if (apart) continue;
        ++onScreen;
        EXPECT_GE(drawn->x, screen.x - kSlack) << s.picture << " runs off the left edge";
        EXPECT_LE(drawn->x + drawn->w, screen.x + screen.w + kSlack) << s.picture << " runs off the right edge";
        EXPECT_GE(drawn->y, screen.y - kSlack) << s.picture << " runs off the bottom edge";
        EXPECT_LE(drawn->y + drawn->h, screen.y + screen.h + kSlack) << s.picture << " runs off the top edge";
    }
    EXPECT_GE(onScreen, 20) << "the counter, its twelve items, the cloud, the plate and the bar";
}

// The setting panel's next button stands clear of the customer's thought cloud on every screen,
// also on the wide phones, where the cloud stands further right and the button is larger.
TEST_P(FoodCounterPlay, TheNextButtonStandsClearOfTheThoughtCloud) {
    Play& p = start(GetParam(), 21);
    enter(p, kScene);
    p.wait(4.5); // the cloud has grown to its size
    const auto clouds = play().pictures([](const std::string& name) { return name == "ph3_popup.png"; });
    ASSERT_FALSE(clouds.empty());
    const Seen cloud =
        *std::max_element(clouds.begin(), clouds.end(), [](const Seen& a, const Seen& b) { return a.box.w < b.box.w; });
    const auto next = p.picture("Setting_ForWard.png");
    ASSERT_TRUE(next);
    p.shot("food-counter-cloud");
    EXPECT_EQ(sharedUnits(cloud, *next), 0) << "the next button stands on the cloud";
    for (const Seen& wished : play().pictures([](const std::string& n) { return numberAfter(n, "ph3_popup_item"); }))
        EXPECT_EQ(sharedUnits(wished, *next), 0) << wished.picture << " under the next button";
}

// The first customer walks in with four steps. A mother looks up as soon as she stands; a man
// waits until three seconds after his last step began. The seeds bring both.
class FoodCounterArrival : public GameTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FoodCounterArrival, MothersLookUpAsTheyStandAndMenAWhileLater) {
    Play& p = start(play_test::kIpad, GetParam());
    enter(p, kScene);
    const pv::SkeletonNode* customer = nullptr;
    for (const pv::ScreenItem& item : pv::walkScreen(*pv::director().runningScene()))
        if (const auto* body = dynamic_cast<const pv::SkeletonNode*>(item.node)) customer = body;
    ASSERT_TRUE(customer);
    const bool man = customer->fileName().starts_with("man");
    // When the last walk step starts, and when the look up does.
    double lastStep = -1, up = -1;
    for (double waited = 0; waited < 8 && up < 0; waited += 1.0 / 20) {
        const std::string_view playing = customer->currentAnimation(0);
        if (lastStep < 0 && playing.ends_with("_3")) lastStep = p.time();
        if (lastStep >= 0 && playing == "Up") up = p.time();
        p.wait(1.0 / 20);
    }
    ASSERT_GE(lastStep, 0) << customer->fileName() << " never took the last step";
    ASSERT_GE(up, 0) << customer->fileName() << " never looked up";
    if (man)
        EXPECT_NEAR(up - lastStep, 3.0, 0.1) << customer->fileName();
    else
        EXPECT_LT(up - lastStep, 1.5) << customer->fileName() << " looks up once her last step ends";
}

// Seeds 1 and 2 bring a mother first, 7 and 8 a man.
INSTANTIATE_TEST_SUITE_P(Seeds, FoodCounterArrival, ::testing::Values<uint64_t>(1, 2, 7, 8));

INSTANTIATE_TEST_SUITE_P(Screens, FoodCounterPlay, ::testing::ValuesIn(kScreens), play_test::screenName);

} // namespace
} // namespace upkeep_test
