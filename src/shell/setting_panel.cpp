/*
 * Runs the controls that lie over a scene: a gear that slides a column of buttons out and in, and
 * two buttons to the neighbouring chapters. Taps reach one of two handlers, which go by the
 * button's tag to slide the column, flip a switch, take a photo or leave. Each way out sets
 * leaving_, which turns away further exits and keeps the back key off until stayInScene clears it
 * when the target cannot be opened. Timers give the controls back after a wait and are cancelled
 * before being set again, because a pending one keeps its first due time.
 */
#include "shell/setting_panel.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "platform/actions/actions.h"
#include "platform/audio/audio.h"
#include "platform/base/assets.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "shell/banner_fit.h"
#include "shell/base_scene.h"
#include "shell/demo_class.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Layout in design units; x is converted before the wide-screen shift is applied.
constexpr pv::Vec2 kGearAt{55, 715};
constexpr pv::Vec2 kPreviousAt{150, 715};
constexpr pv::Vec2 kNextAt{969, 715};
// Also the wait before the opened column's buttons are enabled, so the two stay in step.
constexpr float kSlideSeconds = 1.0f;
constexpr float kColumnGap = 5;
constexpr float kColumnTop = 7;
constexpr float kWideScale = 1.15f; // the panel's buttons on the wide phones

// The scenes whose banner fit the photo puts back afterwards, by share code.
constexpr std::array kRefittedAfterPhoto{3, 4, 6, 11, 12, 21, 22, 51, 52, 71, 72, 73, 101};

// The width, in world units, that keepControlsOnScreen measures against; the photo's width is
// scaled from it too.
constexpr float kScreenWidth = 1024;

} // namespace

// The flag picks the handler, and the handlers tell their buttons apart by tag alone, so each
// button needs its own tag.
pv::Ref<pv::MenuItem> SettingPanel::makeItem(const std::string& file, Tag tag, bool chapterButton) {
    auto item = chapterButton ? pv::MenuItem::create(file, file, this, &SettingPanel::ActionOnNextPrev)
                              : pv::MenuItem::create(file, file, this, &SettingPanel::ActionOnSettingPanel);
    item->setTag(tag);
    // Its pictures carry the tag too, so that a list of what is on screen names the button.
    for (const auto& picture : item->children()) picture->setTag(tag);
    item->setScale(RatioMean());
    return item;
}

// The scale at which a column button rests, and the one toggleColumn returns to before it measures
// or moves anything.
float SettingPanel::restingScale() const { return (isIphone5 ? kWideScale : 1.0f) * RatioMean(); }

bool SettingPanel::init() {
    setTouchEnabled(true);
    // The panel's timers lead out of a frozen scene, so freezing the scene leaves them running.
    setPauseExempt(true);
    demoClass::JOVPromotion_ShowHomeScreenPopup(false);
    setBackKeyEnabled(false);
    // The back key stays off for the first second, and SetKeypadON leaves it off if the panel is
    // already leaving by then.
    after(1.0f, &SettingPanel::SetKeypadON);

    // Pushes the controls outwards on wide screens, in screen units. With RatioX 1 and a shift of
    // 40, the gear stands at x 55 - 40 = 15 and the next button at 969 + 40 = 1009.
    const auto shift = static_cast<float>(I5_Width);
    gear_ = makeItem("Setting_setting.png", kGear, false);
    menu_ = makeItem("Setting_Menu.png", kMenu, false);
    sound_ = makeItem(music == 1 ? "Setting_Sondon.png" : "Setting_Sondoff.png", kSound, false);
    mic_ = makeItem(music2 == 1 ? "Setting_Mic_On.png" : "Setting_mic_Off.png", kMic, false);
    share_ = makeItem("Setting_share.png", kShare, false);
    previous_ = makeItem("Setting_BackWard.png", kPrevious, true);
    next_ = makeItem("Setting_ForWard.png", kNext, true);

    pv::Vec2 gearAt{kGearAt.x * RatioX() - shift, kGearAt.y * RatioY()};
    for (auto* item : {gear_.get(), menu_.get(), sound_.get(), mic_.get(), share_.get()}) item->setPosition(gearAt);
    previous_->setPosition(kPreviousAt.x * RatioX() - shift, kPreviousAt.y * RatioY());
    next_->setPosition(kNextAt.x * RatioX() + shift, kNextAt.y * RatioY());

    column_ = pv::Menu::create(menu_, sound_, mic_, share_, gear_);
    chapters_ = pv::Menu::create(previous_, next_);
    add(column_);
    add(chapters_);

    // Chapter 1 has no previous chapter and chapter 8 no next.
    if (Phase_runningView == 1) {
        previous_->setScale(0);
        previous_->setPosition(kParked);
    }
    if (Phase_runningView == 8) {
        next_->setScale(0);
        next_->setPosition(kParked);
    }

    DisabledPanel();
    // Closed, the column's buttons wait hidden under the gear.
    for (auto* item : {menu_.get(), sound_.get(), mic_.get(), share_.get()}) item->setVisible(false);
    if (isIphone5) {
        // Scale 0 marks a chapter button taken out above, and the wide scale must not give it a
        // size again.
        for (auto* item : {menu_.get(), sound_.get(), mic_.get(), share_.get(), previous_.get(), next_.get()})
            if (item->scale() != 0) item->setScale(kWideScale * RatioMean());
    }
    open_ = 0;
    everyFrame(&SettingPanel::keepControlsOnScreen);
    return true;
}

