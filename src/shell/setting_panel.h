#pragma once
// The setting panel that every chapter and checkout scene puts on top of itself: a gear in the
// top-left corner that slides out a column of four buttons (menu back to the chapter map,
// music on or off, sound effects on or off, a photo of the scene to share), and the previous
// and next chapter buttons along the top edge.
//
// A panel leaves its scene once: after the first of menu, back key, previous or next, the
// others do nothing. The menu freezes the scene but not the panel's own way out. On the wide
// phones the given shifts stay, but a control they would push mostly off the screen is kept
// on it.

#include "platform/scene/layer.h"
#include "platform/scene/menu.h"
#include "platform/scene/render_texture.h"
#include "shell/scene_kit.h"

#include <string>

class SettingPanel : public pv::Layer {
public:
    enum Tag {
        kGear = 1000,
        kMenu = 1001,
        kSound = 1002,
        kShare = 1003,
        kMic = 1004,
        kPrevious = 1005,
        kNext = 1006,
    };
    /// The name of the saved photo in the writable folder.
    static constexpr const char* kPhotoFile = "Image_Save.png";

    static pv::Ref<SettingPanel> create() { return pv::create<SettingPanel>(); }
    bool init() override;
    void onEnter() override;

    // What scenes call ---------------------------------------------------------------------
    /// Shows / hides all seven buttons (while the child drags or a popup shows).
    void ShowPanel();
    void HidePanel();
    /// Makes the next button pulse after `delay` seconds, until pressed (restarts the pulse).
    void NextButtonScaleEffect(int delay);
    /// Back key off now, on again after 2.5 s.
    void SetLeypadOFF();
    /// The panel's back key on.
    void SetKeypadON();
    /// The four column buttons on / off.
    void EnabledPanel();
    void DisabledPanel();
    /// With the column open all seven buttons on, else only the gear.
    void EnabledAll();
    /// The gear and the column buttons off (previous and next keep their state).
    void DisabledAll();
    void enableNextPrev();
    /// Previous, next and the column off, all on again after `seconds`.
    void disableNextPrev(float seconds);
    /// The press animation of a button.
    void Jelly_Effect(pv::MenuItem* item);
    /// Opens the column as the gear does, then makes the menu button pulse.
    void OpenSettingPanel();
    /// Resumes the scene and every effect.
    void ChangeLabelSelector();

    // The buttons --------------------------------------------------------------------------
    void ActionOnSettingPanel(pv::MenuItem* item);
    void ActionOnNextPrev(pv::MenuItem* item);
    /// Opens the first scene of the chapter Phase_runningView names.
    void NextPrevTransition();
    /// Opens the chapter map.
    void Transition();
    void backKeyPressed() override;

    /// The photo of the scene on show, saved as kPhotoFile and handed to the host's share
    /// sheet. False (logged) when it could not be drawn or written; the host is then not asked.
    bool capturePhoto();

    /// Keeps previous, next and the gear column on the screen where a shift pushed them mostly
    /// off it. Runs each frame; scenes that move the buttons need not call it.
    void keepControlsOnScreen();

    /// The three nodes that scenes move: previous, next, and the column with the gear.
    pv::MenuItem* previousItem() const { return previous_.get(); }
    pv::MenuItem* nextItem() const { return next_.get(); }
    pv::Menu* columnMenu() const { return column_.get(); }
    pv::MenuItem* item(Tag tag) const;
    bool columnOpen() const { return open_ == 1; }
    /// True once the panel is on its way out of the scene.
    bool leaving() const { return leaving_; }

private:
    void toggleColumn();
    void toggleSwitch(pv::MenuItem* item);
    void leaveToMap();
    /// Undoes a departure that found no scene to go to: the buttons and the back key answer again.
    void stayInScene();
    void freezeScene();
    float restingScale() const;
    pv::Ref<pv::MenuItem> makeItem(const std::string& file, Tag tag, bool chapterButton);

    pv::Ref<pv::MenuItem> gear_, menu_, sound_, mic_, share_, previous_, next_;
    pv::Ref<pv::Menu> column_, chapters_;
    sound::Id clickId_ = 0;
    int open_ = 0;
    bool leaving_ = false;
    int leftChapter_ = 0;
};
