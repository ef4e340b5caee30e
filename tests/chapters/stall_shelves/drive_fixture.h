#pragma once
// A chapter played by touch through the headless driver, on the baked pictures, from its tile
// on the chapter map to the end of the checkout: the test finds things by what their pictures
// show and where they are on the screen, drags them as a finger would, and saves screenshots
// to look at. The checkout is played with the checkout's own play steps.

#include "hosts/headless/driver.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "platform/scene/director.h"
#include "tests/play/checkout_steps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace stalltest {

namespace fs = std::filesystem;
using nlohmann::json;

/// Starts on the chapter map, on a screen of the test's size.
class MapApp : public pv::Application {
public:
    bool launchFinished() override {
        auto& d = pv::director();
        My_ScreenSize = {1024, 768};
        isIphone5 = d.surfaceWidth() == 1136 && d.surfaceHeight() == 640;
        I5_Width = isIphone5 ? 44 : 0;
        d.run(chapterMapScene());
        return true;
    }
    void didEnterBackground() override {}
    void willEnterForeground() override {}
};

struct Point {
    float x, y;
};

class ChapterDrive : public ::testing::TestWithParam<pv::hosts::PixelSize> {
protected:
    /// Opens the chapter map and taps the chapter's tile (its picture is numbered by tile);
    /// returns once the chapter's first scene is built.
    void start(int tile, const std::string& firstScene, uint64_t seed) {
        folder_ = fs::temp_directory_path() / ("pv_stall_drive_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        pv::headless::DriverOptions options;
        options.size = GetParam();
        options.seed = seed;
        options.assets = PLUMVALE_BAKED_ASSETS;
        options.data = (folder_ / "data").string();
        pv::hosts::Game game;
        game.makeApplication = [] { return std::make_unique<MapApp>(); };
        std::string error;
        driver_ = pv::headless::Driver::start(options, game, &error);
        ASSERT_TRUE(driver_) << error;
        till_ = play::CheckoutSteps([this](const std::string& line) { return run(line); },
                                    [this](const std::string& name) { shot(name); });
        wait(1.5);
        auto tileNode = first("levelscreen_phase0" + std::to_string(tile) + ".png");
        ASSERT_TRUE(tileNode) << "tile " << tile << " on the map";
        tap(centre(*tileNode));
        waitForScene(firstScene, 4);
    }
    /// Steps a tenth of a second at a time until that scene is the newest one.
    void waitForScene(const std::string& name, double seconds) {
        for (double t = 0; t < seconds && scene() != name; t += 0.1) wait(0.1);
        ASSERT_EQ(scene(), name);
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
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }
    std::string scene() { return run("wait 0")["scene"]; }

    /// The visible pictures whose picture name passes the test, in drawing order.
    std::vector<json> pictures(const std::function<bool(const std::string&)>& which) {
        std::vector<json> found;
        json screen = run("nodes");
        for (const json& node : screen["nodes"])
            if (node.contains("picture") && node["visible"] == true && which(node["picture"].get<std::string>()))
                found.push_back(node);
        return found;
    }
    std::vector<json> named(const std::string& picture) {
        return pictures([&](const std::string& name) { return name == picture; });
    }
    std::optional<json> first(const std::string& picture) {
        auto all = named(picture);
        if (all.empty()) return std::nullopt;
        return all.front();
    }
    static Point centre(const json& node) {
        const json& b = node["box"];
        return {b[0].get<float>() + b[2].get<float>() / 2, b[1].get<float>() + b[3].get<float>() / 2};
    }
    static bool onScreen(const json& node) {
        Point c = centre(node);
        return c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768;
    }

    /// A finger puts down, slides in steps a frame apart, and lifts.
    void drag(Point from, Point to, int steps = 12) {
        run("down " + xy(from));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            run("move " + xy({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
        }
        run("up " + xy(to));
    }
    void tap(Point at) {
        run("down " + xy(at));
        run("up " + xy(at));
    }
    /// The finger stays down at the end of the slide, for a screenshot in mid-drag.
    void dragAndHold(Point from, Point to) {
        run("down " + xy(from));
        for (int i = 1; i <= 8; ++i) {
            float t = static_cast<float>(i) / 8;
            run("move " + xy({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
        }
    }

    /// A sound that started (or would have, had its file been there) since the test began.
    bool heard(const std::string& file) const {
        for (const json& e : events_)
            if ((e["kind"] == "effect" || e["kind"] == "missing") && e["name"] == file) return true;
        return false;
    }

    /// Every picture, sound, skeleton or animation that the game asked for and could not have.
    std::vector<std::string> missing() const {
        std::vector<std::string> names;
        for (const json& e : events_)
            if (e["kind"] == "missing") names.push_back(e["name"].get<std::string>() + " " + e["detail"].dump());
        return names;
    }

    /// Saves a screenshot under the build's shots folder, named by the screen size.
    void shot(const std::string& name) {
        fs::create_directories(PLUMVALE_SHOTS);
        std::string size = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
        run("shot " + std::string(PLUMVALE_SHOTS) + "/" + name + "-" + size + ".png");
    }

    static std::string xy(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    fs::path folder_;
    std::unique_ptr<pv::headless::Driver> driver_;
    std::vector<json> events_;
    play::CheckoutSteps till_;
};

} // namespace stalltest
