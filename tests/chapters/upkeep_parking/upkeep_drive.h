#pragma once
// Plays an upkeep chapter by touch through the headless driver: the game starts as a host would,
// the chapter opens as the map opens it, and the test finds things on the screen through the
// driver's `nodes` list, as a child sees them, never reaching into the scene. With PLUMVALE_SHOTS
// naming a folder, the screens along the way are saved there to be looked at.

#include "app/globals.h"
#include "app/navigation.h"
#include "hosts/common/linked_game.h"
#include "hosts/headless/driver.h"
#include "platform/scene/director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace upkeep_test {

namespace fs = std::filesystem;
using nlohmann::json;

/// One thing on the screen, as the driver lists it.
struct Seen {
    pv::Rect box;
    bool visible = false;
    int opacity = 0;
    int tag = 0;
    pv::Vec2 centre() const { return box.center(); }
    bool onScreen() const {
        return visible && box.maxX() > 0 && box.minX() < 1024 && box.maxY() > 0 && box.minY() < 768;
    }
};

class UpkeepDrive : public ::testing::TestWithParam<pv::hosts::PixelSize> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pv_upkeep_drive_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
    }
    void TearDown() override {
        driver_.reset();
        fs::remove_all(folder_);
    }

    /// The game started with a seed, and the chapter opened as the chapter map opens it.
    void start(int chapter, uint64_t seed) {
        // As in a new process: start-up only ever sets the screen's flags.
        isIphone = isIphone5 = isIphone6 = false;
        I5_Width = I5_Height = 0;
        pv::headless::DriverOptions options;
        options.size = GetParam();
        options.seed = seed;
        options.assets = PLUMVALE_BAKED_ASSETS;
        options.data = (folder_ / "data").string();
        std::string error;
        driver_ = pv::headless::Driver::start(options, pv::hosts::linkedGame(), &error);
        ASSERT_TRUE(driver_) << error;
        run("wait 0.5");
        pv::events::resetMissing();                // each screen size reports what it lacks
        Phase_runningView = runningView = chapter; // as the chapter map sets them
        pv::replaceScene(chapterScene(chapter));
        run("wait 0.1");
    }

    json run(const std::string& line) {
        json answer = driver_->run(line);
        EXPECT_FALSE(answer.contains("error")) << line << ": " << answer.dump();
        for (const auto& e : answer["events"]) {
            const std::string name = e["name"];
            if (e["kind"] == "effect") heard_.push_back(name);
            if (e["kind"] == "missing") {
                if (name.ends_with(".mp3"))
                    heard_.push_back(name); // the sounds come from their own bake
                else
                    missing_.push_back(name);
            }
        }
        return answer;
    }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }

    std::vector<Seen> nodes() {
        std::vector<Seen> seen;
        const json screen = run("nodes");
        for (const auto& node : screen["nodes"]) {
            const auto& b = node["box"];
            seen.push_back({{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()},
                            node["visible"].get<bool>(),
                            node["opacity"].get<int>(),
                            node["tag"].get<int>()});
        }
        return seen;
    }
    /// The visible things with that tag on the screen.
    std::vector<Seen> tagged(int tag) {
        std::vector<Seen> found;
        for (const Seen& s : nodes())
            if (s.tag == tag && s.onScreen()) found.push_back(s);
        return found;
    }

    static std::string at(pv::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    void down(pv::Vec2 p) { run("down " + at(p)); }
    void move(pv::Vec2 p) { run("move " + at(p)); }
    void up(pv::Vec2 p) { run("up " + at(p)); }
    void tap(pv::Vec2 p) {
        down(p);
        up(p);
    }
    /// A finger down at `from`, moved in small steps to `to` (one move a frame) and, unless
    /// `lift` is false, lifted there.
    void drag(pv::Vec2 from, pv::Vec2 to, int steps = 20, bool lift = true,
              const std::function<void(int)>& during = nullptr) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            if (during) during(i);
        }
        if (lift) up(to);
    }

    /// Saves the screen as NAME-WxH.png in the PLUMVALE_SHOTS folder, if one is named.
    void shot(const std::string& name) {
        const char* shots = std::getenv("PLUMVALE_SHOTS");
        if (!shots) return;
        fs::create_directories(shots);
        const auto size = GetParam();
        run("shot " +
            (fs::path(shots) / (name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
                .string());
    }

    /// The sounds started (or asked for) since the last call, which forgets them.
    std::vector<std::string> heard() { return std::exchange(heard_, {}); }
    static bool has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static bool hasAny(const std::vector<std::string>& names, std::initializer_list<const char*> wanted) {
        return std::any_of(wanted.begin(), wanted.end(), [&](const char* w) { return has(names, w); });
    }
    /// The chapter is done: the panel's next button pulses (its size changes from frame to frame).
    void expectNextButtonPulses() {
        const auto before = tagged(1006);
        wait(0.12);
        const auto after = tagged(1006);
        ASSERT_FALSE(before.empty());
        ASSERT_FALSE(after.empty());
        EXPECT_NE(before.front().box.size.width, after.front().box.size.width) << "the next button pulses";
    }
    /// Every picture, skeleton and font the chapter asked for was there.
    void expectNothingMissing() { EXPECT_TRUE(missing_.empty()) << "missing: " << ::testing::PrintToString(missing_); }

    fs::path folder_;
    std::unique_ptr<pv::headless::Driver> driver_;
    std::vector<std::string> heard_, missing_;
};

inline const pv::hosts::PixelSize kScreens[] = {{1024, 768}, {1136, 640}};

} // namespace upkeep_test
