/*
 * Runs actions on nodes of a small scene and checks where the nodes stand as time passes. A test
 * typically adds a node to the fixture's layer, starts actions with run(), moves the clock on with
 * wait() or frame(), then reads the node. Probe goes inside sequences, spawns and repeats to show
 * when a step starts and stops and how many copies live. Times are picked so that a reading falls
 * where the right value can be worked out by hand. The easing curves are checked by plain calls,
 * without a scene.
 */
#include "platform/actions/actions.h"

#include "../scene/scene_fixture.h"

#include <cmath>

namespace pv {
namespace {

using namespace std::chrono_literals;
using ActionsTest = testing::SceneTest;

/// A timed action that counts how many of its kind live and notes when it is stopped.
class Probe : public TimedAction {
public:
    // Static, so it is shared by the whole test program: compare it with a reading taken
    // beforehand, not with zero.
    static inline int alive = 0;
    // The log is borrowed and may be null, in which case nothing is noted. It must outlive the
    // action and its clones.
    explicit Probe(Seconds d, std::vector<std::string>* log = nullptr, std::string name = {})
        : TimedAction(d), log_(log), name_(std::move(name)) {
        ++alive;
    }
    ~Probe() override { --alive; }
    void start(Node& t) override {
        TimedAction::start(t);
        if (log_) log_->push_back("start " + name_);
    }
    void stop() override {
        // started() is asked before the base class stop() runs, and a probe that never started
        // leaves no line.
        if (log_ && started()) log_->push_back("stop " + name_);
        TimedAction::stop();
    }
    // Goes through the constructor so that the copy is counted. A copy-constructed Probe would
    // lower alive when it dies without ever having raised it. The copy writes to the same log.
    ActionRef clone() const override { return std::make_shared<Probe>(static_cast<float>(duration()), log_, name_); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// The layer holds the node too, so a test may drop the returned reference and the node stays in
// the scene.
Ref<Node> addNode(Layer& layer, Vec2 at = {}) {
    auto n = Node::create();
    n->setPosition(at);
    layer.add(n);
    return n;
}

// Each action adds its own change instead of writing a whole position. At 0.5 s the first move
// gives x = 100 + 400 / 2 = 300 and the third gives y = 100 + 50. The two hops last 0.25 s each
// and shift y by -2 and +2, so they cancel every 0.5 s.
TEST_F(ActionsTest, MovesAndJumpsOnOneNodeAddUp) {
    auto truck = addNode(*layer, {100, 100});
    truck->run(moveTo(1s, {500, 100}));
    truck->run(forever(sequence(jumpBy(0.25s, {0, -2}, 2, 1), jumpBy(0.25s, {0, 2}, 2, 1))));
    truck->run(moveBy(0.5s, {0, 50}));
    wait(0.5);
    EXPECT_NEAR(truck->x(), 300, 0.5);
    EXPECT_NEAR(truck->y(), 150, 0.5); // the bounce is back at its start after two hops
    wait(0.5);
    EXPECT_NEAR(truck->x(), 500, 0.01);
    EXPECT_NEAR(truck->y(), 150, 0.5);
}

// One hop of height 40 peaks at half time, so the node is then at x = 50, y = 40, and it lands
// exactly on its target.
TEST_F(ActionsTest, JumpLiftsBetweenItsEnds) {
    auto n = addNode(*layer, {0, 0});
    n->run(jumpTo(1s, {100, 0}, 40, 1));
    wait(0.5);
    EXPECT_NEAR(n->x(), 50, 1);
    EXPECT_NEAR(n->y(), 40, 1);
    wait(0.5);
    EXPECT_EQ(n->position(), Vec2(100, 0));
}

// A repeated turn to 720 has to start from 0 again. Starting from the 720 it had reached, it would
// have nowhere to go and would read 720 at 1.5 s, not 360.
TEST_F(ActionsTest, RotatingToWholeTurnsSpinsAndKeepsSpinning) {
    struct Case {
        float target;
        float halfway;
    } cases[] = {{720, 360}, {1440, 720}, {-720, -360}};
    for (auto c : cases) {
        auto tyre = addNode(*layer);
        tyre->run(forever(rotateTo(1s, c.target)));
        wait(0.5);
        EXPECT_NEAR(tyre->rotation(), c.halfway, 1) << c.target;
        wait(1.0); // half way through the second turn: still moving the same way
        EXPECT_NEAR(tyre->rotation(), c.halfway, 1) << c.target;
        tyre->removeFromParent();
    }
    auto balloon = addNode(*layer);
    balloon->setRotation(10);
    // From 10 to -10 the short way passes 0 at half time; the long way round would be near 180
    // then.
    balloon->run(rotateTo(1s, -10));
    wait(0.5);
    EXPECT_NEAR(balloon->rotation(), 0, 0.5);
    wait(0.5);
    EXPECT_FLOAT_EQ(balloon->rotation(), -10);
}

// Had each instant step used up a frame, the first frame would have made one call and moved
// nothing.
TEST_F(ActionsTest, ZeroDurationStepsFinishInTheFrameTheyStart) {
    auto n = addNode(*layer);
    std::vector<int> calls;
    n->run(sequence(call([&] { calls.push_back(1); }), delay(0), place({5, 5}), call([&] { calls.push_back(2); }),
                    moveBy(1s, {60, 0})));
    frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_NEAR(n->x(), 6, 0.01); // 5 + one frame (1/60) of the move
}

// The four short frames reach 0.2 s, just under the first move's 0.25 s. The fifth crosses the
// end, so x = 10 + 100 * 0.05 = 15; dropping the left-over time would give 10.
TEST_F(ActionsTest, LeftOverTimeCarriesIntoTheNextStep) {
    auto n = addNode(*layer);
    bool called = false;
    n->run(sequence(moveBy(0.25s, {10, 0}), call([&] { called = true; }), moveBy(1s, {100, 0})));
    frame(0.05);
    frame(0.05);
    frame(0.05);
    frame(0.05);
    EXPECT_FALSE(called);
    frame(0.1); // 0.3 s in all: the first move is done and 0.05 s of the second has run
    EXPECT_TRUE(called);
    EXPECT_NEAR(n->x(), 15, 0.01);
}

TEST_F(ActionsTest, StoppingASequenceStopsTheStepItIsIn) {
    std::vector<std::string> log;
    auto n = addNode(*layer);
    // run() hands back the action it started, which is what stop() needs later.
    auto seq = n->run(sequence(std::make_shared<Probe>(0.1f, &log, "a"), std::make_shared<Probe>(2.0f, &log, "b"),
                               std::make_shared<Probe>(1.0f, &log, "c")));
    wait(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "stop a", "start b"}));
    n->stop(seq);
    EXPECT_EQ(log.back(), "stop b");
    wait(3);
    // The four lines are the start and stop of a and b: c was never reached and must not start
    // after the sequence is stopped.
    EXPECT_EQ(log.size(), 4u);

