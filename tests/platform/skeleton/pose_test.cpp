// Bone world transforms, attachment placement and every timeline kind under each curve.

#include "fixture.h"

#include "platform/skeleton/animation_state.h"

#include <cmath>

namespace pv::skeleton {
namespace {

using test::loadFixture;

TEST(SkeletonPose, ThreeBoneChainComposesParentTransforms) {
    Skeleton sk(loadFixture("chain"));
    // root at (100, 50), turned 90 and stretched 2 along its x; upper 10 along root's x and
    // turned 90 more; lower 20 along upper's x and turned back 90.
    const Bone* root = sk.findBone("root");
    const Bone* upper = sk.findBone("upper");
    const Bone* lower = sk.findBone("lower");
    ASSERT_TRUE(root && upper && lower);
    EXPECT_FLOAT_EQ(root->worldX, 100);
    EXPECT_FLOAT_EQ(root->worldY, 50);
    EXPECT_NEAR(upper->worldX, 100, 1e-4);
    EXPECT_NEAR(upper->worldY, 70, 1e-4);
    EXPECT_NEAR(lower->worldX, 80, 1e-4);
    EXPECT_NEAR(lower->worldY, 70, 1e-4);
    EXPECT_NEAR(lower->worldRotation(), 90, 1e-3);
    // The root's stretch along its own x ends up along upper's y.
    EXPECT_NEAR(upper->worldScaleX(), 1, 1e-5);
    EXPECT_NEAR(upper->worldScaleY(), 2, 1e-5);
    EXPECT_NEAR(lower->worldScaleX(), 2, 1e-5);
    EXPECT_NEAR(lower->worldScaleY(), 1, 1e-5);
    EXPECT_EQ(sk.findBone("nose"), nullptr);

    sk.setFlip(true, false);
    sk.updateWorldTransform();
    EXPECT_NEAR(lower->worldX, -80, 1e-4);
    EXPECT_NEAR(lower->worldY, 70, 1e-4);
    EXPECT_NEAR(lower->worldRotation(), 90, 1e-3); // its x axis pointed up, and still does
}

TEST(SkeletonPose, RegionSitsInItsUntrimmedRectangle) {
    auto data = loadFixture("chain");
    Skeleton sk(data);
    int hand = data->findSlot("hand");
    // "fist": packed 20 x 10 at offset (5, 10) of a 40 x 40 original, shown 80 x 40, turned a
    // quarter left about its centre and moved 5 along the bone.
    int fist = data->findAttachment(hand, "fist");
    ASSERT_GE(fist, 0);
    const auto& c = data->attachments()[static_cast<size_t>(fist)].corners;
    // Unturned, bottom-left would be (-40 + 5 * 2, -20 + 10 * 1) = (-30, -10) and top-right
    // (-30 + 20 * 2, -10 + 10 * 1) = (10, 0); turning maps (x, y) to (-y, x).
    EXPECT_NEAR(c[0], 15, 1e-4);
    EXPECT_NEAR(c[1], -30, 1e-4);
    EXPECT_NEAR(c[6], 5, 1e-4);
    EXPECT_NEAR(c[7], 10, 1e-4);
    // A quarter-turned region's bottom-left corner samples the packed rectangle's top left.
    const auto& uv = data->attachments()[data->slots()[static_cast<size_t>(hand)].attachment].uvs;
    EXPECT_FLOAT_EQ(uv[0], 32.0f / 64);
    EXPECT_FLOAT_EQ(uv[1], 0);
    EXPECT_FLOAT_EQ(uv[6], 40.0f / 64); // top-right: packed bottom right, 8 wide and 16 tall
    EXPECT_FLOAT_EQ(uv[7], 16.0f / 32);

    // The box follows the bones: the arm's 16 x 8 quad hangs on upper, turned 180 and stretched 2 in y.
    Vec2 arm[4];
    ASSERT_TRUE(sk.attachmentCorners(data->findSlot("arm"), arm));
    EXPECT_NEAR(arm[0].x, 100, 1e-4); // local (0, -4) on upper
    EXPECT_NEAR(arm[0].y, 78, 1e-4);
    EXPECT_NEAR(arm[3].x, 84, 1e-4); // local (16, 4)
    EXPECT_NEAR(arm[3].y, 62, 1e-4);
}

// An independent reference for the curve: solve x(t) by Newton's method in doubles.
double bezierReference(double x, double cx1, double cy1, double cx2, double cy2) {
    auto b = [](double t, double p1, double p2) {
        return 3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t;
    };
    auto db = [](double t, double p1, double p2) {
        return 3 * (1 - t) * (1 - t) * p1 + 6 * (1 - t) * t * (p2 - p1) + 3 * t * t * (1 - p2);
    };
    double t = x;
    for (int i = 0; i < 50; ++i) t -= (b(t, cx1, cx2) - x) / db(t, cx1, cx2);
    return b(t, cy1, cy2);
}

TEST(SkeletonPose, EveryTimelineKindFollowsItsCurve) {
    auto data = loadFixture("chain");
    struct Case {
        const char* animation;
        double (*progress)(double);
    };
    const Case cases[] = {
        {"linear", [](double t) { return t; }},
        {"stepped", [](double t) { return t < 1 ? 0.0 : 1.0; }},
        {"bezier", [](double t) { return bezierReference(t, 0.6, 0, 0.9, 0.4); }},
    };
    for (const Case& c : cases) {
        for (float time : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f, 3.0f}) {
            Skeleton sk(data);
            const Animation* anim = data->findAnimation(c.animation);
            ASSERT_TRUE(anim);
            applyAnimation(*anim, sk, time, false);
            double p = c.progress(std::min(time, 1.0f));
            SCOPED_TRACE(std::string(c.animation) + " at " + std::to_string(time));
            const Bone& root = *sk.findBone("root");
            EXPECT_NEAR(root.x, 100 + 40 * p, 1e-3);
            EXPECT_NEAR(root.y, 50 - 20 * p, 1e-3);
            EXPECT_NEAR(sk.findBone("upper")->rotation, 90 + 90 * p, 1e-3);
            EXPECT_NEAR(sk.findBone("lower")->scaleX, 1 + p, 1e-4);
            EXPECT_NEAR(sk.findBone("lower")->scaleY, 1 + 2 * p, 1e-4);
            const Color4F& arm = sk.slots()[1].color;
            EXPECT_NEAR(arm.r, 1 - p, 1e-4);
            EXPECT_NEAR(arm.a, 1 - p, 1e-4);
        }
    }
    // The bezier is far from linear halfway, which the checks above would otherwise miss.
    EXPECT_LT(bezierReference(0.5, 0.6, 0, 0.9, 0.4), 0.2);
}

TEST(SkeletonPose, RotationTakesTheShorterWayRound) {
    auto data = loadFixture("chain");
    Skeleton sk(data);
    applyAnimation(*data->findAnimation("turn"), sk, 0.5f, false);
    // 170 to -170 passes 180, not 0.
    EXPECT_NEAR(std::fabs(std::remainder(sk.findBone("upper")->rotation - 90, 360.0f)), 180, 1e-3);
}

TEST(SkeletonPose, AttachmentAndDrawOrderKeysHoldUntilTheNext) {
    auto data = loadFixture("chain");
    int handAttachment = data->findAttachment(2, "hand");
    int fist = data->findAttachment(2, "fist");
    struct Case {
        float time;
        int hand; // attachment index, -1 for none
        std::vector<int> order;
    };
    const Case cases[] = {
        {0.0f, handAttachment, {0, 1, 2}},
        {0.49f, handAttachment, {0, 1, 2}},
        {0.5f, fist, {1, 2, 0}},
        {0.99f, fist, {1, 2, 0}},
        {1.0f, -1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        Skeleton sk(data);
        applyAnimation(*data->findAnimation("attach"), sk, c.time, false);
        applyAnimation(*data->findAnimation("order"), sk, c.time, false);
        EXPECT_EQ(sk.slots()[2].attachment, c.hand) << c.time;
        EXPECT_EQ(sk.drawOrder(), c.order) << c.time;
    }
}

} // namespace
} // namespace pv::skeleton
