// The treat and uniform scenes on a game without a screen: the rules of their touches and the
// faults they must not have. Pictures have sizes but no pixels, so a photo cannot be drawn.

#include "tests/shell/shell_fixture.h"

#include "app/globals.h"
#include "chapters/treats_uniform/phase7_selectionView.h"
#include "chapters/treats_uniform/phase8_dressup.h"
#include "platform/skeleton/skeleton_node.h"

#include <filesystem>

namespace {

using TreatScenesTest = ShellTest;

TEST_F(TreatScenesTest, TheTreatChoiceTakesOneTapAfterTheQuestion) {
    show(phase7_selectionView::scene());
    runningView = FlowFreshFood;
    const pv::Vec2 rightStand{753, 328};
    tap(rightStand);
    EXPECT_EQ(runningView, FlowFreshFood) << "too early: the question is still asked";
    wait(5.6);
    tap(rightStand);
    EXPECT_EQ(runningView, FlowCake) << "the right-hand stand is the cake stand";
    runningView = FlowFreshFood;
    tap(rightStand);
    tap({245, 357});
    EXPECT_EQ(runningView, FlowFreshFood) << "one choice only";
}

TEST_F(TreatScenesTest, AfterDoneTheHiddenWardrobeAnswersNoTap) {
    Phase_runningView = 8;
    show(phase8_dressup::scene());
    auto* scene = dynamic_cast<phase8_dressup*>(pv::director().runningScene()->children().front().get());
    ASSERT_TRUE(scene);
    wait(3);
    tap({875, 715}); // Done
    wait(0.6);
    EXPECT_FALSE(scene->wardrobeOpen());
    tap({959, 471}); // where the aprons' button was
    wait(0.6);
    tap({823, 553}); // where the first apron was
    wait(0.6);
    tap({832, 135}); // where the down arrow was
    wait(0.6);
    EXPECT_EQ(scene->chosen(phase8_dressup::Apron), 0);
    EXPECT_EQ(scene->chosen(phase8_dressup::Cap), 0);
}

TEST_F(TreatScenesTest, APhotoThatCannotBeSavedGoesNowhereAndTheSceneGoesOn) {
    Phase_runningView = 8;
    show(phase8_dressup::scene());
    auto* scene = dynamic_cast<phase8_dressup*>(pv::director().runningScene()->children().front().get());
    ASSERT_TRUE(scene);
    wait(3);
    tap({875, 715}); // Done: the camera comes
    wait(0.6);
    hostCalls();
    tap({885, 715}); // the camera
    wait(0.6);
    auto calls = hostCalls();
    EXPECT_FALSE(has(calls, "SaveImageToGallery")) << "nothing to hand to the gallery";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "data" / "Image_Save.png"));
    wait(3);
    tap({885, 715}); // the camera answers again once the preview time is over
    wait(0.2);
    EXPECT_FALSE(has(hostCalls(), "SaveImageAndroidJNI"));
}

// Whether the scene draws the cashier's skeleton (her head and arms) after her body picture,
// which wears the clothes: her arms over her shirt.
bool armsOverShirt(const pv::Node& scene) {
    int body = -1, skeleton = -1, i = 0;
    for (const auto& child : scene.children()) {
        if (auto* sprite = dynamic_cast<const pv::Sprite*>(child.get());
            sprite && sprite->pictureName() == "phase8_character_body.png")
            body = i;
        if (dynamic_cast<const pv::SkeletonNode*>(child.get())) skeleton = i;
        ++i;
    }
    return body >= 0 && skeleton > body;
}

// Her arms are drawn over her shirt as built, and after every photo, the panel's or the camera's.
TEST_F(TreatScenesTest, PhotosLeaveTheCashiersArmsOverHerShirt) {
    Phase_runningView = 8;
    show(phase8_dressup::scene());
    auto* scene = dynamic_cast<phase8_dressup*>(pv::director().runningScene()->children().front().get());
    ASSERT_TRUE(scene);
    ASSERT_TRUE(armsOverShirt(*scene)) << "as built";

    scene->poseForPhoto(); // as the panel's share does around its picture
    EXPECT_TRUE(armsOverShirt(*scene)) << "in the panel's photo";
    scene->endPhotoPose();
    EXPECT_TRUE(armsOverShirt(*scene)) << "after the panel's photo";

    wait(3);
    tap({875, 715}); // Done: the camera comes
    wait(0.6);
    for (int photo = 1; photo <= 2; ++photo) {
        tap({885, 715}); // the camera
        EXPECT_TRUE(armsOverShirt(*scene)) << "after camera photo " << photo;
        wait(3.2);
    }
}

} // namespace
