#pragma once
// The trolley-parking puzzle, one level a visit: the board of the level, its trolleys on their
// start cells and a stand of the same colour and mark for each. The child drags each trolley
// along neighbouring cells to its own stand; the path rules live in ParkingBoard, and this scene
// shows what the board says. When every path is finished, all trolleys drive home at once, each
// arrival sparkles, and the level map comes back with the next level unlocked.

#include "chapters/upkeep_parking/trolley_board/parking_paths.h"
#include "shell/base_scene.h"

#include <optional>
#include <vector>

class ParticleSetup;

class Phase5_TrolyParking : public BaseScene {
public:
    static pv::Ref<pv::Scene> scene() { return sceneOf<Phase5_TrolyParking>(); }
    /// The asset names the scene forms with numbers, for a check that all are baked.
    static std::vector<NameFormat> formedNames();

    /// The drive: every trolley follows its path to its stand, all at once.
    void trolyRunAction();
    /// A trolley has parked: it sparkles; after the last one the chapter's burst plays and the
    /// map follows.
    void trolyArriveParticle(pv::Node* trolley);
    /// Back to the level map, unlocking the next level when this one was the newest.
    void NextLevel();

protected:
    bool build() override;
    void touchBegan(pv::Vec2 point) override;
    void touchMoved(pv::Vec2 point) override;
    void touchEnded(pv::Vec2 point) override;

private:
    void addBoard();
    void addTrolleys();
    void addHintHand();
    void addLevelPopup();
    /// Shows every cell's path piece and link, and the trolleys' and stands' turns, as the
    /// board has them.
    void showPaths();

    int level = 1;
    std::optional<parking::ParkingBoard> board_;
    std::vector<pv::Ref<pv::Sprite>> cellBoxes, pathPieces, pathLinks, trolleys, stands;
    std::vector<parking::CellLook> shownLooks_;
    pv::Ref<pv::Sprite> dragMarker, hintHand;
    pv::Ref<ParticleSetup> burst_;
    int arrivedCount = 0;
    sound::Id moveSoundId = 0;
    sound::Id driveMusicId = 0;
};
