#pragma once
// The belt scanner, which every checkout flow passes. The flow's goods come along the belt one
// at a time with the customer watching; the child holds each over the hand scanner until it
// beeps, its price shows on the display, and after the last one the display shows the true
// total and the cash drawer opens.

#include "checkout/checkout_kit.h"
#include "shell/base_scene.h"
#include "shell/hint_animation.h"
#include "shell/idle_loop.h"
#include "shell/particle_setup.h"

#include <memory>
#include <vector>

class Laser_Print_view : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Laser_Print_view>(); }

    void Start_Sound();
    void Bag_Animation();
    void balt_animation();
    void Stop_Balt_Sound();
    void food_Bag_Scal_Action();
    void funhint();
    void Move_Action();
    void Muony_Sound();
    void defolt_display();
    void setVocalON() { costVoiceLock_ = false; }
    void last_display();
    void Replase_view();
    void Idal_Effect() { idle_.start(); }
    void Idal_Effect1();

protected:
    bool build() override;
    void backKeyPressed() override {}
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    void layOutTill();
    void layOutCustomer();
    void layOutGoods();
    void restCustomer(const char* animation);
    float itemScale() const; // the goods' resting scale factor: cake boxes are drawn large
    pv::Sprite& item(int i) const { return *items_[static_cast<size_t>(i - 1)]; }
    void stopLaser();

    int flow_ = 0;
    std::array<int, 3> candies_{1, 2, 3};
    int itemCount_ = 0;
    int currentItem_ = 1;
    std::vector<checkout::Goods> goods_;
    std::vector<pv::Ref<pv::Sprite>> items_;
    std::vector<std::unique_ptr<checkout::PriceTag>> tags_;
    checkout::Till till_;
    Price itemPrice_;

    std::optional<Customer> who_;
    pv::Ref<pv::SkeletonNode> customer_;
    IdleLoop idle_{*this, "customer", {"Idle_EB", "Idle", "Idle_EB", "Idle", "Idle", "Idle_EB", "Idle", "Idle"}, 8.5};
    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
    pv::Ref<pv::Sprite> belt_, scanner_, laser_, light_, sweetSpot_, probe_;
    std::unique_ptr<checkout::DigitDisplay> display_;
    sound::Id beltSound_ = 0;

    bool ready_ = false;
    int held_ = 0;
    bool overSweetSpot_ = false;
    bool laserPulsing_ = false;
    bool costVoiceLock_ = false;
};

/// The scanner's hint overlay and particle burst while it runs.
extern pv::Weak<HintAnimation> laserhint;
extern pv::Weak<ParticleSetup> laserpar;
