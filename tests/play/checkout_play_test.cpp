// Each checkout flow, started from its hand-over globals at its first checkout scene, played by
// touch alone: things are found on the screen through the driver's list of nodes, by picture
// name, and dragged where the hand or the ring shows.

#include "app/game_application.h"
#include "app/globals.h"
#include "checkout/BagPackingView.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "hosts/headless/driver.h"
#include "platform/scene/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
};

class CheckoutPlay : public ::testing::Test {
protected:
    // One driver for the process: the engine it drives is the process's own. The game starts
    // as a host starts it; each flow then opens its first checkout scene.
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("plumvale-checkout-" + std::to_string(::getpid()));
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
        fs::remove_all(folder);
    }

    /// Sets the hand-over globals and opens the flow's first checkout scene, as the chapter
    /// before it would.
    void start(const std::function<pv::Ref<pv::Scene>()>& first) {
        ASSERT_NE(driver, nullptr);
        run("wait 0");
        pv::director().replace(first(), pv::roundFade(1.0));
        run("wait 0");
        missing_.clear();
    }

    json run(const std::string& line) {
        json answer = driver->run(line);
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
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("PLUMVALE_SHOTS")) run("shot " + std::string(dir) + "/" + name + ".png");
    }

    /// Scans every item of the belt by holding it where the ring shows, then waits for the
    /// cash drawer.
    /// The first item is ready `firstReady` seconds from now, each next one 3.5 s after a scan.
    void scanAll(int items, double firstReady) {
        for (int i = 0; i < items; ++i) {
            wait(i == 0 ? firstReady + 0.2 : 4.0);
            std::optional<Box> item;
            // The item that stands at the belt's stop point is the one to scan.
            for (const auto& n : nodes()) {
                if (!n.contains("picture") || n["opacity"] != 255 || !n["visible"]) continue;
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

    static inline pv::headless::Driver* driver = nullptr;
    static inline fs::path folder;
    std::vector<std::string> missing_, scenes_, effects_;
    std::string scene_, label_;
    json screen_;
};

TEST_F(CheckoutPlay, FreshFoodFromTheScaleToTheNextButton) {
    label_ = "fresh";
    start([] {
        runningView = FlowFreshFood;
        Phase_runningView = 1;
        Phase_1_Rendum_number = {0, 1, 5, 9, 12, 16};
        cakeViewrandChar = {};
        return Shoping_view::scene();
    });
    std::vector<std::string> bags;
    for (int kind : {1, 5, 9, 12, 16}) bags.push_back("Shopping_machine_food-bag" + std::to_string(kind) + ".png");
    const int kinds[] = {1, 5, 9, 12, 16};
    wait(3.3 + 2.8);
    shot("fresh-scale");
    for (int b = 0; b < 5; ++b) {
        if (b == 0) {
            // A button of another food does nothing.
            auto decoy = first("Shopping_machine_product" + std::to_string(Phase_1_Rendum_number[2]) + ".png");
            ASSERT_TRUE(decoy);
            effects_.clear();
            tap(decoy->cx(), decoy->cy());
            wait(0.5);
            EXPECT_TRUE(std::find(effects_.begin(), effects_.end(), "Tap button.mp3") == effects_.end());
        }
        // The button that shows the bag's food.
        auto button = first("Shopping_machine_product" + std::to_string(kinds[b]) + ".png");
        ASSERT_TRUE(button);
        tap(button->cx(), button->cy());
        wait(2.6);
        auto bag = first(bags[static_cast<size_t>(b)]);
        ASSERT_TRUE(bag) << bags[static_cast<size_t>(b)];
        if (b == 0) {
            shot("fresh-tagged");
            // Let go away from the cart: the bag goes back onto the scale and can be carried again.
            drag(bag->cx(), bag->cy(), 500, 600);
            release(500, 600);
            wait(1.5);
            auto back = first(bags[0]);
            ASSERT_TRUE(back);
            EXPECT_NEAR(back->cx(), bag->cx(), 20);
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
    scanAll(5, 4.0);
    payAll();
    packAll("Shopping_machine_food-bag", 5);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, ShoppingListFromTheScannerToTheNextButton) {
    label_ = "list";
    start([] {
        runningView = FlowShoppingList;
        Phase_runningView = 2;
        Phase2_MainBunch = 2;
        candySelected = {0, 3, 7, 1, 8, 5, 2, 4, 6, 9};
        return Laser_Print_view::scene();
    });
    scanAll(6, 5.0);
    payAll();
    packAll("Phase2_Bunch2_ScanItem_", 6);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, CandyFromTheScannerToTheNextButton) {
    label_ = "candy";
    start([] {
        runningView = FlowCandy;
        Phase_runningView = 7;
        candyViewrandChar = {0, 5, 5, 5};
        return Laser_Print_view::scene();
    });
    scanAll(3, 5.0);
    payAll();
    packAll("bagPackingView_pocket_candy", 3);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, CakeFromTheScannerToTheNextButton) {
    label_ = "cake";
    start([] {
        runningView = FlowCake;
        Phase_runningView = 7;
        cakeViewrandChar = {0, 4, 4, 4};
        ph7_paper = {0, 1, 4, 4};
        ph7_ribbon = {0, 2, 3, 3};
        ph7_card = {0, 3, 5, 5};
        ph7_bow = {0, 6, 1, 1};
        return Laser_Print_view::scene();
    });
    scanAll(3, 5.0);
    payAll();
    packAll("ph7_view2_paper0", 3);
    expectNextPulsing();
    expectNothingOfOursMissing();
}

TEST_F(CheckoutPlay, AnUnknownFlowOrCustomerShowsNobodyAndGoesOn) {
    label_ = "unknown";
    for (int flow : {5, 0, 73}) {
        start([flow] {
            runningView = flow;
            return Laser_Print_view::scene();
        });
        wait(6);
        EXPECT_EQ(scene_, "Laser_Print_view");
        for (const auto& n : nodes()) EXPECT_NE(n["kind"], "skeleton") << "nobody at the till in flow " << flow;
        start([] { return BagPackingView::scene(); });
        wait(5);
        const json& packing = nodes();
        auto bodies =
            std::count_if(packing.begin(), packing.end(), [](const json& n) { return n["kind"] == "skeleton"; });
        EXPECT_EQ(bodies, 1) << "only the baby, in the trolley, in flow " << flow;
    }
    // A candy customer code that names nobody: the candies still come and can be scanned.
    start([] {
        runningView = FlowCandy;
        candyViewrandChar = {0, 9, 9, 9};
        return Laser_Print_view::scene();
    });
    scanAll(3, 5.0);
}

} // namespace