void SettingPanel::onEnter() {
    pv::Layer::onEnter();
    keepControlsOnScreen();
}

// A tag with no button gives null.
pv::MenuItem* SettingPanel::item(Tag tag) const {
    switch (tag) {
    case kGear: return gear_.get();
    case kMenu: return menu_.get();
    case kSound: return sound_.get();
    case kShare: return share_.get();
    case kMic: return mic_.get();
    case kPrevious: return previous_.get();
    case kNext: return next_.get();
    }
    return nullptr;
}

// Scenes' calls ---------------------------------------------------------------------------

void SettingPanel::ShowPanel() {
    for (auto* item : {gear_.get(), previous_.get(), next_.get()}) item->setVisible(true);
    // While the column is closed its four buttons stay hidden, so they are shown again only if it
    // was open.
    if (open_ == 1)
        for (auto* item : {menu_.get(), sound_.get(), mic_.get(), share_.get()}) item->setVisible(true);
}

// Leaves open_ as it was, which is how ShowPanel knows whether to bring the column back.
void SettingPanel::HidePanel() {
    for (auto* item : {gear_.get(), menu_.get(), sound_.get(), mic_.get(), share_.get(), previous_.get(), next_.get()})
        item->setVisible(false);
}

void SettingPanel::NextButtonScaleEffect(int delay) {
    float big = isIphone5 ? 1.2f : 1.05f, small = isIphone5 ? 1.1f : 0.95f;
    // Stopped first, so that a second call does not leave two pulses working on one scale.
    next_->stopAllActions();
    // A beat takes 0.5 s, so 100000 of them last 50000 s, nearly 14 hours: in practice until the
    // scene goes.
    next_->run(pv::sequence(pv::delay(static_cast<float>(delay)),
                            pv::repeat(100000, pv::sequence(pv::scaleTo(0.25f, big * RatioMean()),
                                                            pv::scaleTo(0.25f, small * RatioMean())))));
}

void SettingPanel::SetLeypadOFF() {
    setBackKeyEnabled(false);
    // Without the cancel, a pending call would keep its earlier due time and turn the key on
    // before the 2.5 s are over.
    cancel(&SettingPanel::SetKeypadON);
    after(2.5f, &SettingPanel::SetKeypadON);
}

void SettingPanel::SetKeypadON() {
    // A timer set before the exit began can still fire during it, and must not open a second way
    // out.
    if (!leaving_) setBackKeyEnabled(true);
}

void SettingPanel::EnabledPanel() {
    for (auto* item : {menu_.get(), sound_.get(), mic_.get(), share_.get()}) item->setEnabled(true);
}

// The gear is left out, so the column can still be closed while its buttons are disabled.
void SettingPanel::DisabledPanel() {
    for (auto* item : {menu_.get(), sound_.get(), mic_.get(), share_.get()}) item->setEnabled(false);
}

void SettingPanel::EnabledAll() {
    if (open_ == 1) {
        for (auto* item :
             {gear_.get(), menu_.get(), sound_.get(), mic_.get(), share_.get(), previous_.get(), next_.get()})
            item->setEnabled(true);
    } else {
        // With the column closed only the gear is enabled; the other buttons are left as they are.
        gear_->setEnabled(true);
    }
}

void SettingPanel::DisabledAll() {
    for (auto* item : {gear_.get(), menu_.get(), sound_.get(), mic_.get(), share_.get()}) item->setEnabled(false);
}

// Undoes disableNextPrev, and so enables the column's four buttons as well as the two chapter
// buttons.
void SettingPanel::enableNextPrev() {
    EnabledPanel();
    previous_->setEnabled(true);
    next_->setEnabled(true);
}

