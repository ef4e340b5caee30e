// The setting panel: its buttons by chapter, the column, the switches, the pulse, leaving the
// scene (once), the wide-screen rule, and the photo when it cannot be drawn.

#include "shell/setting_panel.h"

#include "shell/base_scene.h"
#include "tests/shell/shell_fixture.h"

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Each test opens a small scene that holds a real panel, then acts on it as a player would: taps
// at screen points, the back key, and time stepped by hand. open() sets the chapter and shows the
// scene, whose build() reads sceneOptions, so the options must be set before it. Results are read
// from the panel's buttons, from globals such as Phase_runningView and music, from the director's
// running scene, and from the recorded events. Those event lists are emptied by reading them, so a
// test drains them before the step it wants to judge.
struct PanelSceneOptions {
    bool shiftLayer = false;    // the whole layer moves right by I5_Width, as most scenes do
    bool bottomCorners = false; // previous and next moved to the bottom corners
    bool gearTopRight = false;  // the column with the gear moved to the top-right corner
};
PanelSceneOptions sceneOptions;
std::vector<std::string> poses;

// A scene with a panel and a clock, to see it freeze.
class PanelScene : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<PanelScene>(); }
    int ticks = 0;

    void poseForPhoto() override { poses.push_back("pose"); }
    void endPhotoPose() override { poses.push_back("end"); }

protected:
    bool build() override {
        // I5_Width is 0 unless a test widens the screen, so the shift shows in the wide-screen
        // test alone.
        if (sceneOptions.shiftLayer) setX(static_cast<float>(I5_Width));
        auto panel = addSettingPanel();
        if (sceneOptions.bottomCorners) {
            // These are positions inside the layer: the minus cancels the layer's shift for
            // previous, while next moves out twice, once here and once with the layer.
            panel->previousItem()->setPosition(55 * RatioX() - static_cast<float>(I5_Width), 60 * RatioY());
            panel->nextItem()->setPosition(969 * RatioX() + static_cast<float>(I5_Width), 60 * RatioY());
        }
        // With I5_Width at 44 the column moves by 914 + 88 = 1002, which takes a gear at 55 to
        // 1057, past the 1024 edge, so the panel has to hold it back.
        if (sceneOptions.gearTopRight)
            panel->columnMenu()->setPosition(panel->columnMenu()->position() +
                                             pv::Vec2{914 + 2.0f * static_cast<float>(I5_Width), 0});
        every(0.1s, &PanelScene::tick);
        return true;
    }
    void tick() { ++ticks; }
};

class SettingPanelTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Both are globals that outlive a test, so what one test left would otherwise reach the
        // next.
        sceneOptions = {};
        poses.clear();
    }
    // The chapter is set before the scene is made because the panel chooses its buttons by it.
    void open(int chapter) {
        Phase_runningView = chapter;
        scene_ = PanelScene::scene();
        show(scene_);
    }
    // The cast is unchecked: it holds because open() shows a PanelScene, whose layer is the
    // scene's first child.
    PanelScene& layer() { return *std::static_pointer_cast<PanelScene>(scene_->children()[0]); }
    SettingPanel& panel() { return *layer().panel(); }
    /// A button's centre on the screen.
    pv::Vec2 centre(SettingPanel::Tag tag) { return panel().item(tag)->worldBox().center(); }
    static std::string picture(pv::MenuItem& item) {
        return static_cast<pv::Sprite&>(*item.children()[0]).pictureName();
    }

    // Keeps the opened scene alive after the director has moved on, so tests can still compare it
    // and read its layer.
    pv::Ref<pv::Scene> scene_;
    // Where the column's buttons rest once out, under the gear at (55, 715).
    static constexpr pv::Vec2 kMenuSlot{55, 607}, kSoundSlot{55, 506}, kMicSlot{55, 405}, kShareSlot{55, 304};
};

