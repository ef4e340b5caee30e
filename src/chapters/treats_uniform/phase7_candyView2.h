#pragma once
// Candy bags: eight jars of sorted candies stand on a counter. Three customers come one after
// another, each pushing a trolley with a baby in it and wishing three kinds of candy, shown in
// a thought bubble. The child drags a handful from each wished jar onto the ring over the
// customer's bag; when all three are in, the customer thanks and walks out, and the next one
// comes. After the third the checkout opens.

#include "platform/skeleton/skeleton_node.h"
#include "shell/base_scene.h"
#include "shell/customers.h"
#include "shell/hint_animation.h"
#include "shell/idle_loop.h"
#include "shell/particle_setup.h"

#include <array>

class phase7_candyView2 : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase7_candyView2>(); }
    phase7_candyView2();

    void characterGenerate();
    void randomgenerate();
    void bagcandyGenerate();
    void nextCharacterArrive();
    void characterGo();
    void EntrySound();
    void appre();
    void trollySOund();
    void stopTrollySound();
    void setzorder();
    void replaceScene();
    void onewayhint();
    void particle();
    void bagcandyvisible();
    void candyANim() { react("Idle_Happy_Right"); }
    void candyANim1() { react("Idle_Happy_Down"); }
    void funSoundON() { vocalFlag.release(); }
    void funTouchON() { touchLock.release(); }
    void funcandytouch() { pickLock_ = false; }
    void funAnimON() { animLock_ = false; }

    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

    const std::array<int, 3>& customers() const { return customers_; }
    const std::array<int, 3>& wish() const { return wish_; }
    int customerIndex() const { return index_; }

protected:
    bool build() override;

private:
    void addCustomers();
    void addTrolley();
    void addJars();
    void addBubble();
    void react(const char* babyLook);
    void deliver();
    void thankCustomer();
    void walkIn(bool first);
    void stopIdleLoops();
    void showJarCandies(int kind, bool shown);
    bool allWishesMet() const { return delivered_ == 3; }

    std::array<int, 3> customers_{};
    std::array<int, 3> wish_{-1, -1, -1};
    std::array<bool, 3> wishMet_{};
    std::array<bool, 9> kindDelivered_{};
    int index_ = 0;
    int held_ = 0;
    int delivered_ = 0;
    bool pickLock_ = false;
    bool animLock_ = false;
    sound::Id trolleySound_ = 0;

    std::array<pv::Ref<pv::SkeletonNode>, 7> people_; ///< by CandyShopperCode
    pv::Ref<pv::SkeletonNode> baby_;
    pv::Ref<pv::Sprite> trolleyBack_, trolleyFront_, bubble_, bag_;
    std::array<pv::Ref<pv::Sprite>, 9> jars_, held_pictures_;
    std::array<pv::Ref<pv::Sprite>, 47> jarCandies_;
    std::array<pv::Ref<pv::Sprite>, 3> wishPictures_, ticks_;
    std::array<pv::Ref<pv::Sprite>, 9> bagCandies_;
    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
    IdleLoop customersIdle_, babyIdle_;
    pv::Vec2 touchPoint_;
};

namespace treats {
/// The candy-bag scene's hint overlay and particle burst, valid while it runs.
extern pv::Weak<HintAnimation> hint;
extern pv::Weak<ParticleSetup> par1;
} // namespace treats
