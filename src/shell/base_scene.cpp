/*
 * Gives a scene its start-up order, its timed touch lock and its shared children, and cleans up
 * its looping sounds. Creation runs init, which sets the input defaults and then hands over to the
 * subclass's build. Timers belong to the node, while loop ids are collected in loops_ until the
 * layer exits.
 */
#include "shell/base_scene.h"

#include "app/globals.h"
#include "platform/audio/audio.h"
#include "shell/banner_fit.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/setting_panel.h"

#include <algorithm>

BaseScene::BaseScene() = default;

bool BaseScene::init() {
    // The defaults come before build, so that a build which locks touch or turns the back key on
    // has the last word.
    setTouchEnabled(true);
    setBackKeyEnabled(false);
    return build();
}

void BaseScene::SetTouchOffWithDuration(float seconds) {
    setTouchEnabled(false);
    // A pending timer keeps its first due time, so it must be dropped first. With 3 s asked at
    // time 0 and 5 s asked at time 1, touch returns at 6 instead of 3.
    cancel(&BaseScene::setTouchON);
    after(seconds, &BaseScene::setTouchON);
}

void BaseScene::setTouchON() {
    cancel(&BaseScene::setTouchON);
    setTouchEnabled(true);
}

void BaseScene::SetKeypadON() { setBackKeyEnabled(false); }

void BaseScene::backKeyPressed() {
    setBackKeyEnabled(false);
    setTouchEnabled(false);
    sound::stopAll();
}

void BaseScene::ScaleMyView_Init() { applyBannerFit(*this); }

void BaseScene::ScaleMyView() { animateBannerFit(*this); }

// Cheap to run each frame: animateBannerFit returns at once until IsScaleWithAnimation is set.
void BaseScene::followBannerFit() { everyFrame(&BaseScene::ScaleMyView); }

pv::Ref<SettingPanel> BaseScene::addSettingPanel(float shiftX) {
    panel_ = SettingPanel::create();
    if (!panel_) return nullptr;
    panel_->setX(panel_->x() + shiftX);
    add(panel_, 1000);
    return panel_;
}

pv::Ref<HintAnimation> BaseScene::addHintOverlay(pv::Node& parent, int z, pv::Weak<HintAnimation>* global) {
    auto hint = HintAnimation::create();
    parent.add(hint, z);
    // The global is a weak reference, so it does not keep the overlay alive.
    if (global) *global = hint;
    return hint;
}

pv::Ref<ParticleSetup> BaseScene::addParticleBurst(int z, pv::Weak<ParticleSetup>* global) {
    auto burst = ParticleSetup::create();
    add(burst, z);
    if (global) *global = burst;
    return burst;
}

pv::Ref<pv::Sprite> BaseScene::addBackdrop(const std::string& ipad, const std::string& iphone, int z, bool shiftLayer) {
    pv::Vec2 centre{My_ScreenSize.width / 2, My_ScreenSize.height / 2};
    if (isIphone5) {
        if (shiftLayer) setX(static_cast<float>(I5_Width));
        return addPicture(*this, iphone, centre, z, Fit::None);
    }
    auto backdrop = addPicture(*this, ipad, centre, z, Fit::None);
    fitScale(*backdrop, Fit::Design);
    return backdrop;
}

sound::Id BaseScene::praise(std::span<const char* const> lines, pv::Seconds lockFor) {
    // The empty check also guards the random index below, which needs at least one line to pick
    // from.
    if (vocalFlag || lines.empty()) return 0;
    vocalFlag.hold(lockFor);
    return sound::effect(lines[static_cast<size_t>(chance::number(static_cast<int>(lines.size()), 0))]);
}

sound::Id BaseScene::loopEffect(std::string_view file) {
    // Forget the loops that have been stopped since, so the list stays as short as what plays.
    auto playing = pv::audio::engine().loopingEffects();
    std::erase_if(loops_, [&](sound::Id id) {
        return std::none_of(playing.begin(), playing.end(), [id](const auto& loop) { return loop.id == id; });
    });
    sound::Id id = sound::loop(file);
    // Id 0 means that nothing plays, so there is nothing to stop later.
    if (id != 0) loops_.push_back(id);
    return id;
}

void BaseScene::onExit() {
    for (sound::Id id : loops_) sound::stop(id);
    loops_.clear();
    pv::Layer::onExit();
}
