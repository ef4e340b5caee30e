// The base scene, shown through a small scene written as a chapter would write one: a crate
// to drag into a basket, praise for the right drop, an idle shopkeeper and a hint.

#include "shell/base_scene.h"
#include "shell/hint_animation.h"
#include "shell/idle_loop.h"
#include "shell/particle_setup.h"
#include "shell/setting_panel.h"
#include "tests/shell/shell_fixture.h"

#include "platform/actions/actions.h"

#include <array>

using namespace std::chrono_literals;

namespace {

// Puts a small stall scene on BaseScene and plays it with touches and simulated time. ExampleStall
// builds its pictures, idle shopkeeper, hint, burst and panel in build(), then turns touches on
// the crate into a drag, a praise and a slide home. The fixture shows the scene, fetches the stall
// back from the director and sends whole drags to it. Timed checks sit just before and just after
// the moment build() set, so a changed delay there has to be changed in the tests too. This weak
// global is filled while the scene is built and is empty again once the scene has gone.
pv::Weak<HintAnimation> Hint_example;

// The crate goes into the basket; the shopkeeper idles meanwhile.
class ExampleStall : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<ExampleStall>(); }

    static constexpr pv::Vec2 kCrateHome{300, 300};
    static constexpr pv::Vec2 kBasket{700, 300};
    static constexpr std::array kPraise{"GOOD JOB .mp3", "THAT'S RIGHT .mp3"};

    pv::Ref<pv::Sprite> crate;
    pv::Ref<pv::Sprite> basket;
    pv::Ref<pv::SkeletonNode> shopkeeper;
    // The first round comes after the delay given to start(), and later rounds follow 8.5 s apart.
    IdleLoop shopkeeperIdle{*this, "shopkeeper", {"Idle", "Idle_EB", "Idle"}, 8.5s};
    bool holding = false;

protected:
    bool build() override {
        runningViewForShare = 11;
        addBackdrop("Example_bg-ipad.png", "Example_bg-iphone.png", 0);
        static constexpr PictureRow kStall[] = {
            {"Example_basket.png", kBasket, 2},
            {"Example_crate.png", kCrateHome, 3, Fit::Mean},
        };
        // The sprites come back in the order of the rows, so the indexes below must change with
        // kStall.
        auto stall = addPictures(*this, kStall);
        basket = stall[0];
        crate = stall[1];
        shopkeeper = add(pv::SkeletonNode::create("Shopkeeper_stand.json", "Shopkeeper_stand.atlas"), 1);
        shopkeeperIdle.add(shopkeeper);
        addHintOverlay(*this, 200, &Hint_example);
        addParticleBurst(200);
        addSettingPanel();

        // Touch stays off for 2 s, and the hint is set for the same moment, when the child can
        // first act on it.
        SetTouchOffWithDuration(2.0f);
        after(1.5s, &ExampleStall::SetKeypadON);
        after(2.0s, &ExampleStall::showHint);
        shopkeeperIdle.start(1.0s);
        return true;
    }

    void showHint() {
        Hint_example->OneWayHintAnimation(0.5f, kCrateHome.x, kCrateHome.y, kBasket.x, kBasket.y, 1000, 1);
    }

    void touchBegan(pv::Vec2 p) override {
        // Decided once, when the finger lands: a touch that begins beside the crate never moves
        // it, even if it later crosses it.
        holding = crate->boundingBox().contains(p);
        if (holding) panel()->HidePanel();
    }
    void touchMoved(pv::Vec2 p) override {
        if (holding) crate->setPosition(p);
    }
    void touchEnded(pv::Vec2 p) override {
        // The panel was hidden just for a touch that took the crate, so any other touch leaves
        // before ShowPanel.
        if (!holding) return;
        holding = false;
        panel()->ShowPanel();
        // The finger's point decides the drop, not the crate's box.
        if (basket->boundingBox().contains(p)) {
            praise(kPraise, 5s);
            Hint_example->HideHint();
        }
        // Runs after a right or a wrong drop, so the crate is home after 0.2 s and the tests can
        // drag it from kCrateHome again.
        crate->run(pv::moveTo(0.2s, kCrateHome));
    }
};

class BaseSceneTest : public ShellTest {
protected:
    // Needs an ExampleStall scene on show: the cast is unchecked and takes the scene's first child
    // to be the stall.
    ExampleStall& stall() {
        return *std::static_pointer_cast<ExampleStall>(pv::director().runningScene()->children()[0]);
    }
    // A frame runs after each phase. The finger lifts at the point it moved to, so that point
    // decides the drop.
    void drag(pv::Vec2 from, pv::Vec2 to) {
        auto& d = pv::director();
        d.touch(pv::TouchPhase::Began, 0, from);
        frames(1);
        d.touch(pv::TouchPhase::Moved, 0, to);
        frames(1);
        d.touch(pv::TouchPhase::Ended, 0, to);
        frames(1);
    }
};

TEST_F(BaseSceneTest, BuildsWithItsServicesAndKeepsTouchOffForAWhile) {
    show(ExampleStall::scene());
    EXPECT_EQ(pv::director().runningScene()->title(), "ExampleStall");
    ASSERT_NE(stall().panel(), nullptr);
    EXPECT_EQ(stall().panel()->z(), 1000);
    EXPECT_TRUE(Hint_example);

    EXPECT_FALSE(stall().touchEnabled());
    wait(1.9);
    EXPECT_FALSE(stall().touchEnabled());
    wait(0.2);
    EXPECT_TRUE(stall().touchEnabled());

    // The scene's global never outlives the scene.
    pv::director().reset();
    EXPECT_FALSE(Hint_example);
}

