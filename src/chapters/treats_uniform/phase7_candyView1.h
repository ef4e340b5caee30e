#pragma once
// Candy sorting: eight plates stand on a counter, each with three candies of its kind. Twenty-
// two loose candies fall onto wrong plates; the child drags each onto a plate of its own kind.
// When all lie right, the two shopkeepers cheer and the candies go on to the candy bags.

#include "chapters/treats_uniform/treat_rules.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton/skeleton_node.h"
#include "shell/base_scene.h"
#include "shell/hint_animation.h"
#include "shell/idle_loop.h"
#include "shell/particle_setup.h"

#include <array>

class phase7_candyView1 : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase7_candyView1>(); }
    phase7_candyView1();

    void EntrySound();
    void onewayhint();
    void funhint();
    void appre();
    void toolcomplete();
    void toolCompleteParticle(pv::Vec2 point);
    void lastDoneAnimation();
    void viewCompleteParticle();
    void replaceScene();
    void funSoundON() { vocalFlag.release(); }
    void TouchON() { touchLock.release(); }

    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

    int placedCount() const { return placedCount_; }
    const treats::StartPlaces& startPlaces() const { return start_; }

protected:
    bool build() override;

private:
    void walkInShopkeepers();
    void sort(int candy);
    pv::Sprite& plateOf(int candy) const;
    pv::Vec2 startPoint(int candy) const { return design(treats::candyPlace(start_[static_cast<size_t>(candy)])); }

    treats::StartPlaces start_{};
    std::array<bool, treats::kLastCandy + 1> placed_{};
    std::array<pv::Ref<pv::Sprite>, treats::kLastCandy + 1> candies_;
    std::array<pv::Ref<pv::Sprite>, 9> plates_;
    int held_ = 0;
    int lastPicked_ = 0;
    int placedCount_ = 0;
    float lift_ = 0;
    pv::Ref<pv::SkeletonNode> shopkeeper_, reflection_;
    pv::Ref<pv::particles::ParticleSystem> sparkle_;
    pv::Ref<HintAnimation> hint_;
    pv::Ref<ParticleSetup> burst_;
    IdleLoop idle_;
    pv::Vec2 touchPoint_;
};

namespace treats {
/// The sorting scene's hint overlay and particle burst, valid while it runs.
extern pv::Weak<HintAnimation> hint1;
extern pv::Weak<ParticleSetup> par;
} // namespace treats
