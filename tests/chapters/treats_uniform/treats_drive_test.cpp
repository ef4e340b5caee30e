// The treat and uniform chapters played by touch through the headless driver, on the baked
// pictures: each treat path from the chapter map to the end of the checkout, and the uniform to
// a shared photo, wrong moves included. What the child made is followed from scene to scene by
// the pictures that show it. Things are found
// on the screen through the list of what it shows, by the tags of what a child can touch.

#include "hosts/headless/driver.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/base/image.h"
#include "platform/scene/director.h"
#include "tests/play/checkout_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
namespace tag = treats::tag;

int startChapter = 7; ///< 0 starts on the chapter map

class ChapterApp : public pv::Application {
public:
    bool launchFinished() override {
        auto& d = pv::director();
        My_ScreenSize = {1024, 768};
        isIphone5 = d.surfaceWidth() == 1136 && d.surfaceHeight() == 640;
        I5_Width = isIphone5 ? 44 : 0;
        Phase_runningView = startChapter;
        d.run(startChapter == 0 ? chapterMapScene() : chapterScene(startChapter));
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

struct Screen {
    int w, h;
};

/// A cake as the screen shows it: its body's picture, then the layers on it.
using CakeLook = std::vector<std::string>;
/// A box as the screen shows it: the paper and what lies on it (ribbon, card, bow).
using BoxLook = std::multiset<std::string>;

class TreatsDriveTest : public ::testing::TestWithParam<Screen> {
protected:
    void start(int chapter) {
        startChapter = chapter;
        folder_ = fs::temp_directory_path() / ("pv_treats_drive_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        pv::headless::DriverOptions options;
        options.size = {GetParam().w, GetParam().h};
        options.seed = 7;
        options.assets = PLUMVALE_BAKED_ASSETS;
        options.data = (folder_ / "data").string();
        pv::hosts::Game game;
        game.makeApplication = [] { return std::make_unique<ChapterApp>(); };
        std::string error;
        driver_ = pv::headless::Driver::start(options, game, &error);
        if (!driver_) GTEST_SKIP() << error;
        till_ = play::CheckoutSteps([this](const std::string& line) { return run(line); },
                                    [this](const std::string& name) { shot(name); });
    }
    /// The chapter map, then the tile of chapter 7, up to the treat choice.
    void startFromTheMap() {
        start(0);
        wait(1.5);
        shot("map");
        auto tile = till_.first("levelscreen_phase07.png");
        ASSERT_TRUE(tile) << "the tile of chapter 7";
        tap(pv::Vec2{tile->cx(), tile->cy()});
        ASSERT_TRUE(waitForScene("phase7_selectionView", 4));
        EXPECT_EQ(Phase_runningView, 7);
    }
    /// Steps a tenth of a second at a time until that scene is the newest one.
    bool waitForScene(const std::string& name, double seconds) {
        for (double t = 0; t < seconds && scene() != name; t += 0.1) wait(0.1);
        return scene() == name;
    }
    void TearDown() override {
        driver_.reset();
        fs::remove_all(folder_);
    }

    json run(const std::string& line) {
        json answer = driver_->run(line);
        for (const json& e : answer["events"]) events_.push_back(e);
        return answer;
    }
    std::string scene() { return run("wait 0.02")["scene"]; }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }
    std::vector<json> all(int tagValue) {
        std::vector<json> found;
        json screen = run("nodes");
        for (const json& node : screen["nodes"])
            if (node["tag"] == tagValue && node["visible"] == true && node["box"][2].get<float>() > 0)
                found.push_back(node);
        return found;
    }
    std::optional<json> find(int tagValue) {
        auto found = all(tagValue);
        if (found.empty()) {
            return std::nullopt;
        }
        return found.front();
    }
    /// The tags in a range that are on the screen.
    std::vector<int> tagsBetween(int from, int to) {
        std::vector<int> tags;
        json screen = run("nodes");
        for (const json& node : screen["nodes"]) {
            int t = node["tag"];
            if (t >= from && t <= to && node["visible"] == true && node["box"][2].get<float>() > 0) tags.push_back(t);
        }
        return tags;
    }
    static pv::Vec2 centre(const json& node) {
        const json& box = node["box"];
        return {box[0].get<float>() + box[2].get<float>() / 2, box[1].get<float>() + box[3].get<float>() / 2};
    }
    static std::string at(pv::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void tap(pv::Vec2 p) {
        run("down " + at(p));
        run("up " + at(p));
    }
    bool tap(int tagValue) {
        auto node = find(tagValue);
        if (!node) return false;
        tap(centre(*node));
        return true;
    }
    /// A finger drags from one point to another in small steps; `release` lifts it at the end.
    void drag(pv::Vec2 from, pv::Vec2 to, bool release = true, int steps = 12) {
        run("down " + at(from));
        for (int i = 1; i <= steps; ++i) run("move " + at(from + (to - from) * (static_cast<float>(i) / steps)));
        if (release) run("up " + at(to));
    }
    bool heard(const std::string& kind, const std::string& name) {
        for (const json& e : events_)
            if (e["kind"] == kind && e["name"] == name) return true;
        return false;
    }
    /// Every picture, particle list and character the scenes asked for was there (the sounds
    /// come with their own bake).
    void expectNothingMissing() {
        for (const json& e : events_) {
            std::string name = e["name"];
            if (e["kind"] == "missing" && !name.ends_with(".mp3")) ADD_FAILURE() << "missing " << name;
        }
    }
    std::string shotName(const std::string& what) {
        return "treats_" + what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    }
    void shot(const std::string& what) {
        if (const char* folder = std::getenv("PLUMVALE_SHOTS"))
            run("shot " + std::string(folder) + "/" + shotName(what));
    }

    /// What is on the screen now, kept so that a loop over it does not dangle.
    const json& screenNodes() {
        screen_ = run("nodes")["nodes"];
        return screen_;
    }
    /// The cakes on the screen: each body ("..._flavour...") with the pictures drawn on it.
    std::vector<std::pair<play::Box, CakeLook>> cakes() {
        std::vector<std::pair<play::Box, CakeLook>> found;
        for (const json& n : screenNodes()) {
            if (!n.contains("picture") || n["visible"] != true || n["opacity"] == 0) continue;
            std::string picture = n["picture"];
            bool cake = picture.starts_with("ph7_cake") || picture.starts_with("ph7_Cake");
            if (!cake || picture.find("thumb") != std::string::npos || n["box"][2].get<float>() <= 0) continue;
            play::Box b{n["box"][0], n["box"][1], n["box"][2], n["box"][3]};
            if (picture.find("_flavour") != std::string::npos)
                found.push_back({b, {picture}});
            else if (!found.empty() && b.cx() > found.back().first.x && b.cy() > found.back().first.y &&
                     b.cx() < found.back().first.x + found.back().first.w &&
                     b.cy() < found.back().first.y + found.back().first.h)
                found.back().second.push_back(picture);
        }
        return found;
    }
    /// The wrapped boxes on the screen, each with the parts that lie on it, in any order.
    std::multiset<BoxLook> boxes() {
        std::vector<BoxLook> found;
        for (const json& n : screenNodes()) {
            if (!n.contains("picture") || n["visible"] != true) continue;
            std::string picture = n["picture"];
            if (picture.starts_with("ph7_view2_paper0"))
                found.push_back({picture});
            else if (!found.empty() &&
                     (picture.starts_with("ph7_view2_ribbon0") || picture.starts_with("ph7_view2_card0") ||
                      picture.starts_with("ph7_view2_bow0")))
                found.back().insert(picture);
        }
        return {found.begin(), found.end()};
    }
    static BoxLook lookOf(const treats::Wrapping& w) {
        return {treats::boxPicture(w.paper), treats::wrappingPicture(2, w.ribbon), treats::wrappingPicture(3, w.bow),
                treats::wrappingPicture(4, w.card)};
    }
    /// The candy pockets on the screen, by picture.
    std::multiset<std::string> pockets() {
        std::multiset<std::string> found;
        for (const json& n : screenNodes())
            if (n.contains("picture") && n["visible"] == true &&
                n["picture"].get<std::string>().starts_with("bagPackingView_pocket_candy"))
                found.insert(n["picture"].get<std::string>());
        return found;
    }

    /// The fade into the scanner is over; its three goods are scanned and paid for by one of
    /// the three customers served, who goes on to the bag packing.
    void scanAndPay(const std::array<int, 10>& served) {
        int customer = characterselected;
        EXPECT_TRUE(std::find(served.begin() + 1, served.begin() + 4, customer) != served.begin() + 4)
            << "the customer at the till is one of the three served";
        till_.scanAll(3, 5.0 - 1.2);
        till_.payAll();
        EXPECT_EQ(characterselected, customer) << "the same customer packs";
        wait(3.5);
    }
    /// The goods packed, and the next button pulses.
    void packAndFinish(const std::string& goods) {
        till_.packAll(goods, 3);
        till_.expectNextPulsing();
    }

    fs::path folder_;
    std::unique_ptr<pv::headless::Driver> driver_;
    std::vector<json> events_;
    play::CheckoutSteps till_;
    json screen_;
};

// From the map: three cakes dressed, three boxes wrapped to the wish, and the checkout; each
// cake comes to the boxing table as it was made, and the boxes at the till and on the packing
// table are the boxes wrapped.
TEST_P(TreatsDriveTest, TheCakePathIsPlayedByTouch) {
    startFromTheMap();
    till_.setLabel("cake");
    runningView = FlowFreshFood;
    auto early = find(tag::kCakeStand);
    ASSERT_TRUE(early);
    tap(centre(*early));
    EXPECT_EQ(runningView, FlowFreshFood) << "a tap before the question ends chooses nothing";
    wait(6);
    shot("choice");
    ASSERT_TRUE(tap(tag::kCakeStand));
    wait(2.2);
    ASSERT_EQ(scene(), "phase7_cakeview1");
    EXPECT_EQ(runningView, FlowCake);

    std::array<CakeLook, 3> made;
    for (int cake = 1; cake <= 3; ++cake) {
        wait(1.3);
        for (int category = 1; category <= 4; ++category) {
            if (category > 1) {
                ASSERT_TRUE(tap(tag::kCategory + category)) << "category " << category;
                wait(0.6);
            }
            ASSERT_TRUE(tap(tag::kOption + category * 10 + cake)) << "cake " << cake << " category " << category;
            wait(0.7);
        }
        if (cake == 1) {
            shot("cake_dressed");
            ASSERT_TRUE(tap(tag::kDown));
            EXPECT_TRUE(find(tag::kOption + 45) || find(tag::kOption + 46)) << "page 2 of the texts";
            ASSERT_TRUE(tap(tag::kUp));
        }
        // The cake on the plate, with cream, decoration and text.
        auto plate = till_.first("ph7_view1_cake_plate.png");
        ASSERT_TRUE(plate);
        for (const auto& [b, look] : cakes())
            if (std::abs(b.cx() - plate->cx()) < 60 && b.y < plate->y + plate->h) made[cake - 1] = look;
        EXPECT_EQ(made[cake - 1].size(), 4u) << "cake " << cake;
        ASSERT_TRUE(tap(tag::kDone));
        wait(2.2);
    }
    EXPECT_EQ(ph7_flavour[1], 1);
    EXPECT_EQ(ph7_text[3], 3);
    wait(1.5);
    ASSERT_EQ(scene(), "phase7_cakeview2");
    std::multiset<BoxLook> wrapped;

    for (int box = 1; box <= 3; ++box) {
        wait(box == 1 ? 4.5 : 10.5);
        auto wish = tagsBetween(tag::kWrappingWish + 11, tag::kWrappingWish + 46);
        ASSERT_EQ(wish.size(), 4u) << "the bubble shows four parts";
        bool seen = false;
        for (const auto& [b, look] : cakes()) seen = seen || look == made[static_cast<size_t>(box - 1)];
        EXPECT_TRUE(seen) << "cake " << box << " comes to the boxing table as it was made";
        treats::Wrapping chosen;
        if (box == 1) {
            shot("box_wish");
            ASSERT_TRUE(tap(tag::kDone)) << "a bare box is not what the customer wished";
            wait(0.7);
            EXPECT_EQ(ph7_paper[1], 0);
        }
        for (int w : wish) {
            int category = (w - tag::kWrappingWish) / 10, option = (w - tag::kWrappingWish) % 10;
            chosen.part(category) = option;
            if (category > 1) {
                ASSERT_TRUE(tap(tag::kCategory + category));
                wait(0.6);
            }
            if (option > 4) {
                ASSERT_TRUE(tap(tag::kDown));
                wait(0.1);
            }
            ASSERT_TRUE(tap(tag::kOption + category * 10 + option)) << "box " << box << " part " << w;
            wait(0.7);
        }
        if (box == 1) shot("box_wrapped");
        wrapped.insert(lookOf(chosen));
        ASSERT_TRUE(tap(tag::kDone));
        wait(0.5);
        size_t i = static_cast<size_t>(box);
        EXPECT_EQ((treats::Wrapping{ph7_paper[i], ph7_ribbon[i], ph7_bow[i], ph7_card[i]}), chosen)
            << "box " << box << " is handed on as wrapped";
    }
    ASSERT_TRUE(waitForScene("Laser_Print_view", 4)) << "the wrapped cakes go to the checkout";
    wait(1.2);
    EXPECT_EQ(boxes(), wrapped) << "the belt";
    scanAndPay(cakeViewrandChar);
    EXPECT_EQ(boxes(), wrapped) << "the packing table";
    packAndFinish("ph7_view2_paper0");
    expectNothingMissing();
}

// From the map: every loose candy onto its own plate, three customers' wishes bagged, and the
// checkout, whose belt and packing table show the same three pockets.
TEST_P(TreatsDriveTest, TheCandyPathIsPlayedByTouch) {
    startFromTheMap();
    till_.setLabel("candy");
    wait(6);
    ASSERT_TRUE(tap(tag::kCandyStand));
    wait(2.2);
    ASSERT_EQ(scene(), "phase7_candyView1");
    EXPECT_EQ(runningView, FlowCandy);
    wait(1.5);
    shot("sorting");

    // A wrong move first: candy 25 dropped on another kind's plate goes back.
    auto candy = find(tag::kCandy + 25);
    ASSERT_TRUE(candy);
    pv::Vec2 home = centre(*candy);
    auto wrongPlate = find(tag::kBowl + 6);
    ASSERT_TRUE(wrongPlate);
    drag(home, centre(*wrongPlate) - pv::Vec2{0, 120});
    wait(0.8);
    auto back = find(tag::kCandy + 25);
    ASSERT_TRUE(back);
    EXPECT_NEAR(centre(*back).x, home.x, 2);

    for (int n = treats::kFirstLooseCandy; n <= treats::kLastCandy; ++n) {
        auto piece = find(tag::kCandy + n);
        ASSERT_TRUE(piece) << n;
        const auto& group = treats::candyGroups()[static_cast<size_t>(treats::groupOf(n))];
        pv::Vec2 zone{group.dropZone.origin.x + group.dropZone.size.width / 2,
                      group.dropZone.origin.y + group.dropZone.size.height / 2};
        bool midDrag = n == 30;
        drag(centre(*piece), zone - pv::Vec2{0, group.dragHeight}, !midDrag);
        if (midDrag) {
            shot("sorting_drag");
            run("up " + at(zone - pv::Vec2{0, group.dragHeight}));
        }
        wait(0.75);
    }
    wait(5.5);
    ASSERT_EQ(scene(), "phase7_candyView2") << "all 22 sorted";

    for (int customer = 1; customer <= 3; ++customer) {
        wait(customer == 1 ? 4.5 : 11.0);
        auto wish = tagsBetween(tag::kCandyWish + 1, tag::kCandyWish + 8);
        ASSERT_EQ(wish.size(), 3u) << "customer " << customer;
        auto bag = find(tag::kBag);
        ASSERT_TRUE(bag);
        pv::Vec2 ring{177, 501 - 100};
        if (customer == 1) {
            // An unwished kind over the ring stays in the fingers and goes back to its jar.
            int other = 1;
            while (std::find(wish.begin(), wish.end(), tag::kCandyWish + other) != wish.end()) ++other;
            for (int n = 1; n <= treats::kLastCandy; ++n)
                if (treats::kindOfCandy(n) == other && find(tag::kCandy + n)) {
                    drag(centre(*find(tag::kCandy + n)), ring, false);
                    shot("bag_drag");
                    run("up " + at(ring));
                    break;
                }
            wait(0.8);
        }
        for (int w : wish) {
            int kind = w - tag::kCandyWish;
            bool dropped = false;
            for (int n = 1; n <= treats::kLastCandy && !dropped; ++n) {
                if (treats::kindOfCandy(n) != kind) continue;
                auto piece = find(tag::kCandy + n);
                if (!piece) continue;
                drag(centre(*piece), ring);
                dropped = true;
            }
            ASSERT_TRUE(dropped) << "kind " << kind;
            wait(0.8);
        }
        if (customer == 1) shot("bag_filled");
    }
    ASSERT_TRUE(waitForScene("Laser_Print_view", 12)) << "the bags go to the checkout";
    wait(1.2);
    std::multiset<std::string> drawn;
    for (size_t i = 1; i <= 3; ++i) drawn.insert(treats::fill("bagPackingView_pocket_candy0%d.png", candySelected[i]));
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), 3u) << "three different candies";
    EXPECT_EQ(pockets(), drawn) << "the belt";
    scanAndPay(candyViewrandChar);
    EXPECT_EQ(pockets(), drawn) << "the packing table";
    packAndFinish("bagPackingView_pocket_candy");
    expectNothingMissing();
}

// The wardrobe: a garment of every kind, Done, a photo for the gallery, a share, and the map.
TEST_P(TreatsDriveTest, TheUniformIsPlayedToASavedAndSharedPhoto) {
    start(8);
    ASSERT_EQ(scene(), "phase8_dressup");
    wait(2.5);
    shot("wardrobe");
    for (int category = 1; category <= 5; ++category) {
        if (category > 1) {
            ASSERT_TRUE(tap(tag::kCategory + category));
            wait(0.6);
        }
        ASSERT_TRUE(tap(tag::kOption + category * 10 + 2)) << category;
        wait(0.7);
    }
    ASSERT_TRUE(tap(tag::kDown));
    wait(0.6);
    ASSERT_TRUE(tap(tag::kOption + 55));
    wait(1.2);
    shot("dressed");
    ASSERT_TRUE(tap(tag::kDone));
    wait(3.0);
    EXPECT_FALSE(find(tag::kCategory + 1)) << "the wardrobe is closed";
    EXPECT_TRUE(tagsBetween(tag::kCategory + 1, tag::kCategory + 5).empty());

    ASSERT_TRUE(tap(tag::kCamera));
    wait(0.6);
    EXPECT_TRUE(heard("host", "SaveImageToGallery"));
    fs::path photo = folder_ / "data" / "Image_Save.png";
    ASSERT_TRUE(fs::exists(photo));
    auto bytes = pv::readFile(photo.string());
    ASSERT_TRUE(bytes);
    auto image = pv::decodePng(*bytes);
    ASSERT_TRUE(image);
    if (const char* folder = std::getenv("PLUMVALE_SHOTS"))
        fs::copy_file(photo, fs::path(folder) / shotName("photo_file"), fs::copy_options::overwrite_existing);
    shot("photo_preview");
    wait(3.2);
    ASSERT_TRUE(tap(1002));
    wait(0.3);
    EXPECT_TRUE(heard("host", "SaveImageAndroidJNI"));
    wait(2.5);
    ASSERT_TRUE(tap(1001));
    wait(1.5);
    EXPECT_NE(scene(), "phase8_dressup") << "the menu leads to the chapter map";
    expectNothingMissing();
}

INSTANTIATE_TEST_SUITE_P(Screens, TreatsDriveTest, ::testing::Values(Screen{1024, 768}, Screen{1136, 640}),
                         [](const auto& screen) {
                             return std::to_string(screen.param.w) + "x" + std::to_string(screen.param.h);
                         });

} // namespace
