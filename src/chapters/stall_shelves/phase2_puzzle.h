#pragma once
// The first scene of chapter 2: the restocking puzzle. A shopkeeper asks the child to put the
// things properly; seven displays of the shelf wall each miss one unit, and the seven missing
// products wait on a panel at the bottom. Each product dragged over its own gap drops in at
// once; after the seventh the panel sinks, a cheer plays, and the shopping lists follow.

#include "chapters/stall_shelves/shelf_scene.h"
#include "platform/skeleton/skeleton_node.h"

class ParticleSetup;

class Phase2_View1_ZigPuzzel : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase2_View1_ZigPuzzel>(); }

protected:
    bool build() override;
    void touchBegan(pv::Vec2 p) override;
    void touchMoved(pv::Vec2 p) override;
    void touchEnded(pv::Vec2 p) override;

private:
    // The build, step by step.
    void buildPanel();
    void buildWall();
    void walkShopkeeperIn();
    void buildHand();

    void char_speakingAnimation();
    void char_idealAnimation();
    /// The hand drags slot 1's product to its gap, every 3 s until the first placement.
    void showHandIndication();
    void armHand(float firstAfter);
    /// Drops the held product into its gap.
    void place(int slot);
    /// Sends the held product home to its bubble.
    void sendHome();
    void viewComplateMethod();
    void NextView();

    static pv::Vec2 slotPoint(int slot, float y);
    pv::Sprite* gapOf(int slot) const;

    int bunch_ = 1;
    std::array<int, shelves::kDisplays + 1> missingUnit_{};
    shelves::UnitGrid units_{};
    pv::Ref<pv::Sprite> panel_;
    std::array<pv::Ref<pv::Sprite>, shelves::kMissing + 1> panelItem_{}, bubble_{};
    int heldSlot_ = 0;
    int doneCount_ = 0;
    pv::Ref<pv::SkeletonNode> shopkeeper_;
    pv::Ref<pv::Sprite> hand_;
    pv::Ref<ParticleSetup> burst_;
};
