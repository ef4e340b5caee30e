#pragma once
// Bag packing, the last checkout scene: a trolley with a baby rolls in, the customer walks up,
// and the child packs every scanned item into the open bag and then the full bag into the
// trolley. The baby cheers, the phase-complete burst plays and the panel's next button pulses.

#include "checkout/checkout_kit.h"
#include "shell/base_scene.h"
#include "shell/hint_animation.h"
#include "shell/idle_loop.h"
#include "shell/particle_setup.h"

#include <optional>
#include <vector>

class BagPackingView : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<BagPackingView>(); }

    void entrySound();
    void trollySOund();
    void baby_Clap_Sound();
    void funTouchON() { touchLock.release(); }
    void animatinTouch() { reactionLock_.release(); }
    void funSoundON() { vocalFlag.release(); }
    void funHandhint();
    void baginTrollyhint();
    void appre();
    void idealAnimation() { idle_.start(); }
    void babyidealAnimation();
    void viewCompletePar();

    /// Where the full bag goes into the trolley, in design units.
    static pv::Rect trolleyBox();

protected:
    bool build() override;
    void backKeyPressed() override { sound::stopAll(); }
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void layOutCounter();
    void layOutCustomer();
    void layOutTrolley();
    void layOutGoods();
    void pack(int i);
    void bagIntoTrolley();
    void react(const char* animation);
    pv::Vec2 homeOf(int i) const;
    float itemScale() const;
    float pulseLow() const;
    pv::Sprite& item(int i) const { return *items_[static_cast<size_t>(i - 1)]; }

    enum BagState { Waiting = 1, Full = 2, InTrolley = 3 };

    int flow_ = 0;
    int itemCount_ = 0;
    int hintItem_ = 1;
    int packedCount_ = 0;
    int held_ = 0; // 1..count an item, count + 1 the bag, 0 or -1 nothing
    bool firstSuccess_ = false;
    std::vector<bool> packed_;
    std::vector<checkout::Goods> goods_;
    std::vector<pv::Ref<pv::Sprite>> items_;
    std::vector<std::unique_ptr<checkout::PriceTag>> tags_;
    std::optional<Customer> who_;
    pv::Ref<pv::SkeletonNode> customer_, baby_;
    pv::Ref<pv::Sprite> trolleyBack_, trolleyFront_, bag_;
    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
    SceneLock reactionLock_{*this, "reactionLock"};
    IdleLoop idle_{*this,
                   "customer",
                   {"Idle", "Idle", "Idle_EB", "Idle", "Idle_EB", "Left", "Idle", "Idle_EB", "Down", "Idle", "Idle_EB",
                    "Idle", "Up", "Idle", "Idle_EB", "Right", "Idle", "Idle_EB"},
                   15};
    IdleLoop babyIdle_{*this,
                       "baby",
                       {"Idle_Happy",
                        "Idle_Happy_EB",
                        "Idle_Happy",
                        "Idle_Down_Normal_Lips",
                        "Idle_Happy",
                        "Idle_Happy_EB",
                        "Idle_Happy",
                        "Idle_Happy_Down",
                        "Idle_Happy",
                        "Idle_Happy_EB",
                        "Idle_Happy",
                        "Idle_Happy_Left",
                        "Idle_Happy",
                        "Idle_Happy_EB",
                        "Idle_Happy",
                        "Idle_Happy_Right",
                        "Idle_Happy",
                        "Idle_Happy_EB",
                        "Idle_Happy",
                        "Idle_Happy_Up",
                        "Idle_Happy",
                        "Idle_Happy",
                        "Idle_Left_Normal_Lips",
                        "Idle_Happy",
                        "Idle_Happy",
                        "Idle_Norml_Lips",
                        "Idle_Norml_Lips_EB",
                        "Idle_Happy",
                        "Idle_Happy",
                        "Idle_Right_Normal_Lips",
                        "Idle_Happy",
                        "Idle_Happy",
                        "Idle_Up_Normal_Lips",
                        "Idle_Happy",
                        "Idle_Happy_EB",
                        "Idle_Happy"},
                       45};
};

/// Bag packing's particle burst and hint overlay while it runs.
extern pv::Weak<ParticleSetup> BagPackpar;
extern pv::Weak<HintAnimation> hint_bagpacking;
