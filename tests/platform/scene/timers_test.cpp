/*
 * Checks when node timers fire, by letting named callbacks log the director's time and comparing
 * the log with worked times. Timers sit on nodes: time counts for them only while the node is in
 * the running scene and not paused, and removal from the tree drops them. frame() and wait() move
 * the clock, so nothing here depends on real time.
 */
#include "scene_fixture.h"

namespace pv {
namespace {

using namespace std::chrono_literals;
using TimersTest = testing::SceneTest;

/// A layer whose timers write down when they fire.
class Timeline : public Layer {
public:
    std::vector<std::string> log;
    int selfCount = 0;

    void note(const char* what) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s@%.2f", what, director().time());
        log.push_back(buf);
    }
    void a() { note("a"); }
    void b() { note("b"); }
    void c() { note("c"); }
    void again() {
        note("again");
        // Calls one and two ask again and the third does not, which makes three entries in all.
        if (++selfCount < 3) after(0.2s, &Timeline::again);
    }
    void zeroFromInside() {
        note("outer");
        after(0, &Timeline::a);
    }
};

class TimelineTest : public TimersTest {
protected:
    void SetUp() override {
        TimersTest::SetUp();
        timeline = pv::create<Timeline>();
        // The fixture's layer is already on stage, so timers set by a test count from the start.
        layer->add(timeline);
    }
    Ref<Timeline> timeline;
};

TEST_F(TimelineTest, AskingAgainForAPendingOneShotKeepsItsFirstDueTime) {
    timeline->after(0.7s, &Timeline::a);
    wait(0.5);
    // Postponed, it would fire at 0.5 + 0.7 = 1.2; the first due time of 0.7 stands.
    timeline->after(0.7s, &Timeline::a); // moves the finger again: no postponement
    wait(0.5);
    ASSERT_EQ(timeline->log.size(), 1u);
    EXPECT_EQ(timeline->log[0], "a@0.70");
    // Runs past 1.2 to show that the second request was not queued as a further call.
    wait(2);
    EXPECT_EQ(timeline->log.size(), 1u);
}

TEST_F(TimelineTest, TimersDueInOneFrameFireInOrderOfDueTime) {
    auto other = pv::create<Timeline>();
    layer->add(other);
    // Asked for in the order b, a, c but due at 0.21 (a), 0.23 (c) and 0.25 (b), on two nodes: the
    // due time decides, not the request or the node.
    timeline->after(0.25s, &Timeline::b);
    timeline->after(0.21s, &Timeline::a);
    other->after(0.23s, "c", [&] { timeline->note("c"); }); // a named lambda on another node
    frame(0.1);
    frame(0.1);
    EXPECT_TRUE(timeline->log.empty());
    frame(0.1); // all three fall due in this frame
    ASSERT_EQ(timeline->log.size(), 3u);
    EXPECT_EQ(timeline->log[0].substr(0, 1), "a");
    EXPECT_EQ(timeline->log[1].substr(0, 1), "c");
    EXPECT_EQ(timeline->log[2].substr(0, 1), "b");
}

TEST_F(TimelineTest, ATimerMayScheduleItselfFromItsOwnCall) {
    timeline->after(0.2s, &Timeline::again);
    wait(1.0);
    EXPECT_EQ(timeline->log, (std::vector<std::string>{"again@0.20", "again@0.40", "again@0.60"}));
}

TEST_F(TimelineTest, DelayZeroIsTheNextFrame) {
    timeline->after(0, &Timeline::zeroFromInside);
    frame();
    ASSERT_EQ(timeline->log.size(), 1u); // the inner one waits for the next frame
    frame();
    ASSERT_EQ(timeline->log.size(), 2u);
    EXPECT_EQ(timeline->log[1].substr(0, 1), "a");
}

TEST_F(TimelineTest, CancelByNameAndRepeatingTimers) {
    timeline->after(0.5s, &Timeline::a);
    // The count is of repeats after the first call, so 2 gives calls at 0.25, 0.50 and 0.75.
    timeline->every(0.25s, &Timeline::b, 2); // three calls in all
    wait(0.3);
    timeline->cancel(&Timeline::a);
    EXPECT_FALSE(timeline->isScheduled(&Timeline::a));
    wait(2);
    EXPECT_EQ(timeline->log, (std::vector<std::string>{"b@0.25", "b@0.50", "b@0.75"}));
}

TEST_F(TimelineTest, TimersWaitForTheRunningSceneAndHoldWhilePaused) {
    auto offstage = pv::create<Timeline>();
    offstage->after(0.2s, &Timeline::a);
    // Off stage no time is counted. After joining, 0.1 before the pause and 0.1 after it make up
    // the 0.2.
    wait(1);
    EXPECT_TRUE(offstage->log.empty());
    layer->add(offstage);
    wait(0.1);
    offstage->pause();
    wait(1);
    EXPECT_TRUE(offstage->log.empty());
    offstage->resume();
    wait(0.1);
    EXPECT_EQ(offstage->log.size(), 1u);
}

TEST_F(TimelineTest, APauseExemptNodeStillLeadsOut) {
    // The panel freezes its scene (every child of the scene layer and the layer itself) and
    // then leaves it after a delay.
    auto panel = pv::create<Timeline>();
    // The loop below pauses the panel too, and so does its parent; the exemption must outweigh
    // both.
    panel->setPauseExempt(true);
    layer->add(panel);
    timeline->after(0.1s, &Timeline::b);
    for (auto& c : layer->children()) c->pause();
    layer->pause();
    panel->after(0.3s, &Timeline::a);
    wait(1);
    EXPECT_TRUE(timeline->log.empty());
    EXPECT_EQ(panel->log, (std::vector<std::string>{"a@0.30"}));
}

TEST_F(TimelineTest, RemovingANodeCancelsItsTimers) {
    timeline->after(0.1s, &Timeline::a);
    // Adding the node back does not revive the timer.
    timeline->removeFromParent();
    layer->add(timeline);
    wait(0.5);
    EXPECT_TRUE(timeline->log.empty());
    // Moving to another parent keeps them.
    auto shelf = Node::create();
    layer->add(shelf);
    timeline->after(0.1s, &Timeline::a);
    timeline->reparent(*shelf);
    wait(0.5);
    EXPECT_EQ(timeline->log.size(), 1u);
}

} // namespace
} // namespace pv