TEST_F(SettingPanelTest, ChapterOneHasNoPreviousAndChapterEightNoNext) {
    struct Case {
        int chapter;
        bool previous, next;
    };
    for (Case c : {Case{1, false, true}, Case{2, true, true}, Case{7, true, true}, Case{8, true, false}}) {
        // show() runs a scene as the first one, so the previous round's scene is dropped
        // beforehand.
        pv::director().reset();
        open(c.chapter);
        // A button the chapter lacks is still an item that can be asked for; its box merely has no
        // width.
        EXPECT_EQ(panel().previousItem()->worldBox().size.width > 0, c.previous) << "chapter " << c.chapter;
        EXPECT_EQ(panel().nextItem()->worldBox().size.width > 0, c.next) << "chapter " << c.chapter;
    }
    // The chapter 8 scene of the last round is still open here, and it has a previous button.
    EXPECT_EQ(centre(SettingPanel::kPrevious), (pv::Vec2{150, 715}));
    EXPECT_EQ(centre(SettingPanel::kGear), (pv::Vec2{55, 715}));
}

TEST_F(SettingPanelTest, TheColumnSlidesOutAndItsButtonsAnswerOnlyOnceOut) {
    open(3);
    tap(kSoundSlot);
    EXPECT_EQ(music, 1) << "closed, the column's buttons cannot be tapped";

    tap(centre(SettingPanel::kGear));
    EXPECT_TRUE(panel().columnOpen());
    EXPECT_TRUE(has(effects(), "Other button.mp3"));
    // Half a second in, the column already counts as open but its buttons are still disabled;
    // after 1.1 s in all they rest in their slots and answer.
    wait(0.5);
    EXPECT_FALSE(panel().item(SettingPanel::kSound)->enabled());
    wait(0.6);
    EXPECT_EQ(centre(SettingPanel::kMenu), kMenuSlot);
    EXPECT_EQ(centre(SettingPanel::kShare), kShareSlot);

    tap(kSoundSlot);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(picture(*panel().item(SettingPanel::kSound)), "Setting_Sondoff.png");
    tap(kMicSlot);
    EXPECT_EQ(music2, 0);
    // The mic switch also turns the audio engine's effects down to nothing.
    EXPECT_EQ(pv::audio::engine().effectsVolume(), 0.0f);

    // A new scene's panel shows the switches as they were left.
    open(4);
    EXPECT_EQ(picture(*panel().item(SettingPanel::kSound)), "Setting_Sondoff.png");
    EXPECT_EQ(picture(*panel().item(SettingPanel::kMic)), "Setting_mic_Off.png");
}

TEST_F(SettingPanelTest, TwoGearTapsWithinASecondLeaveTheColumnClosedAndDisabled) {
    open(3);
    tap(centre(SettingPanel::kGear));
    wait(0.4);
    tap(centre(SettingPanel::kGear));
    // Long enough for an enabling left over from the first tap to show, had the second not
    // cancelled it.
    wait(2.0);
    EXPECT_FALSE(panel().columnOpen());
    for (auto tag : {SettingPanel::kMenu, SettingPanel::kSound, SettingPanel::kMic, SettingPanel::kShare})
        EXPECT_FALSE(panel().item(tag)->enabled()) << tag;
    tap(kMenuSlot);
    // Longer than the 0.3 s the menu button takes to open the map, so a tap that got through would
    // be seen.
    wait(0.5);
    EXPECT_EQ(pv::director().runningScene(), scene_.get());
}

TEST_F(SettingPanelTest, ThePulseOfTheNextButtonStartsAfterItsDelayAndRestarts) {
    open(3);
    auto& next = *panel().nextItem();
    panel().NextButtonScaleEffect(2);
    wait(1.9);
    EXPECT_FLOAT_EQ(next.scale(), 1.0f);
    wait(0.3);
    EXPECT_GT(next.scale(), 1.0f);
    panel().NextButtonScaleEffect(2);
    // The second call leaves the scale where the pulse had brought it, so the wait is compared
    // with this value and not with 1.
    float held = next.scale();
    wait(1.9);
    EXPECT_FLOAT_EQ(next.scale(), held) << "a second call starts the delay afresh";
    wait(0.3);
    // The pulse may be growing or shrinking by now, so the test asks for a change and not a
    // direction.
    EXPECT_NE(next.scale(), held);
}

