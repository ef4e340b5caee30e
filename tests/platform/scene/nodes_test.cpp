/*
 * Exercises progress bars, nine-slice sprites, render textures, enter and exit callbacks,
 * observers, context recovery and message boxes without a GPU. A drawing test adds a node to the
 * fixture's running layer, calls director().draw() and reads vertex positions from the recorded
 * quads. Expected coordinates follow from the picture names, which give the sizes. Listeners,
 * restorers and applications set here are global, so a test that sets one clears it before its
 * locals go.
 */
#include "platform/actions/actions.h"
#include "platform/base/events.h"
#include "platform/scene/message_box.h"
#include "platform/scene/progress_timer.h"
#include "platform/scene/render_texture.h"
#include "scene_fixture.h"

namespace pv {
namespace {

using namespace std::chrono_literals;
using NodesTest = testing::SceneTest;

TEST_F(NodesTest, ABarGrowsFromItsMidpointAlongItsRate) {
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        // Fractions of the picture as x, y, width, height. An axis with rate 0 stays whole; one
        // with rate 1 shrinks to the percentage, placed by the midpoint: at x = 1 and 25 percent
        // the left edge is 1 * (1 - 0.25) = 0.75.
        Rect shown;
    } cases[] = {
        {{0, 0}, {1, 0}, 50, {0, 0, 0.5f, 1}},      // from the left
        {{1, 0}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}}, // from the right
        {{0.5f, 0}, {0, 1}, 0, {0, 0, 1, 0}},       // from the bottom, empty
        {{0.5f, 0.5f}, {1, 1}, 100, {0, 0, 1, 1}},  // from the middle, full
    };
    for (auto& c : cases) {
        auto bar = ProgressTimer::create(Sprite::create("200x20.png"));
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        EXPECT_EQ(bar->shownFraction(), c.shown) << c.percent;
    }
}

TEST_F(NodesTest, ProgressActionsFillTheBarAndItDrawsOnlyTheFilledPart) {
    auto bar = ProgressTimer::create(Sprite::create("200x20.png"));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setAnchor(0, 0);
    layer->add(bar);
    bar->run(progressTo(1s, 12.5f));
    wait(1);
    EXPECT_FLOAT_EQ(bar->percentage(), 12.5f);
    bar->run(progressTo(1s, 25)); // from where it is
    wait(0.5);
    // Halfway from 12.5 to 25. One frame moves the value by about 0.21, so the tolerance allows
    // for two frames of drift.
    EXPECT_NEAR(bar->percentage(), 18.75, 0.5);
    wait(0.5);
    director().draw();
    ASSERT_EQ(renderer->quads.size(), 1u);
    EXPECT_FLOAT_EQ(renderer->quads[0].v[3].x, 50); // a quarter of 200
}

TEST_F(NodesTest, NineSliceKeepsItsCornersAndStretchesItsMiddle) {
    // The centre rect leaves a 5 unit border on each side of the 20 x 20 picture. At 100 x 20 the
    // columns become 5, 90 and 5 wide, so the middle one ends at 95.
    auto bar = NineSliceSprite::create("20x20.png", Rect(5, 5, 10, 10));
    bar->setAnchor(0, 0);
    bar->setContentSize({100, 20});
    layer->add(bar);
    director().draw();
    ASSERT_EQ(renderer->quads.size(), 9u);
    EXPECT_FLOAT_EQ(renderer->quads[0].v[3].x, 5);  // bottom-left corner keeps 5 units
    EXPECT_FLOAT_EQ(renderer->quads[1].v[3].x, 95); // the middle column stretches
    EXPECT_FLOAT_EQ(renderer->quads[8].v[3].x, 100);
}

TEST_F(NodesTest, ARenderTextureDrawsATreeAndSavesIt) {
    auto photo = RenderTexture::create(1024, 768);
    ASSERT_TRUE(photo->valid());
    layer->add(Sprite::create("10x10.png"));
    EXPECT_TRUE(photo->render(*layer));
    EXPECT_EQ(renderer->targetLog, (std::vector<std::string>{"push 1024x768", "pop"}));
    EXPECT_EQ(renderer->quads.size(), 1u);
    EXPECT_TRUE(photo->savePng("/tmp/photo.png"));
    // Shown as a picture, its bottom-up rows are turned the right way.
    layer->add(photo);
    director().draw();
    auto& q = renderer->quads.back();
    // A bottom corner: with rows stored bottom up it samples v = 0, where a picture stored top
    // down would have 1.
    EXPECT_FLOAT_EQ(q.v[0].v, 0);
    EXPECT_FLOAT_EQ(q.v[2].v, 1);
}