void SettingPanel::disableNextPrev(float seconds) {
    previous_->setEnabled(false);
    next_->setEnabled(false);
    DisabledPanel();
    // The wait starts over with each call, so the latest call decides when the buttons come back.
    cancel(&SettingPanel::enableNextPrev);
    after(seconds, &SettingPanel::enableNextPrev);
}

// Stretches the button sideways, then upwards, and settles on an even scale after 0.3 s. With
// ratios of 1 on an ordinary screen that is 1.1 by 0.9, 0.9 by 1.1, then 1. The button ends at its
// full scale whatever it had before.
void SettingPanel::Jelly_Effect(pv::MenuItem* item) {
    if (!item) return;
    float rx = RatioX(), ry = RatioY();
    if (isIphone5) {
        item->run(pv::sequence(pv::scaleTo(0.1f, 1.2f * rx, ry), pv::scaleTo(0.1f, rx, 1.2f * ry),
                               pv::scaleTo(0.1f, kWideScale * RatioMean())));
    } else {
        item->run(pv::sequence(pv::scaleTo(0.1f, 1.1f * rx, 0.9f * ry), pv::scaleTo(0.1f, 0.9f * rx, 1.1f * ry),
                               pv::scaleTo(0.1f, RatioMean())));
    }
}

void SettingPanel::OpenSettingPanel() {
    // Called on an open column, toggleColumn would close it. It also stops the actions of the
    // column's buttons, so the menu button's pulse has to be run after it.
    if (open_ == 0) toggleColumn();
    float big = isIphone5 ? 1.2f : 1.05f, small = isIphone5 ? 1.1f : 0.95f;
    menu_->run(
        pv::sequence(pv::delay(0.8f), pv::repeat(100000, pv::sequence(pv::scaleTo(0.25f, big * RatioMean()),
                                                                      pv::scaleTo(0.25f, small * RatioMean())))));
}

void SettingPanel::ChangeLabelSelector() {
    // The reverse of freezeScene, reaching the same nodes: the scene layer and its direct
    // children. It resumes the effects too.
    if (pv::Node* scene = parent()) {
        scene->resume();
        for (const auto& child : scene->children()) child->resume();
    }
    pv::audio::engine().resumeAllEffects();
}

// The column -------------------------------------------------------------------------------

void SettingPanel::toggleColumn() {
    std::array column{menu_.get(), sound_.get(), mic_.get(), share_.get()};
    if (open_ == 0) {
        clickId_ = sound::restart(clickId_, sound::kClick);
        open_ = 1;
        DisabledPanel();
        // An EnabledPanel left over from an earlier opening would enable the buttons in the middle
        // of this slide.
        cancel(&SettingPanel::EnabledPanel);
        after(kSlideSeconds, &SettingPanel::EnabledPanel);
        Jelly_Effect(gear_.get());
        for (size_t i = 0; i < column.size(); ++i) {
            auto* item = column[i];
            // The scale is set before the height is measured below, so a button caught in the
            // middle of a pulse does not change the spacing.
            item->setScale(restingScale());
            // Ends an unfinished closing slide, whose last step would hide the button again.
            item->stopAllActions();
            float h = item->boundingBox().size.height;
            auto step = static_cast<float>(i + 1);
            // With RatioY 1, the gear at y 715 and buttons 80 high, the first goes to 715 - 85 - 7
            // = 623 and the second to 538.
            pv::Vec2 to{gear_->x(), gear_->y() - step * (h + kColumnGap * RatioY()) - kColumnTop * RatioY()};
            item->run(pv::sequence(pv::show(), pv::moveTo(kSlideSeconds, to)));
        }
    } else {
        Jelly_Effect(gear_.get());
        // Closing within the first second would otherwise let the pending timer enable buttons
        // that are on their way back.
        cancel(&SettingPanel::EnabledPanel);
        clickId_ = sound::restart(clickId_, sound::kClick);
        open_ = 0;
        for (auto* item : column) {
            item->setScale(restingScale());
            item->stopAllActions();
            item->setEnabled(false);
            // The button is hidden only after the slide, so it is seen going back under the gear.
            item->run(pv::sequence(pv::moveTo(kSlideSeconds, gear_->position()), pv::hide()));
        }
    }
}

