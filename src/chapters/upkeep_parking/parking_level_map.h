#pragma once
// The trolley-parking level map, chapter 5's first scene: twenty level buttons in four rows,
// bright for the levels unlocked so far. A tap on a bright one opens the puzzle at that level.

#include "shell/base_scene.h"

#include <vector>

class ParticleSetup;

class Phase5_LevelSelection : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase5_LevelSelection>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    /// Opens the puzzle at the level in Phase5_Level.
    void GotoPlayeArea();
    /// Back to the chapter map (nothing in the game calls it; the panel has its own way).
    void GotoMainLevelScreen();

    /// A button's opacity is its state.
    static constexpr uint8_t kPlayable = 255;
    static constexpr uint8_t kLocked = 150;

protected:
    bool build() override;
    void touchBegan(pv::Vec2 point) override;
    void touchMoved(pv::Vec2 point) override;
    void touchEnded(pv::Vec2 point) override;

private:
    std::vector<pv::Ref<pv::Sprite>> levelButtons;
    pv::Ref<ParticleSetup> burst_;
    pv::Vec2 touchPoint_;
};
