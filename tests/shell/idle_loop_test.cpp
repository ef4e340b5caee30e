// Idle loops on a real skeleton: a round that takes longer than the period keeps the character
// busy without end, and an hour of it leaves the queue as short as at the start.
#include "shell/idle_loop.h"
#include "tests/shell/shell_fixture.h"

#include "platform/scene/layer.h"

using namespace std::chrono_literals;

namespace {

class IdleLoopTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* file : {"Ball.json", "Ball.atlas", "Ball.png"})
            std::filesystem::copy_file(std::filesystem::path(PLUMVALE_TEST_SKELETONS) / file, folder_ / file);
        body_ = pv::SkeletonNode::create("Ball.json", "Ball.atlas");
        ASSERT_TRUE(body_->loaded());
        layer_ = pv::Layer::create();
        layer_->add(body_);
        show(pv::Scene::with(layer_));
    }
    int queued() { return body_->animationState()->queued(0); }

    pv::Ref<pv::Layer> layer_;
    pv::Ref<pv::SkeletonNode> body_;
};

TEST_F(IdleLoopTest, ARoundLongerThanItsPeriodNeitherPilesUpNorRunsDry) {
    // Ten 0.8 s steps every 3 s: each round takes 8 s.
    IdleLoop loop(*layer_, "ball", std::vector<std::string>(10, "Idle"), 3s);
    loop.add(body_);
    loop.start();
    int most = 0;
    for (int second = 0; second < 3600; ++second) {
        for (int i = 0; i < 10; ++i) pv::director().step(0.1);
        most = std::max(most, queued());
        ASSERT_NE(body_->animationState()->current(0), nullptr) << second;
        ASSERT_GT(queued(), 0) << "the queue ran dry at " << second << " s";
    }
    EXPECT_GT(loop.rounds(), 1000);
    EXPECT_LE(most, 20);
}

TEST_F(IdleLoopTest, ARoundThatFitsItsPeriodIsQueuedEveryTime) {
    IdleLoop loop(*layer_, "ball", {"Idle", "Idle"}, 3s);
    loop.add(body_);
    loop.start();
    wait(0.1);
    EXPECT_EQ(queued(), 1);
    wait(3);
    EXPECT_EQ(queued(), 1); // the second round queued behind the last of the first
    EXPECT_EQ(loop.rounds(), 2);
}

} // namespace
