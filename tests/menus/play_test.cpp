// Plays the title screen to the chapter map and picks a place, by touch alone, finding what to
// touch on the screen as a child would.
#include "hosts/common/linked_game.h"
#include "hosts/headless/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

// The biggest visible picture whose box lies within the region, as a child sees the largest
// thing there.
std::optional<Box> pictureIn(const json& nodes, double x0, double y0, double x1, double y1) {
    std::optional<Box> best;
    for (const auto& n : nodes) {
        if (n["kind"] != "picture" || !n["visible"].get<bool>() || n["opacity"].get<int>() == 0) continue;
        Box b{n["box"][0], n["box"][1], n["box"][2], n["box"][3]};
        if (b.cx() < x0 || b.cx() > x1 || b.cy() < y0 || b.cy() > y1 || b.w * b.h <= 0) continue;
        if (!best || b.w * b.h > best->w * best->h) best = b;
    }
    return best;
}

std::vector<std::string> missing(const json& answer) {
    std::vector<std::string> names;
    for (const auto& e : answer["events"])
        if (e["kind"] == "missing") names.push_back(e["name"]);
    return names;
}

class PlayMenus : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PlayMenus, FromTheTitleToTheMapAndOntoAPlace) {
    auto [width, height] = GetParam();
    fs::path data = fs::temp_directory_path() / ("plumvale-menus-play-" + std::to_string(::getpid()));
    fs::remove_all(data);
    pv::headless::DriverOptions options;
    options.size = {width, height};
    options.seed = 3;
    options.assets = PLUMVALE_ASSETS;
    options.data = data.string();
    std::string error;
    auto driver = pv::headless::Driver::start(options, pv::hosts::linkedGame(), &error);
    ASSERT_NE(driver, nullptr) << error;

    json first = driver->run("wait 5");
    EXPECT_EQ(first["scene"], "mainscreen");
    for (const auto& name : missing(first)) {
        // Sounds and the mother come from other parts of the game; every picture is here.
        EXPECT_TRUE(name.ends_with(".mp3") || name.rfind("mainMom_1", 0) == 0) << name;
    }

    // The play button: the big round thing in the middle, below the title.
    json seen = driver->run("nodes");
    auto play = pictureIn(seen["nodes"], 380, 200, 650, 460);
    ASSERT_TRUE(play);
    driver->run("down " + std::to_string(play->cx()) + " " + std::to_string(play->cy()));
    driver->run("up " + std::to_string(play->cx()) + " " + std::to_string(play->cy()));
    json map = driver->run("wait 3");
    EXPECT_EQ(map["scene"], "Levelscreen");
    EXPECT_TRUE(missing(map).empty()) << map["events"].dump();

    // The stall at the bottom of the town: tap the place itself, not its pin.
    seen = driver->run("nodes");
    auto stall = pictureIn(seen["nodes"], 330, 120, 490, 290);
    ASSERT_TRUE(stall);
    EXPECT_GE(stall->w, 150);
    json tapped = driver->run("down " + std::to_string(stall->cx()) + " " + std::to_string(stall->cy()));
    json lifted = driver->run("up " + std::to_string(stall->cx()) + " " + std::to_string(stall->cy()));
    json later = driver->run("wait 0.5");
    EXPECT_TRUE(lifted["events"].empty());
    // The map takes the place: the host hides its promotion as the chapter is chosen.
    bool chosen = false;
    for (const auto& e : tapped["events"])
        if (e["kind"] == "host" && e["name"] == "hideMore") chosen = true;
    EXPECT_TRUE(chosen) << tapped.dump();
    EXPECT_EQ(later["scene"], "Levelscreen");

    driver.reset();
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayMenus, ::testing::Values(std::pair{1024, 768}, std::pair{1136, 640}));

} // namespace
