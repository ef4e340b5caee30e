#pragma once
// The first screen of the treats chapter: a shopkeeper walks in behind a cake stand and a
// candy stand and asks whether the child would rather have cake or candy. One tap on a stand
// chooses the path; the choice goes on to the checkout as the flow it serves.

#include "platform/skeleton/skeleton_node.h"
#include "shell/base_scene.h"
#include "shell/particle_setup.h"

class phase7_selectionView : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<phase7_selectionView>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    enum class Path { None, Candy, Cake };

    void funTouchON() { touchLock.release(); }
    void particle();
    void entrySound();
    void idealAnimation();
    void replacescene();

    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override { touchPoint_ = p; }
    void touchEnded(pv::Vec2 p) override;

    Path chosen() const { return chosen_; }

protected:
    bool build() override;

private:
    void addStands();
    void walkInShopkeeper();

    Path chosen_ = Path::None;
    int idleRuns_ = 0;
    pv::Ref<pv::Node> cakeContainer_, candyContainer_;
    pv::Ref<pv::Sprite> cakeStand_, candyStand_, cakeHit_, candyHit_;
    pv::Ref<pv::SkeletonNode> shopkeeper_, reflection_;
    pv::Ref<ParticleSetup> burst_;
    pv::Vec2 touchPoint_;
};

/// The hub's particle burst, valid while the hub runs.
extern pv::Weak<ParticleSetup> selepart;
