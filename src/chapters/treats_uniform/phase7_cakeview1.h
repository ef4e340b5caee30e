#pragma once
// Cake making: three cakes, one after another, slide onto the plate; the child dresses each
// with a flavour, a cream, a decoration and a text plate from the option picker and presses
// Done, and the cake goes up onto the stand. The three cakes go on to cake boxing.

#include "chapters/treats_uniform/option_picker.h"
#include "chapters/treats_uniform/treat_pieces.h"
#include "platform/particles/particle_system.h"
#include "shell/base_scene.h"
#include "shell/particle_setup.h"

#include <memory>

class phase7_cakeview1 : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase7_cakeview1>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    void create_Thumb();
    void cake_action();
    void Set_texture();
    void Random_appreciation();
    void Done_check();
    void Start_vocal();
    void Transition();
    void funTouchoN() { touchLock.release(); }
    void sound_active() { vocalFlag.release(); }
    void Done_Enable() { doneLock_ = false; }
    void touch() { setTouchON(); }

    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override { touchPoint_ = p; }
    void touchEnded(pv::Vec2 p) override;

    void poseForPhoto() override;
    void endPhotoPose() override { photo_.restore(); }

    int currentCake() const { return currentCake_; }

protected:
    bool build() override;

private:
    void tapCategory(int n);
    void tapOption(int category, int k, pv::Vec2 p);
    void tapDone();
    bool doneHit(pv::Vec2 p) const;
    CakeView& cake() { return cakes_[static_cast<size_t>(currentCake_ - 1)]; }

    pv::Ref<ParticleSetup> burstA_, burstB_;
    pv::Ref<pv::particles::ParticleSystem> sparkle_;
    pv::Ref<pv::Sprite> stand_, plate_, done_;
    std::unique_ptr<OptionPicker> picker_;
    std::array<CakeView, 3> cakes_;
    int currentCategory_ = 1;
    int cakeType_ = 1;
    int currentCake_ = 1;
    bool newType_ = false;
    bool doneLock_ = false;
    std::array<bool, 5> chosen_{};
    pv::Vec2 touchPoint_;
    PhotoHider photo_;
};
