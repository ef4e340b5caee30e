#pragma once
// What every play test does: one driver for the process, started as a host starts the game,
// and a child's hands on it. Things are found on the screen through the driver's list of
// nodes, by picture name or tag, and carried where the hand or the ring shows. The checkout's
// four scenes are played here once for every flow that ends in them.

#include "app/game_application.h"
#include "hosts/headless/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace play {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

class PlayFixture : public ::testing::Test {
protected:
    using json = nlohmann::json;

    /// The game on a surface of PLUMVALE_SIZE (WxH, 1024x768 when unset), seeded, with a
    /// writable folder of its own.
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        folder = fs::temp_directory_path() / ("plumvale-play-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        pv::headless::DriverOptions options;
        options.size = {1024, 768};
        if (const char* size = std::getenv("PLUMVALE_SIZE")) {
            int w = 0, h = 0;
            if (std::sscanf(size, "%dx%d", &w, &h) == 2) options.size = {w, h};
        }
        options.seed = 17;
        options.assets = PLUMVALE_ASSETS;
        options.data = (folder / "data").string();
        pv::hosts::Game game;
        game.makeApplication = [] { return makeGameApplication(); };
        std::string error;
        driver = pv::headless::Driver::start(options, game, &error).release();
        ASSERT_NE(driver, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete driver;
        driver = nullptr;
        std::filesystem::remove_all(folder);
    }

    json run(const std::string& line) {
        json answer = driver->run(line);
        for (const auto& e : answer["events"]) {
            if (e["kind"] == "missing") missing_.push_back(e["name"].get<std::string>());
            if (e["kind"] == "scene") scenes_.push_back(e["name"].get<std::string>());
            if (e["kind"] == "effect") effects_.push_back(e["name"].get<std::string>());
            if (e["kind"] == "host") hostCalls_.push_back(e["name"].get<std::string>());
        }
        scene_ = answer["scene"].get<std::string>();
        return answer;
    }
    /// What is on the screen now (kept, so that the loops over it do not dangle).
    const json& nodes() {
        screen_ = run("nodes")["nodes"];
        return screen_;
    }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }
    /// Waits in tenths of a second until that scene is on show; false after `seconds`.
    bool waitForScene(const std::string& name, double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (scene_ == name) return true;
            wait(0.1);
        }
        return scene_ == name;
    }

    static Box boxOf(const json& node) {
        const auto& b = node["box"];
        return {b[0], b[1], b[2], b[3]};
    }
    /// Visible pictures of that name whose opacity is full, in drawing order.
    std::vector<Box> find(const std::string& picture, bool onlyOpaque = true) {
        std::vector<Box> found;
        for (const auto& n : nodes()) {
            if (!n.contains("picture") || n["picture"] != picture || !n["visible"]) continue;
            if (onlyOpaque && n["opacity"] != 255) continue;
            if (n["box"][2].get<float>() <= 0) continue;
            found.push_back(boxOf(n));
        }
        return found;
    }
    std::optional<Box> first(const std::string& picture) {
        auto all = find(picture);
        if (all.empty()) return std::nullopt;
        return all.front();
    }
    /// The first visible node with that tag.
    std::optional<Box> tagged(int tag) {
        for (const auto& n : nodes())
            if (n["tag"] == tag && n["visible"] && n["box"][2].get<float>() > 0) return boxOf(n);
        return std::nullopt;
    }
    /// The tags from `from` to `to` that are on the screen, in drawing order.
    std::vector<int> tagsBetween(int from, int to) {
        std::vector<int> tags;
        for (const auto& n : nodes()) {
            int t = n["tag"];
            if (t >= from && t <= to && n["visible"] && n["box"][2].get<float>() > 0) tags.push_back(t);
        }
        return tags;
    }
    /// Every text on the screen, in drawing order.
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        for (const auto& n : nodes())
            if (n.contains("text")) all.push_back(n["text"].get<std::string>());
        return all;
    }

    static std::string at(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }
    /// A finger pressed at one point and moved to another in small steps, still down.
    void drag(float fromX, float fromY, float toX, float toY, int steps = 12, bool alreadyDown = false) {
        if (!alreadyDown) run("down " + at(fromX, fromY));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            run("move " + at(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t));
        }
    }
    void release(float x, float y) { run("up " + at(x, y)); }
    /// A drag and its release.
    void carry(const Box& from, float toX, float toY) {
        drag(from.cx(), from.cy(), toX, toY);
        release(toX, toY);
    }
    void tap(float x, float y) {
        run("down " + at(x, y));
        run("up " + at(x, y));
    }
    void tap(const Box& b) { tap(b.cx(), b.cy()); }
    /// Taps the node with that tag; false when it is not on the screen.
    bool tapTagged(int tag) {
        auto b = tagged(tag);
        if (b) tap(*b);
        return b.has_value();
    }
    /// A screenshot into PLUMVALE_SHOTS, named after the flow, the step and the screen.
    void shot(const std::string& step) {
        if (const char* dir = std::getenv("PLUMVALE_SHOTS")) {
            const char* size = std::getenv("PLUMVALE_SIZE");
            run("shot " + std::string(dir) + "/" + label_ + "-" + step + "-" + (size ? size : "1024x768") + ".png");
        }
    }

    /// Scans every item of the belt by holding it where the ring shows, then waits for the
    /// cash drawer.
    /// The first item is ready `firstReady` seconds from now, each next one 3.5 s after a scan.
    void scanAll(int items, double firstReady) {
        for (int i = 0; i < items; ++i) {
            wait(i == 0 ? firstReady + 0.2 : 4.0);
            std::optional<Box> item;
            // The item that stands at the belt's stop point is the one to scan (the hand that
            // slides over it from there is no item).
            for (const auto& n : nodes()) {
                if (!n.contains("picture") || n["opacity"] != 255 || !n["visible"]) continue;
                if (n["picture"] == "Indication_Hand.png" || n["picture"] == "RoundIndication.png") continue;
                Box box = boxOf(n);
                if (box.w > 0 && box.cx() > 60 && box.cx() < 230 && box.cy() > 200 && box.cy() < 320) item = box;
            }
            ASSERT_TRUE(item) << "item " << i + 1 << " on the belt";
            if (i == 0) shot("scanner");
            // Where the hand shows, beside the scanner's glass (the room may stand shifted on
            // wide screens, so it is found from the scanner itself).
            auto scanner = first("scanner.png");
            ASSERT_TRUE(scanner);
            float tx = scanner->cx() + 54, ty = scanner->cy() - 40;
            drag(item->cx(), item->cy(), tx, ty);
            wait(1.0);
            release(tx, ty);
            EXPECT_EQ(find("scanner.png").size(), 1u);
        }
        wait(1.4);
        afterScanning();
        shot("total");
        wait(1.6);
        EXPECT_EQ(scene_, "MoneyCollection");
    }
    /// What a flow checks on the till once every item is scanned.
    virtual void afterScanning() {}

    /// Puts every coin and note into the compartment the hand shows for its kind.
    void payAll() {
        wait(1.5);
        shot("drawer");
        auto drawer = first("moneyView_door.png");
        ASSERT_TRUE(drawer);
        const float dx = drawer->cx() - 512; // the room's shift on wide screens
        beforePaying(dx);
        for (int round = 0; round < 7; ++round) {
            bool moved = false;
            for (int kind = 1; kind <= 8 && !moved; ++kind) {
                for (const Box& b : find(coinPicture(kind))) {
                    if (b.cy() < 520) continue; // the stock in the drawer
                    // The piece rides 100 above the finger: it is carried to the hint point.
                    carry(b, kCompartments[kind][0] + dx, kCompartments[kind][1] - 100);
                    wait(0.6);
                    moved = true;
                    break;
                }
            }
            if (!moved) break;
        }
        wait(5.5);
        EXPECT_EQ(scene_, "BagPackingView");
    }
    /// What a flow tries in the cash drawer before paying; `dx` is the room's shift.
    virtual void beforePaying(float dx) { (void)dx; }
    static std::string coinPicture(int kind) { return "moneyView_coin0" + std::to_string(kind) + ".png"; }
    /// The point the hand shows for each kind of money, 1 to 8.
    static constexpr float kCompartments[9][2] = {{0, 0},     {240, 359}, {416, 351}, {594, 347}, {761, 364},
                                                  {234, 233}, {404, 220}, {589, 209}, {771, 221}};

    /// The goods on the packing table: the pictures whose name starts with `prefix`.
    std::vector<Box> goodsOnTable(const std::string& prefix) {
        std::vector<Box> goods;
        for (const auto& n : nodes())
            if (n.contains("picture") && n["picture"].get<std::string>().starts_with(prefix)) goods.push_back(boxOf(n));
        return goods;
    }
    /// Packs every item whose picture name starts with `prefix` into the bag, then the bag into
    /// the trolley where the ring shows.
    void packAll(const std::string& prefix, size_t count) {
        wait(3.5);
        shot("packing");
        std::vector<Box> goods = goodsOnTable(prefix);
        ASSERT_EQ(goods.size(), count) << prefix << " on the packing table";
        auto table = first("bagPackingView_tablebag-up.png");
        ASSERT_TRUE(table);
        const float dx = table->cx() - 775; // the room's shift on wide screens
        for (const Box& item : goods) {
            carry(item, 682 + dx, 268);
            wait(0.7);
        }
        wait(0.5);
        auto bag = first("bagPackingView_tablebag-up.png");
        ASSERT_TRUE(bag);
        carry(*bag, 862 + dx, 436);
        wait(1.5);
        shot("end");
    }

    void expectNextPulsing() {
        auto a = first("Setting_ForWard.png");
        wait(0.13);
        auto b = first("Setting_ForWard.png");
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->w, b->w) << "the next button pulses";
    }

    /// Nothing that the scenes draw is missing (voices come with their own bake).
    void expectNothingOfOursMissing() {
        for (const auto& name : missing_) EXPECT_TRUE(name.ends_with(".mp3")) << name << " is missing";
    }

    static inline pv::headless::Driver* driver = nullptr;
    static inline std::filesystem::path folder;
    std::vector<std::string> missing_, scenes_, effects_, hostCalls_;
    std::string scene_, label_;
    json screen_;
};

} // namespace play