void SettingPanel::toggleSwitch(pv::MenuItem* item) {
    Jelly_Effect(item);
    // The click comes before the flip, so it starts under the old setting of the switch.
    clickId_ = sound::restart(clickId_, sound::kClick);
    auto& audio = pv::audio::engine();
    if (item == sound_.get()) {
        // Any value but 1 counts as off and flips to 1, so the switch always ends at 0 or 1, which
        // also serves as the volume.
        music = music == 1 ? 0 : 1;
        audio.setMusicVolume(static_cast<float>(music));
        sound_->setNormalPicture(music == 1 ? "Setting_Sondon.png" : "Setting_Sondoff.png");
    } else {
        music2 = music2 == 1 ? 0 : 1;
        audio.setEffectsVolume(static_cast<float>(music2));
        mic_->setNormalPicture(music2 == 1 ? "Setting_Mic_On.png" : "Setting_mic_Off.png");
    }
}

void SettingPanel::ActionOnSettingPanel(pv::MenuItem* item) {
    if (!item) return;
    switch (item->tag()) {
    case kGear: toggleColumn(); break;
    case kSound:
    case kMic: toggleSwitch(item); break;
    case kMenu: leaveToMap(); break;
    case kShare:
        if (leaving_) return;
        // Holds the gear and the column for 2 s, so that repeated taps do not take one photo after
        // another.
        DisabledAll();
        cancel(&SettingPanel::EnabledAll);
        after(2.0f, &SettingPanel::EnabledAll);
        Jelly_Effect(share_.get());
        clickId_ = sound::restart(clickId_, sound::kClick);
        capturePhoto();
        break;
    default: break;
    }
}

// Leaving the scene ------------------------------------------------------------------------------

void SettingPanel::freezeScene() {
    pv::Node* scene = parent();
    if (!scene) return;
    // Only the layer and its direct children are paused by this loop. The panel is one of those
    // children and relies on its exemption to go on.
    scene->pause();
    for (const auto& child : scene->children()) child->pause();
}

void SettingPanel::leaveToMap() {
    if (leaving_) return;
    // Set before anything else, so that a further tap or the back key cannot start a second exit
    // during the wait.
    leaving_ = true;
    freezeScene();
    Jelly_Effect(menu_.get());
    // All effects are stopped before the click starts, or the click would be cut off too.
    sound::stopAll();
    clickId_ = sound::effect(sound::kClick);
    DisabledPanel();
    // The 2 s outlast the 0.3 s wait and the 1 s fade, so the buttons do not come back during a
    // normal exit.
    disableNextPrev(2);
    setBackKeyEnabled(false);
    after(0.3f, &SettingPanel::Transition);
}

void SettingPanel::Transition() {
    // Reached 0.3 s after the menu button, with the scene frozen, or straight from the back key,
    // with touch off. The fallback below therefore undoes both.
    if (auto map = chapterMapScene()) {
        pv::replaceScene(map, pv::roundFade(1.0f));
        return;
    }
    // Without a map to go to, the scene goes on.
    ChangeLabelSelector();
    setTouchEnabled(true);
    stayInScene();
}

void SettingPanel::stayInScene() {
    // Cleared first, because SetKeypadON does nothing while it is set.
    leaving_ = false;
    // The buttons are enabled right here, so the timer from disableNextPrev has nothing left to
    // do.
    cancel(&SettingPanel::enableNextPrev);
    enableNextPrev();
    SetKeypadON();
}

void SettingPanel::backKeyPressed() {
    if (leaving_) return;
    leaving_ = true;
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    sound::stopAll();
    // Goes at once, without the freeze and the 0.3 s wait of the menu button.
    Transition();
}

void SettingPanel::ActionOnNextPrev(pv::MenuItem* item) {
    if (!item || leaving_) return;
    int step = item->tag() == kPrevious ? -1 : item->tag() == kNext ? 1 : 0;
    int target = Phase_runningView + step;
    // The next button in chapter 8 would lead to 9 and the previous one in chapter 1 to 0; both
    // are dropped before any state changes.
    if (step == 0 || target < 1 || target > 8) return;
    leaving_ = true;
    sound::stopAll();
    clickId_ = sound::effect(sound::kClick);
    disableNextPrev(3);
    Jelly_Effect(item);
    // The chapter number moves on before the new scene exists, so the old one is kept for
    // NextPrevTransition to put back on failure.
    leftChapter_ = Phase_runningView;
    Phase_runningView = target;
    setBackKeyEnabled(false);
    if (step > 0) demoClass::ShowFullScreenAd();
    after(0.75f, &SettingPanel::NextPrevTransition);
}

