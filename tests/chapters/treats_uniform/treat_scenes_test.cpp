// The treat and uniform scenes on a game without a screen: the rules of their touches and the
// faults they must not have. Pictures have sizes but no pixels, so a photo cannot be drawn.

#include "tests/shell/shell_fixture.h"

#include "app/globals.h"
#include "chapters/treats_uniform/phase7_selectionView.h"
#include "chapters/treats_uniform/phase8_dressup.h"
#include "platform/particles/particle_system.h"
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

// Every garment flies to where the cashier wears it and sparkles there, whatever the picture
// sizes: here every picture is 100 x 100, so the body's garments lie where no fixed point of the
// screen would guess.
TEST_F(TreatScenesTest, AGarmentFliesToWhereItIsWornAndSparklesThere) {
    Phase_runningView = 8;
    show(phase8_dressup::scene());
    auto* scene = dynamic_cast<phase8_dressup*>(pv::director().runningScene()->children().front().get());
    ASSERT_TRUE(scene);
    wait(3); // the wardrobe is in place
    const std::array<std::pair<float, const char*>, 5> categories{{{563, "phase8_cap03.png"},
                                                                   {471, "phase8_apron03.png"},
                                                                   {379, "phase8_tops03.png"},
                                                                   {287, "phase8_bottom03.png"},
                                                                   {195, "phase8_shoes03.png"}}};
    for (const auto& [buttonY, garment] : categories) {
        tap({959, buttonY});
        wait(0.6);
        tap({826, 330}); // option 3
        wait(0.7);
        // The worn garment and the flyer that brought it share the picture; the flyer is
        // the scene's own child, shrunk away where it landed.
        std::optional<pv::Vec2> worn, landed, sparkle;
        std::function<void(const pv::Node&)> look = [&](const pv::Node& node) {
            for (const auto& child : node.children()) {
                auto* sprite = dynamic_cast<const pv::Sprite*>(child.get());
                if (sprite && sprite->pictureName() == garment) {
                    if (&node == scene && sprite->scaleX() == 0)
                        landed = sprite->position();
                    else if (!sprite->worldBox().empty())
                        worn = sprite->worldBox().center();
                }
                if (&node == scene && dynamic_cast<const pv::particles::ParticleSystem*>(child.get()) &&
                    child->z() == 22)
                    sparkle = child->position();
                look(*child);
            }
        };
        look(*scene);
        ASSERT_TRUE(worn && landed && sparkle) << garment;
        EXPECT_NEAR(landed->x, worn->x, 1) << garment << " flies to where it is worn";
        EXPECT_NEAR(landed->y, worn->y, 1) << garment << " flies to where it is worn";
        EXPECT_NEAR(sparkle->x, worn->x, 1) << garment << " sparkles where it is worn";
        EXPECT_NEAR(sparkle->y, worn->y, 1) << garment << " sparkles where it is worn";
    }
}

} // namespace
