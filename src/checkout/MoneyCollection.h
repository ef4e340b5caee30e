#pragma once
// The cash drawer: the drawer slides out under the till, the customer's coins and notes drop
// onto the counter, and the child puts each into the compartment that holds its own kind.
// When all are in, the drawer closes and bag packing opens.

#include "checkout/checkout_kit.h"
#include "shell/base_scene.h"
#include "shell/hint_animation.h"
#include "shell/particle_setup.h"

#include <vector>

class MoneyCollection : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<MoneyCollection>(); }

    void funtouchon() { touchLock.release(); }
    void funSoundON() { vocalFlag.release(); }
    void entrySound();
    void closedrawer();
    void appre();
    void funcoinDoneCheck();
    void viewCompleteParticle();
    void replaceScene();

protected:
    bool build() override;
    void backKeyPressed() override { sound::stopAll(); }
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void layOutCounter();
    void fillDrawer();
    void dropPayment();
    /// The hand slides from piece 1 to its own compartment.
    void hintPieceOne(pv::Vec2 from);
    pv::Rect compartmentOf(int kind) const;
    pv::Sprite& piece(int i) const { return *pieces_[static_cast<size_t>(i - 1)]; }

    pv::Ref<pv::Sprite> drawer_;
    std::vector<int> kinds_;
    std::vector<pv::Ref<pv::Sprite>> pieces_;
    std::vector<bool> placed_;
    int placedCount_ = 0;
    int held_ = 0;
    float lift_ = 0; ///< how far above the finger the held piece rides
    bool firstSuccess_ = false;
    pv::Vec2 touch_;
    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
};

/// The cash drawer's particle burst and hint overlay while it runs.
extern pv::Weak<ParticleSetup> par_money;
extern pv::Weak<HintAnimation> hint_mouny;