void SettingPanel::NextPrevTransition() {
    sound::stopAll();
    // The number is global and 0.75 s have passed since it was set, so its range is checked again.
    auto chapter = Phase_runningView >= 1 && Phase_runningView <= 8 ? chapterScene(Phase_runningView) : nullptr;
    if (!chapter) {
        // A chapter that cannot be opened leaves the child where they are.
        pv::logf("Chapter %d cannot be opened", Phase_runningView);
        Phase_runningView = leftChapter_;
        stayInScene();
        return;
    }
    pv::replaceScene(chapter, pv::roundFade(1.0f));
    // Frozen only once the next chapter has been made, so a failed change leaves the scene running
    // with nothing to resume.
    freezeScene();
}

// The photo ------------------------------------------------------------------------------------

bool SettingPanel::capturePhoto() {
    pv::Node* sceneLayer = parent();
    if (!sceneLayer) return false;
    if (auto* textures = pv::director().textures()) textures->removeAll();

    // Away from the wide phones the photo follows the ratios: 0.5 for both gives 512 by 384.
    int width = isIphone5 ? 568 : static_cast<int>(kScreenWidth * RatioX());
    int height = isIphone5 ? 320 : static_cast<int>(768 * RatioY());
    auto photo = pv::RenderTexture::create(width, height);

    // The panel is a child of the layer being drawn and would otherwise appear in the photo.
    setVisible(false);
    // Read before the scale is changed for the photo, so that the old value can be put back.
    float layerScaleY = sceneLayer->scaleY();
    if (isIphone5) sceneLayer->setScaleY(1.0f);
    // Null when the parent is not a BaseScene; the photo is then taken without the pose.
    auto* scene = dynamic_cast<BaseScene*>(sceneLayer);
    if (scene) scene->poseForPhoto();

    bool drawn = false;
    if (photo) {
        pv::Scene* running = pv::director().runningScene();
        float sceneScaleY = running ? running->scaleY() : 1.0f;
        // The running scene's own vertical scale is set to 1 for the drawing alone and restored
        // straight after it.
        if (running) running->setScaleY(1.0f);
        drawn = photo->render(*sceneLayer);
        if (running) running->setScaleY(sceneScaleY);
    }

    // For the listed scenes the banner fit is applied anew; the others get the saved scale back.
    bool refit = std::find(kRefittedAfterPhoto.begin(), kRefittedAfterPhoto.end(), runningViewForShare) !=
                 kRefittedAfterPhoto.end();
    if (refit)
        applyBannerFit(*sceneLayer);
    else
        sceneLayer->setScaleY(layerScaleY);
    if (scene) scene->endPhotoPose();
    setVisible(true);

    std::string path = pv::assets::writableFolder() + "/" + kPhotoFile;
    // By now the panel, the scale and the pose have been restored, so a failed drawing or saving
    // costs only the photo.
    if (!drawn || !photo->savePng(path)) {
        pv::logf("Image could not be captured: %s", path.c_str());
        return false;
    }
    pv::logf("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
    return true;
}

// Wide screens -----------------------------------------------------------------------------------

void SettingPanel::keepControlsOnScreen() {
    // Without a wide-screen shift there is nothing to correct.
    if (I5_Width == 0) return;
    // How far a shift may have pushed a control: the wide-screen shifts add up to this.
    const float reach = 3.0f * static_cast<float>(I5_Width);
    auto keep = [&](pv::Node& moved, const pv::Node& measured) {
        pv::Rect box = measured.worldBox();
        float w = box.size.width;
        // A chapter button that init scaled to 0 has no width and stays parked.
        if (w <= 0 || !moved.parent()) return;
        // The part of the width inside the screen. A box from -60 to 20 has 20 of its 80 units on
        // screen, less than half, so it moves right by 60; one from 1000 to 1080 has 24 and moves
        // left by 56.
        float onScreen = std::min(box.maxX(), kScreenWidth) - std::max(box.minX(), 0.0f);
        if (onScreen >= w / 2) return;
        float dx = box.minX() < 0 ? -box.minX() : kScreenWidth - box.maxX();
        // With I5_Width 60 and a box 80 wide the limit is 3 * 60 + 80 = 260.
        if (std::abs(dx) > reach + w) return; // parked far away on purpose
        pv::Vec2 origin = moved.parent()->toWorld({0, 0});
        pv::Vec2 unit = moved.parent()->toWorld({1, 0});
        // World units for one unit of the parent: under a parent scaled to 0.5, a move of 60 on
        // screen takes 120 in x. Zero is turned away before the division.
        float perUnit = unit.x - origin.x;
        if (perUnit <= 0) return;
        moved.setX(moved.x() + dx / perUnit);
    };
    keep(*previous_, *previous_);
    keep(*next_, *next_);
    // The whole column moves by what the gear needs, so the buttons keep their places under it.
    keep(*column_, *gear_);
}