TEST_F(SettingPanelTest, NextAsksForAnAdAndOpensTheNextChapterPreviousAsksForNone) {
    open(7);
    hostCalls();
    tap(centre(SettingPanel::kNext));
    // The chapter number changes with the tap itself; the scene follows 0.75 s later, hence the
    // wait below.
    EXPECT_EQ(Phase_runningView, 8);
    EXPECT_TRUE(has(hostCalls(), "showInterstitialAd"));
    wait(1.0);
    ASSERT_NE(pv::director().runningScene(), scene_.get());
    EXPECT_EQ(pv::director().runningScene()->title(), "phase8_dressup");

    open(3);
    hostCalls();
    tap(centre(SettingPanel::kPrevious));
    EXPECT_EQ(Phase_runningView, 2);
    EXPECT_FALSE(has(hostCalls(), "showInterstitialAd")) << "previous asks for no ad";
}

TEST_F(SettingPanelTest, APanelLeavesItsSceneOnce) {
    // The share re-enables every button after 2 s while a next is under way.
    open(3);
    tap(centre(SettingPanel::kGear));
    wait(1.1);
    hostCalls();
    tap(kShareSlot);
    wait(1.5);
    // Next is tapped about 1.5 s after the share and would open the chapter at about 2.25 s. The
    // taps below come at about 2.1 s, when the buttons are enabled again but the old scene still
    // runs.
    tap(centre(SettingPanel::kNext));
    wait(0.55); // the share's 2 s are over; the chapter opens at 0.75 s
    tap(centre(SettingPanel::kNext));
    pv::director().backKey();
    tap(kMenuSlot);
    // A second next would have made this 5 and asked for another ad.
    EXPECT_EQ(Phase_runningView, 4);
    auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInterstitialAd"), 1);
}

TEST_F(SettingPanelTest, TheMenuFreezesTheSceneButNotThePanelsWayOut) {
    open(5);
    tap(centre(SettingPanel::kGear));
    wait(1.1);
    tap(kMenuSlot);
    int ticks = layer().ticks;
    // The clock ticks every 0.1 s, so a scene that still ran would have counted at least once.
    wait(0.2);
    EXPECT_EQ(layer().ticks, ticks) << "the scene is frozen";
    EXPECT_EQ(pv::director().runningScene(), scene_.get());
    wait(0.2);
    EXPECT_NE(pv::director().runningScene(), scene_.get()) << "the map opens 0.3 s after the tap";
}

TEST_F(SettingPanelTest, TheBackKeyAnswersFromOneSecondOnAndGoesToTheMapAtOnce) {
    open(5);
    wait(0.9);
    pv::director().backKey();
    frames(1);
    EXPECT_EQ(pv::director().runningScene(), scene_.get());
    wait(0.2);
    pv::director().backKey();
    // One frame is enough, unlike the menu button, which waits 0.3 s.
    frames(1);
    EXPECT_NE(pv::director().runningScene(), scene_.get());
    EXPECT_FALSE(layer().paused()) << "the back key does not freeze the scene";
}

TEST_F(SettingPanelTest, TheBackKeyRestsForTwoAndAHalfSecondsAroundTheScenesOwnShare) {
    open(8);
    // Gets past the first second, in which the back key is idle anyway, so that what follows
    // measures SetLeypadOFF() alone.
    wait(1.1);
    panel().SetLeypadOFF();
    wait(2.4);
    pv::director().backKey();
    frames(1);
    EXPECT_EQ(pv::director().runningScene(), scene_.get());
    wait(0.2);
    pv::director().backKey();
    frames(1);
    EXPECT_NE(pv::director().runningScene(), scene_.get());
}

