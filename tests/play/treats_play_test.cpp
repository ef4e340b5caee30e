// Chapter 7 played by touch alone, from the main screen and the chapter map through the cake
// path or the candy path and the whole checkout to the pulsing next button. Things are found
// through the driver's list of nodes, by picture name or by the tags on what a child touches;
// what the child made is followed from scene to scene by the pictures that show it.

#include "app/globals.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "tests/play/play_fixture.h"

#include <array>
#include <map>
#include <set>

namespace {
using play::Box;
namespace tag = treats::tag;

/// A cake as the screen shows it: its body's picture and the layers on it.
using CakeLook = std::vector<std::string>;
/// A box as the screen shows it: the paper, then what lies on it (ribbon, card, bow).
using BoxLook = std::multiset<std::string>;

class TreatsPlay : public play::PlayFixture {
protected:
    /// The main screen's play button, then the map's tile of chapter 7, up to the treat choice.
    void openChapterSevenFromTheMap() {
        ASSERT_NE(driver, nullptr);
        wait(5.0); // the main screen takes no touch while it greets
        shot("main");
        auto play = first("mainscreen_play.png");
        ASSERT_TRUE(play) << "the play button";
        tap(*play);
        ASSERT_TRUE(waitForScene("Levelscreen", 4.0)) << scene_;
        wait(1.5);
        shot("map");
        auto tile = first("levelscreen_phase07.png");
        ASSERT_TRUE(tile) << "the tile of chapter 7";
        tap(*tile);
        ASSERT_TRUE(waitForScene("phase7_selectionView", 4.0)) << scene_;
        EXPECT_EQ(Phase_runningView, 7);
    }

    /// The cakes on the screen: each body ("..._flavour...") with the pictures drawn on it.
    std::vector<std::pair<Box, CakeLook>> cakes() {
        std::vector<std::pair<Box, CakeLook>> found;
        for (const auto& n : nodes()) {
            if (!n.contains("picture") || !n["visible"] || n["opacity"] == 0) continue;
            std::string picture = n["picture"];
            bool cakePicture = picture.starts_with("ph7_cake") || picture.starts_with("ph7_Cake");
            if (!cakePicture || picture.find("thumb") != std::string::npos) continue;
            Box b = boxOf(n);
            if (b.w <= 0) continue;
            if (picture.find("_flavour") != std::string::npos) {
                found.push_back({b, {picture}});
            } else if (!found.empty()) {
                const Box& body = found.back().first;
                if (b.cx() > body.x && b.cx() < body.x + body.w && b.cy() > body.y && b.cy() < body.y + body.h)
                    found.back().second.push_back(picture);
            }
        }
        return found;
    }
    /// The cake whose body holds that point.
    std::optional<CakeLook> cakeAt(float x, float y) {
        for (const auto& [b, look] : cakes())
            if (x > b.x && x < b.x + b.w && y > b.y && y < b.y + b.h) return look;
        return std::nullopt;
    }

    /// The wrapped boxes on the screen, each with the parts that lie on it.
    std::vector<BoxLook> boxes() {
        std::vector<BoxLook> found;
        for (const auto& n : nodes()) {
            if (!n.contains("picture") || !n["visible"]) continue;
            std::string picture = n["picture"];
            if (picture.starts_with("ph7_view2_paper0"))
                found.push_back({picture});
            else if (!found.empty() &&
                     (picture.starts_with("ph7_view2_ribbon0") || picture.starts_with("ph7_view2_card0") ||
                      picture.starts_with("ph7_view2_bow0")))
                found.back().insert(picture);
        }
        return found;
    }
    static BoxLook lookOf(const treats::Wrapping& w) {
        return {treats::boxPicture(w.paper), treats::wrappingPicture(2, w.ribbon), treats::wrappingPicture(3, w.bow),
                treats::wrappingPicture(4, w.card)};
    }
    /// The same boxes, whatever their order.
    static std::multiset<BoxLook> asSet(const std::vector<BoxLook>& all) { return {all.begin(), all.end()}; }

    /// The candy pockets on the screen, by picture.
    std::multiset<std::string> pockets() {
        std::multiset<std::string> found;
        for (const auto& n : nodes())
            if (n.contains("picture") && n["visible"] &&
                n["picture"].get<std::string>().starts_with("bagPackingView_pocket_candy"))
                found.insert(n["picture"].get<std::string>());
        return found;
    }

    /// The three goods scanned and paid for, by one of the three customers served, who goes on
    /// to the bag packing; back when the packing table is laid.
    void scanAndPay(const std::array<int, 10>& served) {
        int customer = characterselected;
        EXPECT_TRUE(std::find(served.begin() + 1, served.begin() + 4, customer) != served.begin() + 4)
            << "the customer at the till is one of the three served";
        scanAll(3, 5.0 - 1.2);
        payAll();
        EXPECT_EQ(characterselected, customer) << "the same customer packs";
        wait(3.5);
    }

