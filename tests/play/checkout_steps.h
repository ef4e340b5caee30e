#pragma once
// The checkout played by touch through the headless driver: the steps that every flow shares,
// from the scale to the pulsing next button. Things are found on the screen through the
// driver's list of nodes, by picture name, and dragged where the hand or the ring shows. A
// chapter's play test and the checkout's own both play the checkout with these steps.

#include "hosts/headless/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace play {

using nlohmann::json;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

/// Plays the checkout scenes by touch through a function that sends one driver command and
/// returns its answer. It keeps what went missing, the scenes opened and the effects heard.
class CheckoutSteps {
public:
    using Send = std::function<json(const std::string&)>;
    using Shot = std::function<void(const std::string&)>;

    CheckoutSteps() = default;
    explicit CheckoutSteps(Send send, Shot shot = {}) : send_(std::move(send)), saveShot_(std::move(shot)) {}

    /// Names the flow in screenshots ("fresh", "list", "candy", "cake").
    void setLabel(std::string label) { label_ = std::move(label); }

    /// Weighs the five bags on the scale in turn, each by the button that shows its food, and
    /// carries each to the cart where the ring shows; then the scanner opens. The bags wait in
    /// the order they are weighed.
    void weighAll() {
        wait(3.3 + 2.8);
        shot(label_ + "-scale");
        std::vector<std::pair<std::string, int>> bags;
        for (const auto& n : nodes()) {
            if (!n.contains("picture")) continue;
            std::string name = n["picture"];
            const std::string stem = "Shopping_machine_food-bag";
            if (name.rfind(stem, 0) == 0) bags.emplace_back(name, std::stoi(name.substr(stem.size())));
        }
        ASSERT_EQ(bags.size(), 5u) << "five bags wait by the scale";
        for (size_t b = 0; b < bags.size(); ++b) {
            if (b == 0) {
                // A button of another food does nothing.
                auto decoy = first("Shopping_machine_product" + std::to_string(bags[1].second) + ".png");
                if (bags[1].second != bags[0].second && decoy) {
                    effects_.clear();
                    tap(decoy->cx(), decoy->cy());
                    wait(0.5);
                    EXPECT_TRUE(std::find(effects_.begin(), effects_.end(), "Tap button.mp3") == effects_.end());
                }
            }
            auto button = first("Shopping_machine_product" + std::to_string(bags[b].second) + ".png");
            ASSERT_TRUE(button) << "a button shows " << bags[b].first;
            tap(button->cx(), button->cy());
            wait(2.6);
            auto bag = first(bags[b].first);
            ASSERT_TRUE(bag) << bags[b].first;
            if (b == 0) {
                shot(label_ + "-tagged");
                // Let go away from the cart: the bag goes back onto the scale and can be carried again.
                drag(bag->cx(), bag->cy(), 500, 600);
                release(500, 600);
                wait(1.5);
                auto back = first(bags[b].first);
                ASSERT_TRUE(back);
                EXPECT_NEAR(back->cx(), bag->cx(), 20) << "back on the scale";
                EXPECT_NEAR(back->cy(), bag->cy(), 20);
                bag = back;
            }
            run("down " + std::to_string(bag->cx()) + " " + std::to_string(bag->cy()));
            auto ring = first("RoundIndication.png");
            ASSERT_TRUE(ring) << "the ring marks the cart";
            // The bag rides 70 above the finger: it is carried onto the ring.
            drag(bag->cx(), bag->cy(), ring->cx(), ring->cy() - 70, 12, true);
            release(ring->cx(), ring->cy() - 70);
            wait(b == 4 ? 4.0 : 4.4);
        }
        EXPECT_EQ(scene_, "Laser_Print_view");
    }