TEST_F(SettingPanelTest, WideScreensKeepTheShiftsButNoControlLeavesTheScreen) {
    isIphone5 = true;
    I5_Width = 44;
    struct Case {
        PanelSceneOptions options;
        pv::Vec2 next; // the next button's centre on the screen
        float gearX;
    };
    // The next button's given place, 969 + 44, is mostly on the screen; 44 more, from a layer
    // that moves right, would put it mostly off.
    constexpr float kNextAtTheEdge = 1024 - 96 * 1.15f / 2;
    // Half a 96-wide button inside the edge gives 976; the next button is 1.15 times as large, so
    // its limit is 1024 - 55.2 = 968.8.
    constexpr float kGearAtTheEdge = 1024 - 96 / 2;
    // Unshifted, the gear sits at 55 - 44 = 11 and next at 1013, which is kept. A shifted layer
    // brings the gear back to 55 and would put next at 1057, so it is held at 968.8.
    for (Case c : {Case{{false, false, false}, {1013, 715}, 11}, Case{{true, false, false}, {kNextAtTheEdge, 715}, 55},
                   Case{{true, true, false}, {kNextAtTheEdge, 60}, 55},
                   Case{{true, true, true}, {kNextAtTheEdge, 60}, kGearAtTheEdge}}) {
        pv::director().reset();
        sceneOptions = c.options;
        open(3);
        EXPECT_FLOAT_EQ(centre(SettingPanel::kGear).x, c.gearX);
        pv::Vec2 next = centre(SettingPanel::kNext);
        EXPECT_NEAR(next.x, c.next.x, 0.01f);
        EXPECT_NEAR(next.y, c.next.y, 0.01f);
        tap(next);
        EXPECT_EQ(Phase_runningView, 4) << "and it still answers";
        Phase_runningView = 3;
    }
    // The column opens below the gear wherever the gear was kept.
    tap(centre(SettingPanel::kGear));
    wait(1.1);
    EXPECT_FLOAT_EQ(centre(SettingPanel::kShare).x, kGearAtTheEdge);
    // The column's buttons are also 1.15 times as large, so one centred at 976 may reach 7.2 past
    // the edge.
    EXPECT_LE(panel().item(SettingPanel::kShare)->worldBox().maxX(), 1024.0f + 96 * 0.15f / 2);
}

TEST_F(SettingPanelTest, APhotoThatCannotBeDrawnIsNeitherAnnouncedNorShared) {
    open(3);
    tap(centre(SettingPanel::kGear));
    wait(1.1);
    hostCalls();
    // The fixture has no GPU, so the photo fails here.
    tap(kShareSlot);
    EXPECT_FALSE(has(hostCalls(), "SaveImageAndroidJNI"));
    // The scene's pose is ended even though the photo failed, so it is not left posed.
    EXPECT_EQ(poses, (std::vector<std::string>{"pose", "end"}));
    EXPECT_TRUE(panel().visible());
    // The buttons rest for the share's 2 s after a failed photo too.
    EXPECT_FALSE(panel().item(SettingPanel::kGear)->enabled());
    wait(2.0);
    EXPECT_TRUE(panel().item(SettingPanel::kGear)->enabled());
    EXPECT_TRUE(panel().item(SettingPanel::kShare)->enabled());
}

TEST_F(SettingPanelTest, ThePhotoPutsBackTheBannerFitOfTheScenesItKnows) {
    struct Case {
        int shareCode;
        bool widePhone;
        float layerScaleY; // after the share, with a banner that leaves 90 %
    };
    for (Case c : {Case{11, false, 0.9f}, Case{22, true, 0.9f}, Case{102, false, 0.95f}, Case{102, true, 0.95f}}) {
        pv::director().reset();
        isIphone5 = c.widePhone;
        I5_Width = c.widePhone ? 44 : 0;
        open(3);
        // Differs from the banner's 0.9, which shows whether the share set the scale again or left
        // it alone.
        layer().setScaleY(0.95f);
        ScalePixels = 90;
        runningViewForShare = c.shareCode;
        tap(centre(SettingPanel::kGear));
        wait(1.1);
        // The share button is the fourth below the gear: 4 * (96 + 5) + 7 = 411, and 715 - 411 =
        // 304, as in kShareSlot. Wide phones have larger buttons, which makes it 468.6, so the
        // fixed slot would not do.
        tap(centre(SettingPanel::kGear) - pv::Vec2{0, 4 * (96 * (c.widePhone ? 1.15f : 1.0f) + 5) + 7});
        EXPECT_FLOAT_EQ(layer().scaleY(), c.layerScaleY) << "share code " << c.shareCode;
    }
}

} // namespace
