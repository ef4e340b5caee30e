// Chapter 2 played by touch from its place on the map, on each of the three shelf sets, with the
// wrong moves a child makes: a product held over another display's gap, products the first
// customer does not want. The chapter's players finish both scenes, and the checkout's players
// play the lists' goods through to the pulsing next button.

#include "app/globals.h"
#include "tests/play/game_test.h"
#include "tools/play/players/carry.h"

#include <regex>
#include <set>

namespace play_test {
namespace {

using pv::play::findScenePlay;
using pv::play::Seen;

const std::regex kLoose{R"(Ph2_V1_Zig_dis(\d)_item_0(\d+)\.png)"};
const std::regex kGap{R"(Ph2_V1_MainDis_(\d)_Disableitem_(\d+)\.png)"};
const std::regex kShelf{R"(Ph2_V1_MainDis_(\d)_item_(\d+)\.png)"};
const std::regex kPeek{R"(Ph2_V1_Bunch_(\d)_HintItem_(\d+)\.png)"};

/// Bunch and display of a product picture, or {0, 0}.
std::pair<int, int> productOf(const std::string& name, const std::regex& pattern) {
    std::smatch m;
    if (!std::regex_match(name, m, pattern)) return {0, 0};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

struct ShelfSet {
    int bunch;
    uint64_t seed; // a seed that draws it
};
void PrintTo(const ShelfSet& set, std::ostream* out) { *out << "bunch " << set.bunch; }

class ShelvesPlay : public GameTest, public ::testing::WithParamInterface<std::tuple<ShelfSet, ScreenSize>> {
protected:
    std::vector<Seen> matching(Play& p, const std::regex& pattern) {
        return p.pictures([&](const std::string& n) { return std::regex_match(n, pattern); });
    }
    std::optional<Seen> gapOf(Play& p, int display) {
        for (Seen& s : matching(p, kGap))
            if (productOf(s.picture, kGap).second == display) return s;
        return std::nullopt;
    }
    /// The display that a tap on a free bubble's button shows for a moment, or 0.
    int peek(Play& p) {
        auto button = p.picture("Ph2_V1_hint_btn.png");
        if (!button) return 0;
        p.tap(button->box);
        int shown = 0;
        for (const Seen& s : matching(p, kPeek))
            if (button->box.contains(s.box.cx(), s.box.cy())) shown = productOf(s.picture, kPeek).second;
        p.wait(0.6);
        return shown;
    }
    /// A unit of the display on the shelves, into the trolley where the ring shows.
    bool intoTrolley(Play& p, int bunch, int display) {
        const std::string name =
            "Ph2_V1_MainDis_" + std::to_string(bunch) + "_item_" + std::to_string(display) + ".png";
        auto list = p.picture("Ph2_V1_panel.png");
        for (const Seen& unit : p.pictures([&](const std::string& n) { return n == name; }))
            if (unit.opacity == 255 && !(list && list->box.contains(unit.box.cx(), unit.box.cy())))
                return pv::play::carryToRing(p, unit, name + " carried to the trolley", 0,
                                             "Ph2_V1_MainDis_WOS_" + std::to_string(bunch) + "_item_" +
                                                 std::to_string(display) + ".png");
        return false;
    }
};

TEST_P(ShelvesPlay, WrongMovesGoBackAndTheGoodsReachTheNextButton) {
    const auto& [set, screen] = GetParam();
    Play& p = start(screen, set.seed);
    findScenePlay("Phase2_View1_ZigPuzzel")->enter(p);
    p.wait(3.0); // the panel has risen and touch is on
    const std::string name = "bunch" + std::to_string(set.bunch) + "-";
    p.shot(name + "puzzle-start");

    auto loose = matching(p, kLoose);
    ASSERT_EQ(loose.size(), 7u);
    ASSERT_EQ(productOf(loose[0].picture, kLoose).first, set.bunch) << "the seed draws that shelf set";
    // Over the gap of another display a product stays in the hand, and flies home when let go.
    const int own = productOf(loose[0].picture, kLoose).second;
    auto wrong = gapOf(p, productOf(loose[1].picture, kLoose).second);
    ASSERT_TRUE(wrong);
    auto held = pv::play::pickUp(p, loose[0].picture, loose[0].box);
    ASSERT_TRUE(held);
    pv::play::glideTo(p, *held, wrong->box.cx(), wrong->box.cy());
    p.shot(name + "puzzle-mid-drag");
    pv::play::letGo(p, *held);
    p.wait(0.3);
    EXPECT_TRUE(gapOf(p, own)) << "its own gap is still empty";
    EXPECT_TRUE(pv::play::nearest(p, loose[0].picture, loose[0].box.cx(), loose[0].box.cy(), 1)) << "back home";

    findScenePlay("Phase2_View1_ZigPuzzel")->finish(p);
    ASSERT_EQ(p.scene(), "Phase2_View2_shoppingView");

    // The first customer: her wishes, peeked, then one of them and two she does not want. The
    // wanted one is ticked; the others go back with one refusal, and their bubbles free again.
    p.wait(8.0); // her trolley has come and her chore's picture has closed
    p.shot(name + "shopping");
    std::set<int> wanted;
    for (int tries = 0; tries < 12 && wanted.size() < 3; ++tries)
        if (int d = peek(p)) wanted.insert(d);
    ASSERT_EQ(wanted.size(), 3u) << "the peeks show her three wishes";
    ASSERT_TRUE(intoTrolley(p, set.bunch, *wanted.begin()));
    p.wait(1.2); // past the praise's lock, so that the refusal may speak
    p.forgetEvents();
    int unwanted = 0;
    for (int d = 1; d <= 12 && unwanted < 2; ++d)
        if (!wanted.count(d) && intoTrolley(p, set.bunch, d)) ++unwanted;
    ASSERT_EQ(unwanted, 2);
    p.wait(2.5);
    EXPECT_TRUE(p.heard("I DON'T NEED THIS .mp3") || p.heard("NO .mp3") || p.heard("NOT THIS 1 .mp3"));
    EXPECT_EQ(p.pictures([](const std::string& n) { return n == "Ph2_V1_tick.png"; }).size(), 1u)
        << "the wanted one is ticked";
    EXPECT_EQ(p.pictures([](const std::string& n) { return n == "Ph2_V1_hint_btn.png"; }).size(), 2u)
        << "two bubbles are free again";
    p.shot(name + "shopping-refused");

    findScenePlay("Phase2_View2_shoppingView")->finish(p);
    ASSERT_EQ(p.scene(), "Laser_Print_view");
    EXPECT_GE(characterselected, 1);
    EXPECT_LE(characterselected, 2) << "the last customer is a mother";
    for (const char* scene : {"Laser_Print_view", "MoneyCollection", "BagPackingView"}) {
        ASSERT_EQ(p.scene(), scene);
        p.shot(name + "till-" + scene);
        findScenePlay(scene)->finish(p);
    }
    EXPECT_TRUE(pv::play::nextButtonPulses(p));
    p.shot(name + "end");
    expectNothingMissing();
}

std::string setName(const ::testing::TestParamInfo<std::tuple<ShelfSet, ScreenSize>>& info) {
    return "bunch" + std::to_string(std::get<0>(info.param).bunch) + "_" + std::get<1>(info.param).text();
}

INSTANTIATE_TEST_SUITE_P(Sets, ShelvesPlay,
                         ::testing::Combine(::testing::Values(ShelfSet{1, 3}, ShelfSet{2, 1}, ShelfSet{3, 2}),
                                            ::testing::Values(kIpad, kWidePhone)),
                         setName);

} // namespace
} // namespace play_test