    json run(const std::string& line) {
        json answer = send_(line);
        for (const auto& e : answer["events"]) {
            if (e["kind"] == "missing") missing_.push_back(e["name"].get<std::string>());
            if (e["kind"] == "scene") scenes_.push_back(e["name"].get<std::string>());
            if (e["kind"] == "effect") effects_.push_back(e["name"].get<std::string>());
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

    /// Visible pictures of that name whose opacity is full, in drawing order.
    std::vector<Box> find(const std::string& picture, bool onlyOpaque = true) {
        std::vector<Box> found;
        for (const auto& n : nodes()) {
            if (!n.contains("picture") || n["picture"] != picture || !n["visible"]) continue;
            if (onlyOpaque && n["opacity"] != 255) continue;
            const auto& b = n["box"];
            if (b[2].get<float>() <= 0) continue;
            found.push_back({b[0], b[1], b[2], b[3]});
        }
        return found;
    }
    std::optional<Box> first(const std::string& picture) {
        auto all = find(picture);
        if (all.empty()) return std::nullopt;
        return all.front();
    }
    /// Every text on the screen, in drawing order.
    std::vector<std::string> texts() {
        std::vector<std::string> all;
        for (const auto& n : nodes())
            if (n.contains("text")) all.push_back(n["text"].get<std::string>());
        return all;
    }
    /// The pointing hand's fingertip, once it has slid to its target (its picture stands 50
    /// units right of the point it shows).
    void drag(float fromX, float fromY, float toX, float toY, int steps = 12, bool alreadyDown = false) {
        if (!alreadyDown) run("down " + std::to_string(fromX) + " " + std::to_string(fromY));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            run("move " + std::to_string(fromX + (toX - fromX) * t) + " " + std::to_string(fromY + (toY - fromY) * t));
        }
    }
    void release(float x, float y) { run("up " + std::to_string(x) + " " + std::to_string(y)); }
    void tap(float x, float y) {
        run("down " + std::to_string(x) + " " + std::to_string(y));
        run("up " + std::to_string(x) + " " + std::to_string(y));
    }
    /// Saves a screenshot through the owner's function, or under $PLUMVALE_SHOTS.
    void shot(const std::string& name) {
        if (saveShot_)
            saveShot_(name);
        else if (const char* dir = std::getenv("PLUMVALE_SHOTS"))
            run("shot " + std::string(dir) + "/" + name + ".png");
    }

    /// Scans every item of the belt by holding it where the ring shows, then waits for the
    /// cash drawer.
    /// The first item is ready `firstReady` seconds from now, each next one 3.5 s after a scan.
    void scanAll(int items, double firstReady) {
        for (int i = 0; i < items; ++i) {
            wait(i == 0 ? firstReady + 0.2 : 4.0);
            std::optional<Box> item;
            // The item that stands at the belt's stop point is the one to scan (the pointing
            // hand may be over it).
            for (const auto& n : nodes()) {
                if (!n.contains("picture") || n["opacity"] != 255 || !n["visible"]) continue;
                if (n["picture"] == "Indication_Hand.png" || n["picture"] == "RoundIndication.png") continue;
                const auto& b = n["box"];
                Box box{b[0], b[1], b[2], b[3]};
                if (box.w > 0 && box.cx() > 60 && box.cx() < 230 && box.cy() > 200 && box.cy() < 320) item = box;
            }
            ASSERT_TRUE(item) << "item " << i + 1 << " on the belt";
            if (i == 0) shot(label_ + "-scanner");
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
        // The total: the till's five labels come first, then the tags' whole part, "." and
        // cents, three to a bag; the total is their true sum, cents included.
        wait(1.4);
        auto shown = texts();
        if (label_ == "fresh" && shown.size() >= 5 + 15) {
            int sum = 0;
            for (size_t t = 5; t + 2 < shown.size(); t += 3) {
                EXPECT_EQ(shown[t + 1], ".");
                EXPECT_EQ(shown[t + 2].size(), 2u) << "cents in two digits: " << shown[t + 2];
                sum += std::stoi(shown[t]) * 100 + std::stoi(shown[t + 2]);
            }
            int total = std::stoi(shown[0] + shown[1]) * 100 + std::stoi(shown[3] + shown[4]);
            EXPECT_EQ(total, sum) << "the till shows the true sum";
        }
        shot(label_ + "-total");
        wait(1.6);
        EXPECT_EQ(scene_, "MoneyCollection");
    }

    /// Puts every coin and note into the compartment the hand shows for its kind.
    void payAll() {
        wait(1.5);
        shot(label_ + "-drawer");
        static const float hints[9][2] = {{0, 0},     {240, 359}, {416, 351}, {594, 347}, {761, 364},
                                          {234, 233}, {404, 220}, {589, 209}, {771, 221}};
        auto drawer = first("moneyView_door.png");
        ASSERT_TRUE(drawer);
        const float dx = drawer->cx() - 512; // the room's shift on wide screens
        if (label_ == "list") expectHintAtPieceOneAfterAMiss(hints, dx);
        for (int round = 0; round < 7; ++round) {
            bool moved = false;
            for (int kind = 1; kind <= 8 && !moved; ++kind) {
                char name[32];
                std::snprintf(name, sizeof name, "moneyView_coin0%d.png", kind);
                for (const Box& b : find(name)) {
                    if (b.cy() < 520) continue; // the stock in the drawer
                    // The piece rides 100 above the finger: it is carried to the hint point.
                    drag(b.cx(), b.cy(), hints[kind][0] + dx, hints[kind][1] - 100);
                    release(hints[kind][0] + dx, hints[kind][1] - 100);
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

    /// A piece dropped on the counter sends the hand from piece 1 to piece 1's own compartment.
    void expectHintAtPieceOneAfterAMiss(const float (*hints)[2], float dx) {
        // Piece 1 lies at its home; its kind is the one whose picture stands there.
        int kind = 0;
        Box one;
        for (int k = 1; k <= 8 && kind == 0; ++k)
            for (const Box& b : find("moneyView_coin0" + std::to_string(k) + ".png"))
                if (std::abs(b.cx() - (298 + dx)) < 2 && std::abs(b.cy() - 625) < 2) {
                    kind = k;
                    one = b;
                }
        ASSERT_NE(kind, 0) << "piece 1 at its home";
        // Another piece, dropped where no compartment is.
        drag(one.cx(), one.cy(), 900 + dx, 560);
        release(900 + dx, 560);
        float nearest = 1e9f;
        for (int frame = 0; frame < 100; ++frame) {
            run("wait 0.0167");
            if (auto hand = first("Indication_Hand.png")) {
                // The hand's picture stands 50 units right of the point it shows.
                float ddx = hand->cx() - 50 - (hints[kind][0] + dx), ddy = hand->cy() - hints[kind][1];
                nearest = std::min(nearest, std::sqrt(ddx * ddx + ddy * ddy));
            }
        }
        EXPECT_LT(nearest, 8.0f) << "the hand reaches piece 1's compartment";
        wait(0.5);
    }

    /// Packs every item whose picture name starts with `prefix` into the bag, then the bag into
    /// the trolley where the ring shows.
    void packAll(const std::string& prefix, size_t count) {
        wait(3.5);
        shot(label_ + "-packing");
        std::vector<Box> goods;
        for (const auto& n : nodes()) {
            if (!n.contains("picture") || !n["picture"].get<std::string>().starts_with(prefix)) continue;
            const auto& b = n["box"];
            goods.push_back({b[0], b[1], b[2], b[3]});
        }
        ASSERT_EQ(goods.size(), count) << prefix << " on the packing table";
        auto table = first("bagPackingView_tablebag-up.png");
        ASSERT_TRUE(table);
        const float dx = table->cx() - 775; // the room's shift on wide screens
        for (const Box& item : goods) {
            drag(item.cx(), item.cy(), 682 + dx, 268);
            release(682 + dx, 268);
            wait(0.7);
        }
        wait(0.5);
        auto bag = first("bagPackingView_tablebag-up.png");
        ASSERT_TRUE(bag);
        drag(bag->cx(), bag->cy(), 862 + dx, 436);
        release(862 + dx, 436);
        wait(1.5);
        shot(label_ + "-end");
    }

    void expectNextPulsing() {
        auto a = first("Setting_ForWard.png");
        wait(0.13);
        auto b = first("Setting_ForWard.png");
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->w, b->w) << "the next button pulses";
    }

    /// Nothing that the checkout draws is missing (voices and characters come from elsewhere).
    void expectNothingOfOursMissing() {
        for (const auto& name : missing_) {
            bool ours = name.ends_with(".png") || name.ends_with(".plist") || name.ends_with(".ttf");
            EXPECT_FALSE(ours) << name << " is missing";
        }
    }

    const std::vector<std::string>& missingNames() const { return missing_; }
    const std::string& sceneName() const { return scene_; }

protected:
    Send send_;
    Shot saveShot_;
    std::vector<std::string> missing_, scenes_, effects_;
    std::string scene_, label_;
    json screen_;
};

} // namespace play
