#pragma once
// The base of every chapter and checkout scene: one screen, written as a layer subclass whose
// `build` lays out the screen and starts its timeline. It gives each scene the shared pattern
// (create and scene, touch in layer space, the back key, touch off for a while, the banner
// fit), the voice and touch locks, praise from a list, the backdrop by screen class, and the
// shared services (setting panel, hint overlay, particle burst) added with their scene
// globals. What a scene adds is its own story.
//
//     class phase3_foodview : public BaseScene {
//     public:
//         static pv::Ref<pv::Scene> scene() { return sceneOf<phase3_foodview>(); }
//     protected:
//         bool build() override {
//             runningViewForShare = 3;
//             runningView = FlowFoodCounter;
//             addBackdrop("ph3_bg1-ipad01.png", "ph3_bg1-iphone01.png", 1);
//             hint_ = addHintOverlay(*this, 200);
//             burst_ = addParticleBurst(200);
//             addSettingPanel();
//             SetTouchOffWithDuration(3.0f);
//             after(0.5s, &phase3_foodview::Start_voacal);
//             return true;
//         }
//         void touchBegan(pv::Vec2 p) override { ... p is in this layer's space ... }
//     };
//
// Timers are the node's own: after(0.7s, &Scene::step) runs a member once (asking again while
// it is pending keeps the first due time), cancel(&Scene::step) drops it.

#include "platform/scene/layer.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"
#include "shell/scene_kit.h"
#include "shell/scene_lock.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

class SettingPanel;
class HintAnimation;
class ParticleSetup;

class BaseScene : public pv::Layer {
public:
    BaseScene();

    /// A new engine scene holding one new layer of the scene class T, or null when its build
    /// fails. Each scene class offers it as its own `scene()`.
    template <class T> static pv::Ref<pv::Scene> sceneOf() {
        static_assert(std::is_base_of_v<BaseScene, T>);
        auto layer = pv::create<T>();
        return layer ? pv::Scene::with(layer) : nullptr;
    }

    /// The layer's build: touch on, back key off, then the scene's own `build`.
    bool init() final;

    // Touch and back key -----------------------------------------------------------------------
    /// Touch off now and on again after that many seconds (a pending switch-on is replaced).
    void SetTouchOffWithDuration(float seconds);
    /// Touch on; cancels a pending switch-on.
    void setTouchON();
    /// The same, under the name some scenes use.
    void funTouchON() { setTouchON(); }
    /// Switches this scene's own back key off, so that the setting panel answers it. Scenes
    /// schedule it after their build (1.5 s in most).
    void SetKeypadON();
    /// The scene's own back key, while it is on: back key and touch off, every effect stopped.
    void backKeyPressed() override;

    // Banner fit -------------------------------------------------------------------------------
    /// Applies the banner fit to this layer now.
    void ScaleMyView_Init();
    /// Animates this layer to a banner value that arrived since the last fit.
    void ScaleMyView();
    /// Runs ScaleMyView every frame, for the scenes that follow the banner while on show.
    void followBannerFit();

    // The photo --------------------------------------------------------------------------------
    /// Called by the panel's share just before the photo is drawn: hide or raise what the
    /// photo should (not) show. The panel itself is already hidden. The cake scenes hide their
    /// option pickers here; the dress-up scene raises its background, character and body to
    /// z 2.
    virtual void poseForPhoto() {}
    /// Called right after the photo is drawn and the banner fit re-applied: put everything
    /// back (the dress-up scene: background to z -1, character and body to 0).
    virtual void endPhotoPose() {}

    // Shared services --------------------------------------------------------------------------
    /// Adds the setting panel at z 1000, moved right by `shiftX` (scenes that shift single
    /// items pass I5_Width), and keeps it as panel().
    pv::Ref<SettingPanel> addSettingPanel(float shiftX = 0);
    /// Adds a hint overlay to `parent` (this layer, or a layer that scrolls) at z. When
    /// `global` is given, it is pointed at the overlay; it turns empty when the scene goes.
    pv::Ref<HintAnimation> addHintOverlay(pv::Node& parent, int z, pv::Weak<HintAnimation>* global = nullptr);
    /// Adds a particle burst layer at z, likewise.
    pv::Ref<ParticleSetup> addParticleBurst(int z, pv::Weak<ParticleSetup>* global = nullptr);
    /// The panel added by addSettingPanel, or null.
    SettingPanel* panel() const { return panel_.get(); }

    // Screen class -----------------------------------------------------------------------------
    /// Adds the scene's background at the screen centre: the `ipad` picture scaled by the
    /// design factors, or on the wide phones the `iphone` picture unscaled, with this layer
    /// moved right by I5_Width (when `shiftLayer`) so that the room stays centred.
    pv::Ref<pv::Sprite> addBackdrop(const std::string& ipad, const std::string& iphone, int z, bool shiftLayer = true);

    // Voice and praise -------------------------------------------------------------------------
    /// Voice lock: set while a voice line plays, so that praise does not talk over it.
    SceneLock vocalFlag{*this, "vocalFlag"};
    /// Touch lock: set while a tap's animation runs, so that the tap is not repeated.
    SceneLock touchLock{*this, "touchLock"};

    /// Unless a voice plays (vocalFlag), plays one line of `lines` at random and holds the
    /// voice lock for `lockFor`. Answers the effect id, 0 when nothing was played.
    sound::Id praise(std::span<const char* const> lines, pv::Seconds lockFor);

    /// Starts a looping effect that belongs to this scene: the scene may stop it with
    /// sound::stop, and it stops at the latest when the scene leaves the screen. Loops start
    /// nowhere else, so none outlives its scene.
    sound::Id loopEffect(std::string_view file);
    /// Leaving the screen stops every loop the scene started.
    void onExit() override;

protected:
    /// The scene's own build, run once by `create`; false means the scene is not made.
    virtual bool build() = 0;

private:
    pv::Ref<SettingPanel> panel_;
    std::vector<sound::Id> loops_;
};