    /// Three cakes made, each with option c of every category for cake c; returns how each
    /// one looks on the plate when it is done.
    std::array<CakeLook, 3> makeThreeCakes() {
        std::array<CakeLook, 3> made;
        for (int cake = 1; cake <= 3; ++cake) {
            wait(1.3);
            for (int category = 1; category <= 4; ++category) {
                if (category > 1) {
                    EXPECT_TRUE(tapTagged(tag::kCategory + category)) << "category " << category;
                    wait(0.6);
                }
                EXPECT_TRUE(tapTagged(tag::kOption + category * 10 + cake)) << "cake " << cake << " " << category;
                wait(0.7);
            }
            if (cake == 1) {
                shot("cake-dressed");
                EXPECT_TRUE(tapTagged(tag::kDown));
                EXPECT_TRUE(tagged(tag::kOption + 45) || tagged(tag::kOption + 46)) << "page 2 of the texts";
                EXPECT_TRUE(tapTagged(tag::kUp));
            }
            auto plate = first("ph7_view1_cake_plate.png");
            EXPECT_TRUE(plate);
            if (plate) {
                // The cake stands on the plate: its body holds a point just above the plate's middle.
                for (const auto& [b, look] : cakes())
                    if (std::abs(b.cx() - plate->cx()) < 60 && b.y < plate->y + plate->h) made[cake - 1] = look;
            }
            EXPECT_EQ(made[cake - 1].size(), 4u) << "cake " << cake << " with cream, decoration and text";
            EXPECT_TRUE(tapTagged(tag::kDone));
            wait(2.2);
        }
        return made;
    }

    /// Three boxes wrapped to the customers' wishes, each around the cake that was made;
    /// returns the wrappings as the child chose them.
    std::vector<treats::Wrapping> boxThreeCakes(const std::array<CakeLook, 3>& made) {
        std::vector<treats::Wrapping> wrapped;
        for (int box = 1; box <= 3; ++box) {
            wait(box == 1 ? 4.5 : 10.5);
            auto wish = tagsBetween(tag::kWrappingWish + 11, tag::kWrappingWish + 46);
            EXPECT_EQ(wish.size(), 4u) << "the bubble shows four parts";
            if (wish.size() != 4) return wrapped;
            // The cake on the table is the one made.
            bool seen = false;
            for (const auto& [b, look] : cakes()) seen = seen || look == made[static_cast<size_t>(box - 1)];
            EXPECT_TRUE(seen) << "cake " << box << " comes to the boxing table as it was made";
            if (box == 1) {
                shot("box-wish");
                EXPECT_TRUE(tapTagged(tag::kDone)) << "a bare box is not what the customer wished";
                wait(0.7);
                EXPECT_EQ(ph7_paper[1], 0);
            }
            treats::Wrapping chosen;
            for (int w : wish) {
                int category = (w - tag::kWrappingWish) / 10, option = (w - tag::kWrappingWish) % 10;
                chosen.part(category) = option;
                if (category > 1) {
                    EXPECT_TRUE(tapTagged(tag::kCategory + category));
                    wait(0.6);
                }
                if (option > 4) {
                    EXPECT_TRUE(tapTagged(tag::kDown));
                    wait(0.1);
                }
                EXPECT_TRUE(tapTagged(tag::kOption + category * 10 + option)) << "box " << box << " part " << w;
                wait(0.7);
            }
            if (box == 1) shot("box-wrapped");
            wrapped.push_back(chosen);
            EXPECT_TRUE(tapTagged(tag::kDone));
            wait(0.5);
        }
        return wrapped;
    }

    /// Every loose candy onto its own plate, a wrong move first.
    void sortTheCandies() {
        wait(1.5);
        shot("sorting");
        auto candy = tagged(tag::kCandy + 25);
        auto wrongPlate = tagged(tag::kBowl + 6);
        ASSERT_TRUE(candy && wrongPlate);
        carry(*candy, wrongPlate->cx(), wrongPlate->cy() - 120);
        wait(0.8);
        auto back = tagged(tag::kCandy + 25);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->cx(), candy->cx(), 2) << "a candy on another kind's plate goes back";

        for (int n = treats::kFirstLooseCandy; n <= treats::kLastCandy; ++n) {
            auto piece = tagged(tag::kCandy + n);
            ASSERT_TRUE(piece) << n;
            const auto& group = treats::candyGroups()[static_cast<size_t>(treats::groupOf(n))];
            float x = group.dropZone.origin.x + group.dropZone.size.width / 2;
            float y = group.dropZone.origin.y + group.dropZone.size.height / 2 - group.dragHeight;
            drag(piece->cx(), piece->cy(), x, y);
            if (n == 30) shot("sorting-drag");
            release(x, y);
            wait(0.75);
        }
    }