    // The same through a spawn, and through stopping every action of the node.
    log.clear();
    n->run(spawn(std::make_shared<Probe>(1.0f, &log, "x"),
                 sequence(delay(0.2s), std::make_shared<Probe>(1.0f, &log, "y"))));
    // At 0.5 s both branches are running, y since 0.2 s. Stopping reaches them in the order they
    // were given to spawn.
    wait(0.5);
    n->stopAllActions();
    EXPECT_EQ(log, (std::vector<std::string>{"start x", "start y", "stop x", "stop y"}));
}

TEST_F(ActionsTest, AHundredMillionRepeatsKeepOneCopy) {
    auto hand = addNode(*layer);
    int before = Probe::alive;
    // One round lasts 0.2 + 0.3 = 0.5 s, so the whole is 5e7 s long. The repeat must reuse its one
    // inner sequence, since a copy for each round would use up memory.
    auto slide = hand->run(repeat(100000000, sequence(std::make_shared<Probe>(0.2f), moveBy(0.3s, {10, 0}))));
    EXPECT_EQ(Probe::alive - before, 1);
    EXPECT_NEAR(slide->duration(), 5e7, 10);
    wait(2.5); // five rounds
    EXPECT_NEAR(hand->x(), 50, 0.01);
    EXPECT_EQ(Probe::alive - before, 1);
    hand->stopAllActions();
}

// The three rounds take 0.3 s. Waiting a full second shows that no fourth follows and that the
// finished action has left the node.
TEST_F(ActionsTest, RepeatRunsItsCountThenEnds) {
    auto n = addNode(*layer);
    int calls = 0;
    n->run(repeat(3, sequence(delay(0.1s), call([&] { ++calls; }))));
    wait(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->runningActionCount(), 0);
    n->run(repeat(4, call([&] { ++calls; }))); // no duration: all at once
    frame();
    EXPECT_EQ(calls, 7);
}

// Time spent outside the scene or paused does not count towards the move: it still has its full
// 0.5 s when the node is added, and its second half when the node resumes.
TEST_F(ActionsTest, ActionsWaitUntilTheNodeIsInTheRunningScene) {
    auto n = Node::create();
    n->run(moveBy(0.5s, {100, 0}));
    wait(1);
    EXPECT_EQ(n->x(), 0);
    layer->add(n);
    wait(0.25);
    EXPECT_NEAR(n->x(), 50, 1);
    n->pause();
    wait(1);
    EXPECT_NEAR(n->x(), 50, 1);
    n->resume();
    wait(1);
    EXPECT_EQ(n->x(), 100);
}

TEST_F(ActionsTest, ACallbackMayRemoveItsNodeOrStopItsAction) {
    Weak<Node> weak;
    int after = 0;
    {
        auto n = addNode(*layer);
        // The inner scope drops the test's own reference, so the weak one expires only if neither
        // the scene nor the finished action still holds the node.
        weak = n;
        n->run(sequence(delay(0.1s), removeSelf(), call([&] { ++after; })));
    }
    wait(0.5);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(after, 0); // removal stops what the node was running

    auto m = addNode(*layer);
    // Both calls take no time and would run in the same frame, so the stop must take effect in the
    // middle of the sequence's own update.
    m->run(sequence(call([&] { m->stopAllActions(); }), call([&] { ++after; })));
    wait(0.2);
    EXPECT_EQ(after, 0);
    // A callback that starts its own sequence again begins it afresh.
    int rounds = 0;
    ActionRef loop;
    // loop is captured by reference because it is still empty when the lambda is made. The
    // sequence restarts itself from its own last step, at 0.1 and 0.2 s, and the third round does
    // not.
    loop = sequence(delay(0.1s), call([&] {
                        if (++rounds < 3) m->run(loop);
                    }));
    m->run(loop);
    wait(1);
    EXPECT_EQ(rounds, 3);
}

TEST_F(ActionsTest, StoppingByTagEndsEveryLoopWithThatTag) {
    // An idle loop re-arms itself through a delay-and-call on the layer; stopping it by its
    // tag ends both a pending start and a pending repeat.
    constexpr int kIdle = 42;
    int rounds = 0;
    // A std::function held by reference lets the lambda name itself. It must outlive the actions
    // that call it.
    std::function<void()> idle = [&] {
        ++rounds;
        layer->run(sequence(delay(0.5s), call([&] { idle(); })))->setTag(kIdle);
    };
    layer->run(sequence(delay(0.1s), call([&] { idle(); })))->setTag(kIdle);
    // idle runs at 0.1 s and again at 0.6 s, which leaves a repeat waiting for 1.1 s.
    wait(0.7);
    EXPECT_EQ(rounds, 2);
    layer->run(sequence(delay(0.1s), call([&] { idle(); })))->setTag(kIdle); // a second start
    // Two actions carry the tag here, the waiting repeat and the second start, and one call must
    // end both.
    layer->stopByTag(kIdle);
    wait(2);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(layer->runningActionCount(), 0);
}

TEST_F(ActionsTest, MemberCallSkipsANodeThatIsGone) {
    struct Counter : Node {
        int n = 0;
        void bump() { ++n; }
    };
    auto counter = pv::create<Counter>();
    layer->add(counter);
    auto other = addNode(*layer);
    other->run(sequence(delay(0.1s), call(counter.get(), &Counter::bump)));
    wait(0.2);
    EXPECT_EQ(counter->n, 1);
    other->run(sequence(delay(0.1s), call(counter.get(), &Counter::bump)));
    // The second call is still waiting on the other node, which stays in the scene, so it does
    // come due after the counter has gone.
    counter->removeFromParent();
    counter.reset();
    wait(0.2); // no crash: the call finds nobody
}

// Fading and tinting the parent must leave the child's own opacity and colour as they were.
TEST_F(ActionsTest, LookChangesStayOnTheNode) {
    auto parent = Sprite::create("10x10.png");
    auto child = Sprite::create("10x10.png");
    parent->add(child);
    layer->add(parent);
    parent->run(spawn(fadeTo(0.5s, 100), tintTo(0.5s, {255, 0, 0})));
    wait(0.5);
    EXPECT_EQ(parent->opacity(), 100);
    EXPECT_EQ(parent->color(), (Color3B{255, 0, 0}));
    EXPECT_EQ(child->opacity(), 255);
    EXPECT_EQ(child->color(), Color3B::white());

    parent->run(tintBy(0.5s, -255, 10, 10));
    wait(0.5);
    EXPECT_EQ(parent->color(), (Color3B{0, 10, 10}));

    parent->setVisible(true);
    // Two blinks in 1 s take 0.5 s each, hidden for the first half and shown for the second:
    // hidden at 0.1 s, visible at 0.3 s.
    parent->run(blink(1s, 2));
    wait(0.1);
    EXPECT_FALSE(parent->visible());
    wait(0.2);
    EXPECT_TRUE(parent->visible());
    wait(0.7);
    EXPECT_TRUE(parent->visible());
}

TEST_F(ActionsTest, FrameAnimationShowsEachPictureInTurn) {
    auto belt = Sprite::create("10x10.png");
    layer->add(belt);
    // Two pictures of 0.2 s shown three times last 1.2 s. The sprite takes the size of the current
    // picture and keeps the last one at the end.
    belt->run(animate({"20x20.png", "30x30.png"}, 0.2s, 3));
    wait(0.1);
    EXPECT_EQ(belt->pictureName(), "20x20.png");
    EXPECT_EQ(belt->contentSize(), Size(20, 20));
    wait(0.2);
    EXPECT_EQ(belt->pictureName(), "30x30.png");
    wait(1.0);
    EXPECT_EQ(belt->runningActionCount(), 0);
    EXPECT_EQ(belt->pictureName(), "30x30.png");
}

TEST_F(ActionsTest, SpeedAndReverse) {
    auto n = addNode(*layer);
    n->run(speed(moveBy(1s, {100, 0}), 2));
    wait(0.25);
    EXPECT_NEAR(n->x(), 50, 1);
    wait(0.25);
    EXPECT_EQ(n->x(), 100);
    // Reversing turns the order round as well as each step: first the scale halves, then x goes
    // from 100 back to 90.
    n->run(reverse(sequence(moveBy(0.5s, {10, 0}), scaleBy(0.5s, 2))));
    wait(1);
    EXPECT_NEAR(n->x(), 90, 0.01);
    EXPECT_NEAR(n->scale(), 0.5, 0.001);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    using F = float (*)(float);
    // Lambdas without captures turn into plain function pointers, so curves that need a second
    // argument fit the same table.
    F curves[] = {easing::backIn,
                  easing::backOut,
                  easing::backInOut,
                  easing::bounceIn,
                  easing::bounceOut,
                  [](float t) { return easing::elasticIn(t, 0.3f); },
                  [](float t) { return easing::elasticOut(t, 0.3f); },
                  [](float t) { return easing::elasticInOut(t, 0.45f); },
                  [](float t) { return easing::inOut(t, 1); },
                  [](float t) { return easing::inOut(t, 2); }};
    for (size_t i = 0; i < std::size(curves); ++i) {
        EXPECT_NEAR(curves[i](0), 0, 0.002) << i;
        EXPECT_NEAR(curves[i](1), 1, 0.002) << i;
    }
    EXPECT_LT(easing::backIn(0.2f), 0);  // pulls back first
    EXPECT_GT(easing::backOut(0.8f), 1); // overshoots
    EXPECT_GT(easing::elasticOut(0.1f, 0.3f), 1);
    EXPECT_NEAR(easing::inOut(0.25f, 1), 0.25, 1e-6); // rate 1 is linear
}

TEST_F(ActionsTest, AnEasedMoveEndsExactlyOnItsTarget) {
    auto n = addNode(*layer, {0, 0});
    n->run(easeElasticOut(moveTo(0.5s, {100, 0})));
    n->run(easeBackInOut(scaleTo(0.5s, 2)));
    wait(0.2);
    // A linear move would be at 100 * 0.2 / 0.5 = 40 here.
    EXPECT_NE(n->x(), 40); // not linear
    wait(0.3);
    // Compared exactly: a curve that ends within a small error of 1 must not leave the node
    // slightly off.
    EXPECT_EQ(n->position(), Vec2(100, 0));
    EXPECT_EQ(n->scale(), 2);
}

} // namespace
} // namespace pv
