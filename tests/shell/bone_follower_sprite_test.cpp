// The bone follower on a small rig of three bones ("root", "upper", "lower").

#include "shell/bone_follower_sprite.h"
#include "tests/shell/shell_fixture.h"

#include <string>

namespace {

// Hangs follower sprites on a playing skeleton and compares them with the bones after some
// simulated time. SetUp copies the rig into the test's folder, loads it as body_ and shows it in a
// layer, so that waiting moves the bones and the followers together. The tests then attach a
// sprite, switch parts of the following on or off, and read the sprite against the live bone.
class BoneFollowerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* file : {"chain.json", "chain.atlas", "chain.png"})
            std::filesystem::copy_file(std::filesystem::path(PLUMVALE_TEST_SKELETONS) / file, folder_ / file);
        body_ = pv::SkeletonNode::create("chain.json", "chain.atlas");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use body_
        // without checking it.
        ASSERT_TRUE(body_->loaded());
        auto layer = pv::Layer::create();
        layer->add(body_);
        show(pv::Scene::with(layer));
    }
    // The name must be a bone of the rig, as the result is dereferenced at once.
    const pv::skeleton::Bone& bone(const char* name) { return *body_->findBone(name); }
    pv::Ref<pv::SkeletonNode> body_;
};

TEST_F(BoneFollowerTest, TheCapSitsOnItsBoneWithItsOffsets) {
    auto cap = BoneFollowerSprite::create("cap.png", body_);
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->parent(), body_.get());
    {
        // The name is the sprite's own copy: the caller's text may go.
        std::string name = "upper";
        // The offsets are added to the bone's values, scale included: a bone at scale 1 gives a
        // cap at 1.36, not 0.36.
        cap->AttachBone(name.c_str(), 0, -90, 0.36f, 0.36f, 0);
        name = "xxxxx";
    }
    EXPECT_EQ(cap->boneName(), "upper");
    cap->CanUpdateRotation(false);
    cap->setRotation(12);
    body_->setAnimation(0, "linear", true);
    wait(0.5);
    const auto& upper = bone("upper");
    // Compared with the bone as the last frame left it, so a cap one frame behind a moving bone
    // would fail.
    EXPECT_FLOAT_EQ(cap->x(), upper.worldX);
    EXPECT_FLOAT_EQ(cap->y(), upper.worldY - 90);
    EXPECT_FLOAT_EQ(cap->scaleX(), upper.worldScaleX() + 0.36f);
    EXPECT_FLOAT_EQ(cap->scaleY(), upper.worldScaleY() + 0.36f);
    EXPECT_EQ(cap->rotation(), 12) << "rotation following is off";

    // With position following off, the sprite stays where it was put; scale still follows.
    cap->CanUpdatePosition(false);
    cap->setPosition(5, 5);
    wait(0.2);
    EXPECT_EQ(cap->position(), (pv::Vec2{5, 5}));
    EXPECT_FLOAT_EQ(cap->scaleX(), bone("upper").worldScaleX() + 0.36f);
}

TEST_F(BoneFollowerTest, ExcludedAnimationsHideItAndAnUnknownBoneFollowsNothing) {
    auto badge = BoneFollowerSprite::create("badge.png", body_);
    badge->AttachBone("no such bone");
    EXPECT_EQ(badge->GetBone(), nullptr);
    badge->setPosition(7, 7);
    body_->setAnimation(0, "linear", true);
    wait(0.2);
    EXPECT_EQ(badge->position(), (pv::Vec2{7, 7}));
    EXPECT_TRUE(badge->visible()) << "with no excluded animation, visibility is left alone";

    badge->ExcludedAnimationInList("linear");
    wait(0.1);
    EXPECT_FALSE(badge->visible());
    // "linear" is still playing, so without the forced visibility the next frames would hide the
    // badge again.
    badge->SetForcedVisibility(true);
    badge->setVisible(true);
    wait(0.1);
    EXPECT_TRUE(badge->visible());
    badge->SetForcedVisibility(false);
    body_->setAnimation(0, "stepped", true);
    wait(0.1);
    EXPECT_TRUE(badge->visible());
}

TEST_F(BoneFollowerTest, NoPictureNoSprite) {
    pv::setTextureLoader([](const std::string&) -> pv::render::TextureRef { return nullptr; });
    EXPECT_EQ(BoneFollowerSprite::create("missing.png", body_), nullptr);
    EXPECT_EQ(BoneFollowerSprite::create(nullptr, body_), nullptr);
    // A failed create must not leave a half-made child on the skeleton.
    EXPECT_TRUE(body_->children().empty());
}

} // namespace