    /// Three customers' wishes put into their bags, an unwished kind tried first.
    void fillThreeBags() {
        for (int customer = 1; customer <= 3; ++customer) {
            wait(customer == 1 ? 4.5 : 11.0);
            auto wish = tagsBetween(tag::kCandyWish + 1, tag::kCandyWish + 8);
            ASSERT_EQ(wish.size(), 3u) << "customer " << customer;
            ASSERT_TRUE(tagged(tag::kBag));
            const float ringX = 177, ringY = 501 - 100; // the ring, less the height a handful rides
            if (customer == 1) {
                int other = 1;
                while (std::find(wish.begin(), wish.end(), tag::kCandyWish + other) != wish.end()) ++other;
                for (int n = 1; n <= treats::kLastCandy; ++n)
                    if (treats::kindOfCandy(n) == other)
                        if (auto piece = tagged(tag::kCandy + n)) {
                            drag(piece->cx(), piece->cy(), ringX, ringY);
                            shot("bag-drag");
                            release(ringX, ringY);
                            break;
                        }
                wait(0.8);
            }
            for (int w : wish) {
                bool dropped = false;
                for (int n = 1; n <= treats::kLastCandy && !dropped; ++n) {
                    if (treats::kindOfCandy(n) != w - tag::kCandyWish) continue;
                    if (auto piece = tagged(tag::kCandy + n)) {
                        carry(*piece, ringX, ringY);
                        dropped = true;
                    }
                }
                ASSERT_TRUE(dropped) << "kind " << w - tag::kCandyWish;
                wait(0.8);
            }
            if (customer == 1) shot("bag-filled");
        }
    }
};

TEST_F(TreatsPlay, CakePathFromTheMapToTheNextButton) {
    label_ = "cake";
    openChapterSevenFromTheMap();
    auto early = tagged(tag::kCakeStand);
    ASSERT_TRUE(early);
    tap(*early);
    wait(0.5);
    EXPECT_EQ(scene_, "phase7_selectionView") << "a tap before the question ends chooses nothing";
    wait(5.5);
    shot("choice");
    ASSERT_TRUE(tapTagged(tag::kCakeStand));
    ASSERT_TRUE(waitForScene("phase7_cakeview1", 3.0)) << scene_;
    EXPECT_EQ(runningView, FlowCake);

    auto made = makeThreeCakes();
    ASSERT_TRUE(waitForScene("phase7_cakeview2", 3.0)) << scene_;
    auto wrapped = boxThreeCakes(made);
    ASSERT_EQ(wrapped.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((treats::Wrapping{ph7_paper[i + 1], ph7_ribbon[i + 1], ph7_bow[i + 1], ph7_card[i + 1]}), wrapped[i])
            << "box " << i + 1 << " is handed to the checkout as wrapped";
    }
    ASSERT_TRUE(waitForScene("Laser_Print_view", 4.0)) << scene_;
    wait(1.2); // the fade from the boxing table is over

    // The boxes on the belt are the boxes the child wrapped, drawn with the same pictures.
    std::multiset<BoxLook> expected;
    for (const auto& w : wrapped) expected.insert(lookOf(w));
    EXPECT_EQ(asSet(boxes()), expected) << "the belt";
    scanAndPay(cakeViewrandChar);
    EXPECT_EQ(asSet(boxes()), expected) << "the packing table";
    packAll("ph7_view2_paper0", 3);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(TreatsPlay, CandyPathFromTheMapToTheNextButton) {
    label_ = "candy";
    openChapterSevenFromTheMap();
    wait(6);
    ASSERT_TRUE(tapTagged(tag::kCandyStand));
    ASSERT_TRUE(waitForScene("phase7_candyView1", 3.0)) << scene_;
    EXPECT_EQ(runningView, FlowCandy);
    sortTheCandies();
    ASSERT_TRUE(waitForScene("phase7_candyView2", 7.0)) << "all 22 sorted, in " << scene_;
    fillThreeBags();
    ASSERT_TRUE(waitForScene("Laser_Print_view", 12.0)) << "the bags go to the checkout, in " << scene_;
    wait(1.2); // the fade from the candy shop is over

    // The pockets on the belt are the three drawn for the till, and the packing table has the same.
    std::multiset<std::string> expected;
    for (size_t i = 1; i <= 3; ++i)
        expected.insert("bagPackingView_pocket_candy0" + std::to_string(candySelected[i]) + ".png");
    EXPECT_EQ(pockets(), expected) << "the belt";
    EXPECT_EQ(std::set<std::string>(expected.begin(), expected.end()).size(), 3u) << "three different candies";
    scanAndPay(candyViewrandChar);
    EXPECT_EQ(pockets(), expected) << "the packing table";
    packAll("bagPackingView_pocket_candy", 3);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

} // namespace