TEST_F(BaseSceneTest, PraiseWaitsForTheVoiceLock) {
    show(ExampleStall::scene());
    wait(2.1);
    // Reading the effects also empties the list, so this drops whatever sounded before the drag.
    effects();
    drag(ExampleStall::kCrateHome, ExampleStall::kBasket);
    auto first = effects();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0] == "GOOD JOB .mp3" || first[0] == "THAT'S RIGHT .mp3") << first[0];

    wait(0.5);
    drag(ExampleStall::kCrateHome, ExampleStall::kBasket);
    EXPECT_TRUE(effects().empty()) << "a praise within 5 s of the last is silent";

    wait(5.0);
    drag(ExampleStall::kCrateHome, ExampleStall::kBasket);
    EXPECT_EQ(effects().size(), 1u);

    // A drop beside the basket praises nothing.
    wait(5.0);
    // The 5 s lock has run out by now, so the silence comes from the place of the drop and not
    // from the lock.
    drag(ExampleStall::kCrateHome, {100, 600});
    EXPECT_TRUE(effects().empty());
}

TEST_F(BaseSceneTest, OneIdleLoopPerCharacter) {
    show(ExampleStall::scene());
    auto& idle = stall().shopkeeperIdle;
    EXPECT_EQ(idle.rounds(), 0);
    wait(1.05);
    EXPECT_EQ(idle.rounds(), 1);
    wait(8.5);
    EXPECT_EQ(idle.rounds(), 2);

    // A reaction stops the loop; starting it again twice still gives one loop.
    idle.stop();
    EXPECT_FALSE(idle.running());
    // Longer than the 8.5 s period, so a loop that was still alive would have added a round.
    wait(10);
    EXPECT_EQ(idle.rounds(), 2);
    idle.start(1.5s);
    idle.start(1.5s);
    wait(1.55);
    // Two loops side by side would have made this 4.
    EXPECT_EQ(idle.rounds(), 3);
    wait(8.5);
    EXPECT_EQ(idle.rounds(), 4);
}

TEST_F(BaseSceneTest, TouchOffAgainReplacesThePendingSwitchOn) {
    show(ExampleStall::scene());
    wait(1.0);
    // Called at 1 s, this moves the switch-on from 2 s to 4 s. The checks fall at 2.5 s and 4.1 s.
    stall().SetTouchOffWithDuration(3.0f);
    wait(1.5); // past the first switch-on
    EXPECT_FALSE(stall().touchEnabled());
    wait(1.6);
    EXPECT_TRUE(stall().touchEnabled());
}

TEST_F(BaseSceneTest, TheBackKeyIsThePanelsOnceTheSceneSwitchesItsOwnOff) {
    show(ExampleStall::scene());
    EXPECT_FALSE(stall().backKeyEnabled());
    // Still before the 1.5 s at which build() has SetKeypadON run, so the panel has its back key
    // without that call.
    wait(1.1);
    EXPECT_TRUE(stall().panel()->backKeyEnabled());
}

// A loop belongs to the scene that started it: it ends when that scene has gone, even when the
// scene never stopped it, and the next scene's own loops play on.
TEST_F(BaseSceneTest, LoopsEndWithTheSceneThatStartedThem) {
    auto loops = [] {
        std::vector<sound::Id> ids;
        for (const auto& loop : pv::audio::engine().loopingEffects()) ids.push_back(loop.id);
        return ids;
    };
    show(ExampleStall::scene());
    sound::Id forgotten = stall().loopEffect("trolly drag.mp3");
    sound::Id stopped = stall().loopEffect("trolly drag.mp3");
    sound::stop(stopped);
    EXPECT_EQ(loops(), std::vector<sound::Id>{forgotten});

    auto next = ExampleStall::scene();
    pv::replaceScene(next, pv::roundFade(1.0s));
    frames(2);
    auto& nextStall = *std::static_pointer_cast<ExampleStall>(next->children()[0]);
    sound::Id kept = nextStall.loopEffect("trolly drag.mp3");
    // Outlasts the 1 s fade, so the old scene is gone and its forgotten loop with it.
    wait(1.5);
    EXPECT_EQ(loops(), std::vector<sound::Id>{kept});

    // A layer taken off the screen, such as a popup, ends its loops too.
    next->children()[0]->removeFromParent();
    EXPECT_TRUE(loops().empty());
}

TEST_F(BaseSceneTest, WidePhonesShiftTheLayerAndUseThePhoneBackdrop) {
    // Both globals have to be set before show(), because the scene is laid out while it is being
    // built.
    isIphone5 = true;
    I5_Width = 44;
    show(ExampleStall::scene());
    EXPECT_EQ(stall().x(), 44);
    // The backdrop is added first and has the lowest z of the stall's pictures, so it is the first
    // child.
    auto* backdrop = dynamic_cast<pv::Sprite*>(stall().children()[0].get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->pictureName(), "Example_bg-iphone.png");
    EXPECT_EQ(backdrop->scaleX(), 1.0f);
}

} // namespace
