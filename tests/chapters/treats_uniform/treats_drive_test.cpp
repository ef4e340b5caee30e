// The treat and uniform chapters played by touch through the headless driver, on the baked
// pictures: each path from its first screen to its end, wrong moves included. Things are found
// on the screen through the list of what it shows, by the tags of what a child can touch.

#include "hosts/headless/driver.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/treats_uniform/treat_rules.h"
#include "platform/base/image.h"
#include "platform/scene/director.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;
namespace tag = treats::tag;

// Boots the game straight into chapter 7 or 8 and steers it with text lines sent to the driver.
// The start helper leaves the chapter number in startChapter, where ChapterApp reads it at launch,
// since the factory lambda captures nothing. After that everything goes through run, which sends a
// line, gathers the answer's events in events_ and returns the json in which all, find and
// tagsBetween look for tags. The tests tap or drag at the centre of what they found, wait for the
// scene to move on, and check scene names and globals such as ph7_paper.
int startChapter = 7;

// Stands in for the game's own application: it sets the globals that the scenes read and runs one
// chapter's scene at once.
class ChapterApp : public pv::Application {
public:
    bool launchFinished() override {
        auto& d = pv::director();
        // These globals are set before chapterScene builds the scene. My_ScreenSize stays 1024 x
        // 768 on both test screens; only 1136 x 640 sets isIphone5 and makes I5_Width 44.
        My_ScreenSize = {1024, 768};
        isIphone5 = d.surfaceWidth() == 1136 && d.surfaceHeight() == 640;
        I5_Width = isIphone5 ? 44 : 0;
        Phase_runningView = startChapter;
        d.run(chapterScene(startChapter));
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

struct Screen {
    int w, h;
};

// One game for each test and screen size. A test calls start before any other helper, because they
// all need driver_.
class TreatsDriveTest : public ::testing::TestWithParam<Screen> {
protected:
    void start(int chapter) {
        startChapter = chapter;
        folder_ = fs::temp_directory_path() / ("pv_treats_drive_" + std::to_string(::getpid()));
        // The name depends only on the process, so tests in one process share it; clearing it
        // keeps an earlier test's saved data or photo out of this one.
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
    }
    void TearDown() override {
        // The driver goes first, because the game's data lies in the folder removed next.
        driver_.reset();
        fs::remove_all(folder_);
    }

    // Send every line through here: heard and expectNothingMissing see only the events gathered in
    // events_.
    json run(const std::string& line) {
        json answer = driver_->run(line);
        for (const json& e : answer["events"]) events_.push_back(e);
        return answer;
    }
    // The name comes with the answer to a short wait, so asking for it also moves the game on by
    // 0.02 seconds.
    std::string scene() { return run("wait 0.02")["scene"]; }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }
    std::vector<json> all(int tagValue) {
        std::vector<json> found;
        // The answer is kept in a variable because the loop walks a part of it; a temporary could
        // be gone before the first step.
        json screen = run("nodes");
        for (const json& node : screen["nodes"])
            if (node["tag"] == tagValue && node["visible"] == true && node["box"][2].get<float>() > 0)
                found.push_back(node);
        return found;
    }
    // With several matches the first one in the driver's list is taken.
    std::optional<json> find(int tagValue) {
        auto found = all(tagValue);
        if (found.empty()) {
            return std::nullopt;
        }
        return found.front();
    }
    /// The tags in a range that are on the screen.
    std::vector<int> tagsBetween(int from, int to) {
        // Both ends of the range count, and a tag shown twice is listed twice, so the size is a
        // number of nodes. Hidden nodes and those shrunk to no width are left out.
        std::vector<int> tags;
        json screen = run("nodes");
        for (const json& node : screen["nodes"]) {
            int t = node["tag"];
            if (t >= from && t <= to && node["visible"] == true && node["box"][2].get<float>() > 0) tags.push_back(t);
        }
        return tags;
    }
    // A box is x, y, width, height: 100, 200, 40, 60 has its centre at 120, 230.
    static pv::Vec2 centre(const json& node) {
        const json& box = node["box"];
        return {box[0].get<float>() + box[2].get<float>() / 2, box[1].get<float>() + box[3].get<float>() / 2};
    }
    static std::string at(pv::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void tap(pv::Vec2 p) {
        run("down " + at(p));
        run("up " + at(p));
    }
    // Sends no touch and returns false when the tag is not on the screen, so callers wrap it in
    // ASSERT_TRUE.
    bool tap(int tagValue) {
        auto node = find(tagValue);
        if (!node) return false;
        tap(centre(*node));
        return true;
    }
    /// A finger drags from one point to another in small steps; `release` lifts it at the end.
    void drag(pv::Vec2 from, pv::Vec2 to, bool release = true, int steps = 12) {
        run("down " + at(from));
        // With 12 steps the sixth move is halfway and the last is at the end point, so the finger
        // lifts where it already rests. Without release it stays down, and the caller must send
        // the up.
        for (int i = 1; i <= steps; ++i) run("move " + at(from + (to - from) * (static_cast<float>(i) / steps)));
        if (release) run("up " + at(to));
    }
    // Looks through the whole test so far, so an event from an earlier step also counts.
    bool heard(const std::string& kind, const std::string& name) {
        for (const json& e : events_)
            if (e["kind"] == kind && e["name"] == name) return true;
        return false;
    }
    /// Every picture, particle list and character the scenes asked for was there (the sounds
    /// come with their own bake).
    void expectNothingMissing() {
        for (const json& e : events_) {
            // The name is read before the kind is looked at, so every event must carry a name as
            // text.
            std::string name = e["name"];
            if (e["kind"] == "missing" && !name.ends_with(".mp3")) ADD_FAILURE() << "missing " << name;
        }
    }
    // The screen size is part of the name, so the two screens do not overwrite each other: choice
    // becomes treats_choice_1024x768.png.
    std::string shotName(const std::string& what) {
        return "treats_" + what + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    }
    void shot(const std::string& what) {
        // Without PLUMVALE_SHOTS no picture is taken and the test plays on just the same.
        if (const char* folder = std::getenv("PLUMVALE_SHOTS"))
            run("shot " + std::string(folder) + "/" + shotName(what));
    }

    fs::path folder_;
    std::unique_ptr<pv::headless::Driver> driver_;
    std::vector<json> events_;
};

// Cake making and boxing: three cakes dressed and three boxes wrapped to the wish.
TEST_P(TreatsDriveTest, TheCakePathIsPlayedByTouch) {
    start(7);
    ASSERT_EQ(scene(), "phase7_selectionView");
    // Set to another flow first, so that the change to FlowCake can only come from the tap on the
    // cake stand.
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

    for (int cake = 1; cake <= 3; ++cake) {
        wait(1.3);
        for (int category = 1; category <= 4; ++category) {
            // Category 1 is already open when a cake begins, so its options are tapped without a
            // category button.
            if (category > 1) {
                ASSERT_TRUE(tap(tag::kCategory + category)) << "category " << category;
                wait(0.6);
            }
            // An option's tag is category times 10 plus option. Each cake takes the option of its
            // own number, so cake 2 in category 3 taps kOption + 32, and cake 3 ends with text 3.
            ASSERT_TRUE(tap(tag::kOption + category * 10 + cake)) << "cake " << cake << " category " << category;
            wait(0.7);
        }
        if (cake == 1) {
            shot("cake_dressed");
            ASSERT_TRUE(tap(tag::kDown));
            // Category 4 is still open here, so the arrow turns the pages of the texts; options 5
            // and 6 have the tags 45 and 46.
            EXPECT_TRUE(find(tag::kOption + 45) || find(tag::kOption + 46)) << "page 2 of the texts";
            ASSERT_TRUE(tap(tag::kUp));
        }
        ASSERT_TRUE(tap(tag::kDone));
        wait(2.2);
    }
    EXPECT_EQ(ph7_flavour[1], 1);
    EXPECT_EQ(ph7_text[3], 3);
    wait(1.5);
    ASSERT_EQ(scene(), "phase7_cakeview2");

    for (int box = 1; box <= 3; ++box) {
        wait(box == 1 ? 4.5 : 10.5);
        // From category 1, option 1 to category 4, option 6. The wish is drawn at random, so the
        // test reads it off the bubble.
        auto wish = tagsBetween(tag::kWrappingWish + 11, tag::kWrappingWish + 46);
        ASSERT_EQ(wish.size(), 4u) << "the bubble shows four parts";
        if (box == 1) {
            shot("box_wish");
            ASSERT_TRUE(tap(tag::kDone)) << "a bare box is not what the customer wished";
            wait(0.7);
            // The refused box must leave no trace: its paper is still 0.
            EXPECT_EQ(ph7_paper[1], 0);
        }
        for (int w : wish) {
            // A tag of kWrappingWish + 35 gives category 3, option 5.
            int category = (w - tag::kWrappingWish) / 10, option = (w - tag::kWrappingWish) % 10;
            if (category > 1) {
                ASSERT_TRUE(tap(tag::kCategory + category));
                wait(0.6);
            }
            // Options 5 and 6 lie on the second page. Nothing taps the up arrow afterwards, so
            // this relies on the next category opening on its first page.
            if (option > 4) {
                ASSERT_TRUE(tap(tag::kDown));
                wait(0.1);
            }
            ASSERT_TRUE(tap(tag::kOption + category * 10 + option)) << "box " << box << " part " << w;
            wait(0.7);
        }
        if (box == 1) shot("box_wrapped");
        ASSERT_TRUE(tap(tag::kDone));
        wait(0.5);
    }
    wait(3);
    EXPECT_EQ(scene(), "Laser_Print_view") << "the wrapped cakes go to the checkout";
    // Boxes count from 1, so entry 0 of these arrays is not looked at.
    for (int box = 1; box <= 3; ++box) {
        EXPECT_GE(ph7_paper[static_cast<size_t>(box)], 1);
        EXPECT_GE(ph7_card[static_cast<size_t>(box)], 1);
        EXPECT_NE(cakeViewrandChar[static_cast<size_t>(box)], 0);
    }
    shot("boxes_done");
    expectNothingMissing();
}

// Candy sorting and bagging: every loose candy onto its own plate, three customers' wishes.
TEST_P(TreatsDriveTest, TheCandyPathIsPlayedByTouch) {
    start(7);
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
    // Kept before the drag, to compare with where the candy rests afterwards.
    pv::Vec2 home = centre(*candy);
    auto wrongPlate = find(tag::kBowl + 6);
    ASSERT_TRUE(wrongPlate);
    drag(home, centre(*wrongPlate) - pv::Vec2{0, 120});
    wait(0.8);
    auto back = find(tag::kCandy + 25);
    ASSERT_TRUE(back);
    EXPECT_NEAR(centre(*back).x, home.x, 2);

    for (int n = treats::kFirstLooseCandy; n <= treats::kLastCandy; ++n) {
        // Looked up afresh for each candy, since the start draw decides where it lies.
        auto piece = find(tag::kCandy + n);
        ASSERT_TRUE(piece) << n;
        const auto& group = treats::candyGroups()[static_cast<size_t>(treats::groupOf(n))];
        pv::Vec2 zone{group.dropZone.origin.x + group.dropZone.size.width / 2,
                      group.dropZone.origin.y + group.dropZone.size.height / 2};
        bool midDrag = n == 30;
        // The finger stops dragHeight below the middle of the zone, because it is the carried
        // candy that has to touch the zone, not the finger.
        drag(centre(*piece), zone - pv::Vec2{0, group.dragHeight}, !midDrag);
        if (midDrag) {
            shot("sorting_drag");
            // Candy 30 was left in the fingers for the picture; lifting at the same point finishes
            // its drop like the others.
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
        // The finger's goal, 100 below the ring at 501, again leaving room for the candy carried
        // above it.
        pv::Vec2 ring{177, 501 - 100};
        if (customer == 1) {
            // An unwished kind over the ring stays in the fingers and goes back to its jar.
            int other = 1;
            while (std::find(wish.begin(), wish.end(), tag::kCandyWish + other) != wish.end()) ++other;
            // At most three of the eight kinds are wished, so the search above ends at 4 at the
            // latest, as with wishes 1, 2 and 3. Candies that are not on the screen are passed
            // over.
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
            // Takes the first candy of the wished kind that is still shown; one already used up or
            // hidden is skipped.
            for (int n = 1; n <= treats::kLastCandy && !dropped; ++n) {
                if (treats::kindOfCandy(n) != kind) continue;
                auto piece = find(tag::kCandy + n);
                if (!piece) continue;
                drag(centre(*piece), ring);
                // Says only that a drag was made. That the bags were filled shows later, when the
                // checkout is reached.
                dropped = true;
            }
            ASSERT_TRUE(dropped) << "kind " << kind;
            wait(0.8);
        }
        if (customer == 1) shot("bag_filled");
    }
    wait(10.5);
    EXPECT_EQ(scene(), "Laser_Print_view") << "the bags go to the checkout";
    for (int i = 1; i <= 3; ++i) EXPECT_NE(candyViewrandChar[static_cast<size_t>(i)], 0);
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
    // Category 5 was opened last, so the arrow turns its pages and brings up option 5, tag kOption
    // + 55.
    ASSERT_TRUE(tap(tag::kDown));
    wait(0.6);
    ASSERT_TRUE(tap(tag::kOption + 55));
    wait(1.2);
    shot("dressed");
    ASSERT_TRUE(tap(tag::kDone));
    wait(3.0);
    // Closed means hidden or without width for find, so the nodes may still exist.
    EXPECT_FALSE(find(tag::kCategory + 1)) << "the wardrobe is closed";
    EXPECT_TRUE(tagsBetween(tag::kCategory + 1, tag::kCategory + 5).empty());

    ASSERT_TRUE(tap(tag::kCamera));
    wait(0.6);
    EXPECT_TRUE(heard("host", "SaveImageToGallery"));
    fs::path photo = folder_ / "data" / "Image_Save.png";
    ASSERT_TRUE(fs::exists(photo));
    // Decoding the file shows that a whole PNG was written, not just that a file of that name
    // exists.
    auto bytes = pv::readFile(photo.string());
    ASSERT_TRUE(bytes);
    auto image = pv::decodePng(*bytes);
    ASSERT_TRUE(image);
    if (const char* folder = std::getenv("PLUMVALE_SHOTS"))
        fs::copy_file(photo, fs::path(folder) / shotName("photo_file"), fs::copy_options::overwrite_existing);
    shot("photo_preview");
    // The preview has to end before the buttons are tapped.
    wait(3.2);
    // A bare number is a tag here, not a place: 1002 shares the photo and 1001 below is the menu.
    ASSERT_TRUE(tap(1002));
    wait(0.3);
    EXPECT_TRUE(heard("host", "SaveImageAndroidJNI"));
    wait(2.5);
    ASSERT_TRUE(tap(1001));
    wait(1.5);
    EXPECT_NE(scene(), "phase8_dressup") << "the menu leads to the chapter map";
    expectNothingMissing();
}

// The second size is the one that sets isIphone5, so every path also runs with the shifted layout
// values.
INSTANTIATE_TEST_SUITE_P(Screens, TreatsDriveTest, ::testing::Values(Screen{1024, 768}, Screen{1136, 640}),
                         [](const auto& screen) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence 1024x768 without spaces.
                             return std::to_string(screen.param.w) + "x" + std::to_string(screen.param.h);
                         });

} // namespace
