// The uniform chapter played by touch through the headless driver, on the baked pictures, to a
// saved and shared photo and back to the map (the treat paths are played with the checkout). Things are found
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

int startChapter = 7;

class ChapterApp : public pv::Application {
public:
    bool launchFinished() override {
        auto& d = pv::director();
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

    fs::path folder_;
    std::unique_ptr<pv::headless::Driver> driver_;
    std::vector<json> events_;
};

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
