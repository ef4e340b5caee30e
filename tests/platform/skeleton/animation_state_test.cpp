// The queue rules of a track, unknown names, time scale and the mix that hides jumps.
// In the fixture "idle" (0.5 s) moves the root's x from 100 to 150 and "wave" (0.8 s) its y
// from 50 to 130, so the pose tells which plays and how far in; "wave_on" carries on from
// there to 210.

#include "fixture.h"

#include "platform/base/events.h"
#include "platform/skeleton/animation_state.h"

#include <cmath>
#include <vector>

namespace pv::skeleton {
namespace {

class Track : public ::testing::Test {
protected:
    std::shared_ptr<const SkeletonData> data = test::loadFixture("chain");
    Skeleton sk{data};
    AnimationState state{data};

    void SetUp() override { state.setMixDuration(0); }

    /// Steps in frames of at most 1/60 s, as the game does, and poses the skeleton.
    void run(float seconds) {
        while (seconds > 1e-6f) {
            float dt = std::min(seconds, 1.0f / 60);
            state.update(dt);
            state.apply(sk);
            seconds -= dt;
        }
    }
    const char* playing() const {
        const Animation* a = state.current(0);
        return a ? a->name.c_str() : "";
    }
    float rootX() const { return sk.findBone("root")->x; }
    float rootY() const { return sk.findBone("root")->y; }
};

TEST_F(Track, LoopGivesWayAtTheEndOfACycle) {
    state.setAnimation(0, "idle", true);
    state.addAnimation(0, "wave", false);
    run(0.45f);
    EXPECT_STREQ(playing(), "idle");
    run(0.15f); // 0.6 s: the cycle ended at 0.5
    EXPECT_STREQ(playing(), "wave");
    EXPECT_NEAR(rootY(), 50 + 100 * 0.1f, 0.5f);
    EXPECT_FLOAT_EQ(rootX(), 100); // idle no longer keys it

    // Queued long after the loop began, the next waits for the cycle under way to end.
    state.setAnimation(0, "idle", true);
    run(1.2f);
    state.addAnimation(0, "wave", false);
    run(0.25f); // 1.45 s
    EXPECT_STREQ(playing(), "idle");
    run(0.1f); // 1.55 s: the third cycle ended at 1.5
    EXPECT_STREQ(playing(), "wave");
}

TEST_F(Track, LastPoseHoldsWhenTheQueueRunsOut) {
    state.setAnimation(0, "idle", false);
    state.addAnimation(0, "wave", false);
    run(0.5f + 0.8f + 2.0f);
    EXPECT_STREQ(playing(), "wave");
    EXPECT_FLOAT_EQ(rootY(), 130);
    EXPECT_EQ(state.queued(0), 0);

    // Queued after the hold, the next starts from now rather than in the past.
    state.addAnimation(0, "idle", false);
    run(0.25f);
    EXPECT_STREQ(playing(), "idle");
    EXPECT_NEAR(rootX(), 125, 0.5f);
}

TEST_F(Track, DelaysCountFromThePreviousStart) {
    struct Case {
        const char* name;
        bool firstLoops;
        float delay;
        float before, after; // seconds at which the second has not yet and has started
    };
    const Case cases[] = {
        {"empty track waits", false, 0.3f, 0.25f, 0.35f},
        {"plain entry waits for the end", false, 0, 0.75f, 0.85f},
        {"delay cuts a plain entry short", false, 0.3f, 0.25f, 0.35f},
        {"delay past the end holds the last pose", false, 1.5f, 1.45f, 1.55f},
        {"looping entry finishes its cycle", true, 0.9f, 1.55f, 1.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.clearTracks();
        sk.setToSetupPose();
        bool emptyTrack = std::string(c.name) == "empty track waits";
        if (!emptyTrack) state.setAnimation(0, "wave", c.firstLoops);
        state.addAnimation(0, "idle", false, c.delay);
        run(c.before);
        if (emptyTrack)
            EXPECT_FLOAT_EQ(rootX(), 100); // waiting: nothing poses yet
        else
            EXPECT_STREQ(playing(), "wave");
        run(c.after - c.before);
        EXPECT_STREQ(playing(), "idle");
        EXPECT_NEAR(rootX(), 100 + 100 * 0.05f, 0.6f); // 0.05 s in: no time lost or gained
    }
}

TEST_F(Track, SetDropsTheQueueAndClearHoldsThePose) {
    state.setAnimation(0, "idle", true);
    state.addAnimation(0, "wave", false);
    state.addAnimation(0, "wave", false);
    EXPECT_EQ(state.queued(0), 2);
    state.setAnimation(0, "wave", false);
    EXPECT_EQ(state.queued(0), 0);
    run(0.4f);
    EXPECT_NEAR(rootY(), 90, 0.5f);

    state.clearTrack(0);
    EXPECT_EQ(state.current(0), nullptr);
    run(0.5f);
    EXPECT_NEAR(rootY(), 90, 0.5f);
    // Posing by hand while nothing plays is left alone.
    sk.setToSetupPose();
    run(0.1f);
    EXPECT_FLOAT_EQ(rootY(), 50);
}

TEST_F(Track, TimeScaleSpeedsEveryTrack) {
    state.setTimeScale(2);
    state.setAnimation(0, "wave", false);
    state.setAnimation(1, "turn", false); // keys another bone, over track 0
    run(0.2f);
    EXPECT_NEAR(rootY(), 50 + 100 * 0.4f, 0.5f);
    EXPECT_NEAR(sk.findBone("upper")->rotation, 90 + 170 + 20 * 0.4f, 0.1f);
    state.clearTracks();
    EXPECT_EQ(state.current(1), nullptr);
}

TEST_F(Track, UnknownAnimationIsReportedAndSkipped) {
    std::vector<events::Event> seen;
    events::resetMissing();
    events::setListener([&](const events::Event& e) { seen.push_back(e); });
    state.setAnimation(0, "idle", true);
    EXPECT_FALSE(state.setAnimation(0, "Idel", false));
    EXPECT_FALSE(state.addAnimation(0, "Idel", false));
    events::setListener(nullptr);
    EXPECT_STREQ(playing(), "idle");
    EXPECT_EQ(state.queued(0), 0);
    ASSERT_EQ(seen.size(), 1u); // once per name
    EXPECT_EQ(seen[0].kind, events::Kind::Missing);
    EXPECT_EQ(seen[0].name, "chain.json:Idel");
}

TEST_F(Track, ChangingAnimationBlendsInsteadOfJumping) {
    state.setMixDuration(0.2f);
    state.setAnimation(0, "wave", false);
    run(0.4f);
    ASSERT_NEAR(rootY(), 90, 0.5f);

    // Cleared, put in the setup pose and started anew in one go, as scenes do.
    state.clearTracks();
    sk.setToSetupPose();
    state.setAnimation(0, "idle", false);
    float last = 90, worst = 0;
    for (int frame = 0; frame < 20; ++frame) {
        run(1.0f / 60);
        worst = std::max(worst, std::fabs(rootY() - last));
        last = rootY();
    }
    // 40 units over the 0.2 s mix is about 3.4 a frame; a jump would be 40 at once.
    EXPECT_LT(worst, 4.0f);
    EXPECT_FLOAT_EQ(rootY(), 50); // the mix is over: idle does not key y
}

TEST_F(Track, AnimationsThatJoinPlayOnThroughTheMix) {
    state.setMixDuration(0.2f);
    state.setAnimation(0, "wave", false);
    state.addAnimation(0, "wave_on", false);
    float last = rootY();
    run(1.0f / 60);
    float step = rootY() - last; // 100 units a second
    for (int frame = 0; frame < 90; ++frame) {
        last = rootY();
        run(1.0f / 60);
        ASSERT_NEAR(rootY() - last, step, 0.05f) << "frame " << frame << " of " << playing();
    }
    EXPECT_STREQ(playing(), "wave_on");
}

} // namespace
} // namespace pv::skeleton