TEST_F(NodesTest, EnterAndExitReachEveryNodeOnceAsTheRunningSceneChanges) {
    struct Counted : Node {
        int enters = 0, exits = 0;
        bool makesChild = false;
        void onEnter() override {
            Node::onEnter();
            // Node::onEnter has already run here, so the child must be entered by add or by the
            // parent's own walk, but not by both. The qualified pv::create is needed because
            // Node::create hides it inside the class.
            if (++enters == 1 && makesChild) add(pv::create<Counted>()); // a child made on entering
        }
        void onExit() override {
            Node::onExit();
            ++exits;
        }
    };
    auto outer = pv::create<Counted>();
    outer->makesChild = true;
    auto offstage = Node::create();
    offstage->add(outer);
    EXPECT_EQ(outer->enters, 0);
    layer->add(offstage);
    ASSERT_EQ(outer->children().size(), 1u);
    auto* inner = static_cast<Counted*>(outer->children()[0].get());
    EXPECT_EQ(outer->enters, 1);
    EXPECT_EQ(inner->enters, 1);
    outer->reparent(*layer); // moving within the running scene is no exit
    EXPECT_EQ(outer->exits, 0);
    replaceScene(Scene::create());
    frame();
    EXPECT_EQ(outer->exits, 1);
    EXPECT_EQ(inner->exits, 1);
    EXPECT_FALSE(inner->running());
}

TEST_F(NodesTest, ObserversGoWithTheirNode) {
    int heard = 0;
    {
        auto label = Node::create();
        notifications::observe(*label, "event_come_to_foreground", [&] { ++heard; });
        notifications::post("event_come_to_foreground");
        notifications::post("something else");
        EXPECT_EQ(heard, 1);
    }
    // The label died with the block, and its observer with it, so the count stays at 1.
    notifications::post("event_come_to_foreground");
    EXPECT_EQ(heard, 1);
}

TEST_F(NodesTest, ALostContextIsRestoredWithoutASecondLaunch) {
    struct App : Application {
        int* launches;
        explicit App(int* l) : launches(l) {}
        bool launchFinished() override { return ++*launches > 0; }
        void didEnterBackground() override {}
        void willEnterForeground() override {}
    };
    int launches = 0;
    std::vector<std::string> order;
    auto owner = Node::create();
    notifications::observe(*owner, notifications::kContextRestored, [&] { order.push_back("labels"); });
    notifications::observe(*owner, "event_come_to_foreground", [&] { order.push_back("game"); });
    director().setContextRestorer([&] { order.push_back("textures"); });
    auto factory = [&] { return std::make_unique<App>(&launches); };
    director().surfaceCreated(1024, 768, factory);
    EXPECT_TRUE(order.empty());
    director().surfaceCreated(1024, 768, factory);
    EXPECT_EQ(launches, 1);
    // Textures come back before observers are told, so a label redrawn in its handler can rely on
    // them; the game hears last.
    EXPECT_EQ(order, (std::vector<std::string>{"textures", "labels", "game"}));
    // The restorer captures order and App points at launches; both are locals, so neither user may
    // outlive the test body.
    director().setContextRestorer(nullptr);
    director().setApplication(nullptr);
}

TEST_F(NodesTest, AMessageBoxGoesToTheHost) {
    std::vector<events::Event> seen;
    events::setListener([&](const events::Event& e) {
        if (e.kind == events::Kind::Host) seen.push_back(e);
    });
    messageBox("Video ready", "Video");
    // Cleared before the assertion, which returns from the test on failure and would leave a
    // listener that refers to the dead seen.
    events::setListener(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "showMessageBox");
    EXPECT_EQ(seen[0].detail, "Video\nVideo ready"); // title, then text
}

} // namespace
} // namespace pv
