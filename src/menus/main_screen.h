#pragma once
// The title screen: a shop front, a mother walking in with her child, a baby in a pram rolling
// in, the title in the player's language and a large play button that opens the chapter map.
// Small sound, mic and more-apps buttons sit on the left.

#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "platform/skeleton/skeleton_node.h"
#include "platform/text/label.h"
#include "shell/base_scene.h"
#include "shell/idle_loop.h"

#include <string>
#include <vector>

class mainscreen : public BaseScene {
public:
    static pv::Ref<mainscreen> create() { return pv::create<mainscreen>(); }
    static pv::Ref<pv::Scene> scene() { return sceneOf<mainscreen>(); }

    void touchBegan(pv::Vec2 point) override;
    void touchMoved(pv::Vec2 point) override { touchPoint = point; }
    void touchEnded(pv::Vec2 point) override;
    /// Hands the back key to the host, which decides what leaving the game means.
    void backKeyPressed() override;

    // The timeline after the build.
    void Popup();
    void entrysound();
    void idealAction();
    // What the buttons do.
    void sound_action();
    void sound_action2();
    void MoreApp_Open();
    void replaceScene();

    /// Languages whose title is a drawn picture rather than text.
    static bool hasTitlePicture(int language);
    /// The title picture of a language that has one.
    static constexpr NameFormat kTitlePicture{"Multi_Title_%d.png", {0, 54}};
    /// The font size the text title starts from before it shrinks to fit.
    static float titleFontSize(int language);

    pv::Vec2 touchPoint;
    pv::Ref<pv::Sprite> background, playButton, soundButton, micButton, moreAppsButton;
    pv::Ref<pv::Sprite> languageButton, settingButton; // parked off screen, never shown
    pv::Ref<pv::SkeletonNode> mother, baby;
    pv::Ref<pv::Label> title;
    pv::Ref<pv::Layer> pramLayer;

    /// The idle loops: the mother's queue grows every 15 s, the baby's starts afresh every 45 s.
    static std::vector<std::string> motherIdleSteps();
    static std::vector<std::string> babyIdleSteps();
    IdleLoop characterIdealAnimation{*this, "characterIdealAnimation", motherIdleSteps(), 15.0f};
    IdleLoop babyIdealAnimation{*this, "babyIdealAnimation", babyIdleSteps(), 45.0f, IdleLoop::Begin::Set};

protected:
    bool build() override;

private:
    void addBackground();
    void addPlayButton();
    void addMother();
    void addPram();
    void addSideButtons();
    void addTitle();
    /// Resting angle of the title: the text title leans, the picture stands straight.
    float titleAngle() const { return titleIsPicture_ ? 0.0f : -12.0f; }
    void pressSwitch(pv::Sprite& button, void (mainscreen::*action)());
    void pressPlay();

    bool titleIsPicture_ = false;
};
