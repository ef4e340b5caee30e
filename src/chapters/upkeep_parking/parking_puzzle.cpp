#include "chapters/upkeep_parking/parking_puzzle.h"

#include "app/globals.h"
#include "chapters/upkeep_parking/parking_level_map.h"
#include "platform/actions/actions.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"
#include "platform/text/label.h"
#include "shell/particle_setup.h"
#include "shell/scene_actions.h"
#include "shell/setting_panel.h"

#include <algorithm>
#include <string>

using parking::ParkingBoard;

namespace {

constexpr int kShareCode = 52; // ShareView_Phase5_TrolyParking
constexpr int kFreeTag = ParkingBoard::kFree;

// Trolley t is drawn in colour t; a path piece is 0 straight or 1 to 4 a corner.
constexpr NumberRange kSizes{parking::LevelBoxSize[1], parking::LevelBoxSize[1]};
constexpr NumberRange kColours{1, std::ranges::max(parking::LevelMaxTroly)};
constexpr NameFormat kTrolleyPicture{"Ph5_size%d_color%d_troly.png", kSizes, kColours};
constexpr NameFormat kStandPicture{"Ph5_size%d_color%d_stand.png", kSizes, kColours};
constexpr NameFormat kTouchPicture{"Ph5_size%d_color%d_touch.png", kSizes, kColours};
constexpr NameFormat kPiecePicture{"Ph5_size1_color%d_connnect_%d.png", kColours, {0, 4}};
constexpr NameFormat kLevelPicture{"Ph5_LevelMap_%d.png", {1, parking::kLevelCount}};

std::string pictureOf(const NameFormat& kind, int colour) { return kind(parking::LevelBoxSize[1], colour); }
std::string pieceOf(int colour, int piece) { return kPiecePicture(colour, piece); }

// Where the shared hint hand's fingertip is in its picture (28, 128 of 256 x 256).
constexpr pv::Vec2 kHandFingertip{28.0f / 256, 0.5f};

int storedLevel() { return pv::storage::settings().getInt("Phase5_Level"); }

} // namespace

std::vector<NameFormat> Phase5_TrolyParking::formedNames() {
    return {kTrolleyPicture, kStandPicture, kTouchPicture, kPiecePicture, kLevelPicture};
}

// The board appears with its trolleys and the level's title; the title shrinks away at 1.5 s,
// the voice asks to park the trolleys at 1.75 s, the hand shows the first move at 2.5 s (until
// anything is solved), and touch comes on at 3 s.
bool Phase5_TrolyParking::build() {
    runningViewForShare = kShareCode;
    level = Phase5_Level;
    runningView = FlowTrolleyParking;

    addSettingPanel();
    panel()->previousItem()->setPosition(55 * RatioX() - static_cast<float>(I5_Width), 60 * RatioY());
    panel()->nextItem()->setPosition(969 * RatioX() + static_cast<float>(I5_Width), 60 * RatioY());

    after(1.5f, &Phase5_TrolyParking::SetKeypadON);
    SetTouchOffWithDuration(3.0f);
    followBannerFit();
    ScaleMyView_Init();

    burst_ = addParticleBurst(100);
    board_.emplace(level, RatioX(), RatioY());
    level = board_->level();

    addBackdrop("Ph5_bg-ipad.png", "Ph5_bg-iphone.png", 0);
    addPicture(*this, kLevelPicture(level), {512, 384}, 0, Fit::Design);
    addBoard();
    addTrolleys();

    dragMarker = addPicture(*this, pictureOf(kTouchPicture, 1), kParked, 100, Fit::None);
    fitScale(*dragMarker, Fit::Mean);
    dragMarker->setTag(0);

    addHintHand();
    run(pv::sequence(pv::delay(1.75f), SoundCueAction::create("TIME TO ARRANGE THE CARDS PROPERLY.mp3", 2.14f)));
    addLevelPopup();
    return true;
}

// Every cell: an invisible hit box, and the path's piece and link, hidden while the cell is free.
void Phase5_TrolyParking::addBoard() {
    const float boxScale = parking::cellBoxScale(level), pathScale = parking::pathScale(level);
    for (int c = 1; c <= board_->cellCount(); ++c) {
        const pv::Vec2 at = board_->cellCentre(c);
        auto box = addPicture(*this, "Ph5_DummyBox.png", at, 1, Fit::None);
        box->setScale(boxScale * RatioX(), boxScale * RatioY());
        box->setTag(kFreeTag);
        box->setVisible(false);
        cellBoxes.push_back(box);

        auto piece = addPicture(*this, pieceOf(1, 0), at, 11, Fit::None);
        fitScale(*piece, Fit::Mean, pathScale);
        piece->setTag(kFreeTag);
        piece->setVisible(false);
        pathPieces.push_back(piece);

        // The link grows from the cell's centre in the direction it faces.
        auto link = addPicture(*this, pieceOf(1, 0), at, 10, Fit::None);
        fitScale(*link, Fit::Mean, pathScale);
        link->setTag(kFreeTag);
        link->setRotation(180);
        link->setAnchor(0.5f, 0);
        link->setVisible(false);
        pathLinks.push_back(link);
    }
    shownLooks_.assign(cellBoxes.size(), {});
}

void Phase5_TrolyParking::addTrolleys() {
    const float scale = parking::trolleyScale(level);
    // The board's cell centres are already in the layer's space, so the pictures take them as
    // they are and only their scale follows the design factors.
    for (int t = 1; t <= board_->trolleyCount(); ++t) {
        auto trolley =
            addPicture(*this, pictureOf(kTrolleyPicture, t), board_->cellCentre(board_->startCell(t)), 20, Fit::None);
        fitScale(*trolley, Fit::Mean, scale);
        trolley->setTag(t);
        trolley->setRotation(board_->trolleyRotation(t));
        trolley->setAnchor(parking::kTrolleyAnchor);
        trolleys.push_back(trolley);

        auto stand =
            addPicture(*this, pictureOf(kStandPicture, t), board_->cellCentre(board_->standCell(t)), 15, Fit::None);
        fitScale(*stand, Fit::Mean, scale);
        stand->setTag(t);
        stand->setRotation(board_->standRotation(t));
        stands.push_back(stand);
    }
}

// Until the child has solved a level, the hand slides from trolley 1 to its stand, over and over,
// until the first touch on a trolley.
void Phase5_TrolyParking::addHintHand() {
    hintHand = addPicture(*this, "Indication_Hand.png", kParked, 100, Fit::Mean, 0.7f);
    // Held at its fingertip, so that it points at the cells themselves.
    hintHand->setAnchor(kHandFingertip);
    hintHand->setVisible(false);
    if (storedLevel() != 1) return;
    const pv::Vec2 from = board_->cellCentre(board_->startCell(1)), to = board_->cellCentre(board_->standCell(1));
    hintHand->run(pv::sequence(
        pv::delay(2.5f),
        pv::repeat(1000, pv::sequence(pv::moveTo(0, from), pv::show(), pv::delay(0.25f), pv::moveTo(0.75f, to),
                                      pv::delay(0.25f), pv::hide(), pv::delay(0.25f)))));
}

// "Level n" on a small panel over a veil, shrinking away after 1.5 s.
void Phase5_TrolyParking::addLevelPopup() {
    auto veil = addPicture(*this, "Phase5_popup-back-ipad.png", {512, 384}, 1500, Fit::Design, 3);
    auto panelPicture = addPicture(*this, "Phase5_popup-small.png", {512, 384}, 1501, Fit::None);
    panelPicture->setScale(1.2f * RatioX(), RatioY());

    pv::text::TextStyle style;
    style.font = "GROBOLD";
    style.size = 50;
    style.color = {255, 0, 0, 255};
    style.stroke = pv::text::TextStroke{{255, 255, 255, 255}, 4 * RatioY()};
    style.shadow = pv::text::TextShadow{{1, -2}, {0, 0, 0, 255}, 1};
    auto title = pv::Label::create("Level " + std::to_string(level), style);
    title->setPosition(design(512, 384));
    fitScale(*title, Fit::Mean);
    add(title, 1502);

    for (pv::Node* node : {static_cast<pv::Node*>(veil.get()), static_cast<pv::Node*>(panelPicture.get()),
                           static_cast<pv::Node*>(title.get())})
        node->run(pv::sequence(pv::delay(1.5f), pv::scaleTo(0.25f, 0)));
}

// Touch --------------------------------------------------------------------------------------

void Phase5_TrolyParking::touchBegan(pv::Vec2 point) {
    const auto picked = board_->touchBegan(point);
    if (picked.pick == ParkingBoard::Pick::Nothing) return;
    panel()->HidePanel();
    if (picked.pick == ParkingBoard::Pick::Trolley) {
        hintHand->stopAllActions();
        hintHand->setPosition(kParked);
        hintHand->setVisible(false);
    } else {
        dragMarker->setPosition(point);
    }
    dragMarker->setTag(1);
    dragMarker->setPicture(pictureOf(kTouchPicture, picked.trolley));
    showPaths();
}

void Phase5_TrolyParking::touchMoved(pv::Vec2 point) {
    if (board_->selectedTrolley() == 0) return;
    if (dragMarker->tag() == 1) dragMarker->setPosition(point);
    const auto moved = board_->touchMoved(point);
    if (moved.moveSound) moveSoundId = sound::restart(moveSoundId, "trolly move.mp3");
    if (moved.standReached != 0)
        burst_->ShowParticle(false, board_->cellCentre(board_->standCell(moved.standReached)), 0.1f);
    showPaths();
}

void Phase5_TrolyParking::touchEnded(pv::Vec2 point) {
    dragMarker->setPosition(kParked);
    dragMarker->setTag(0);
    SetTouchOffWithDuration(0.1f);
    panel()->ShowPanel();
    const bool solved = board_->touchEnded(point);
    showPaths();
    if (!solved) return;
    SetTouchOffWithDuration(500);
    cancel(&Phase5_TrolyParking::trolyRunAction);
    after(0.2f, &Phase5_TrolyParking::trolyRunAction);
}

void Phase5_TrolyParking::showPaths() {
    for (int c = 1; c <= board_->cellCount(); ++c) {
        const auto i = static_cast<size_t>(c - 1);
        const auto& look = board_->look(c);
        cellBoxes[i]->setTag(board_->cellTag(c));
        auto& shown = shownLooks_[i];
        if (look.shown == shown.shown && look.colour == shown.colour && look.piece == shown.piece &&
            look.pieceRotation == shown.pieceRotation && look.linkRotation == shown.linkRotation &&
            look.linkFlipped == shown.linkFlipped)
            continue;
        shown = look;
        auto& piece = *pathPieces[i];
        auto& link = *pathLinks[i];
        // On a start cell only the link shows: the path leads away from the trolley, not behind it.
        const bool startCell = look.shown && board_->startCell(look.colour) == c;
        piece.setVisible(look.shown && !startCell);
        link.setVisible(look.shown);
        if (!look.shown) continue;
        const pv::Vec2 centre = board_->cellCentre(c);
        piece.setPicture(pieceOf(look.colour, look.piece));
        piece.setRotation(look.pieceRotation);
        piece.setPosition(centre.x, centre.y + look.pieceLift);
        link.setPicture(pieceOf(look.colour, 0));
        link.setRotation(look.linkRotation);
        link.setFlipX(look.linkFlipped);
    }
    for (int t = 1; t <= board_->trolleyCount(); ++t) {
        trolleys[static_cast<size_t>(t - 1)]->setRotation(board_->trolleyRotation(t));
        stands[static_cast<size_t>(t - 1)]->setRotation(board_->standRotation(t));
    }
}

// The drive ----------------------------------------------------------------------------------

// Each trolley moves half a second a cell (standing still on its own cell first) and makes each
// stored quarter turn at the start of the move out of a corner; it is called back 0.375 s after
// it reaches its stand.
void Phase5_TrolyParking::trolyRunAction() {
    arrivedCount = 0;
    for (int t = 1; t <= board_->trolleyCount(); ++t) {
        const auto& cells = board_->pathCells(t);
        const auto& turns = board_->turnAngles(t);
        std::vector<pv::ActionRef> moves, turning;
        for (size_t j = 0; j < cells.size(); ++j) {
            moves.push_back(pv::moveTo(0.5f, board_->cellCentre(cells[j])));
            const float turn = j + 1 < turns.size() ? static_cast<float>(turns[j + 1]) : 0.0f;
            turning.push_back(pv::delay(0.375f));
            turning.push_back(pv::rotateBy(0.125f, turn));
            turning.push_back(pv::delay(0));
        }
        auto& trolley = *trolleys[static_cast<size_t>(t - 1)];
        trolley.run(pv::sequence(std::move(moves)));
        trolley.run(pv::sequence(pv::delay(0.125f), pv::sequence(std::move(turning)), pv::delay(0.25f),
                                 pv::call(this, &Phase5_TrolyParking::trolyArriveParticle)));
    }
    driveMusicId = loopEffect("trolly music.mp3");
}

void Phase5_TrolyParking::trolyArriveParticle(pv::Node* trolley) {
    ++arrivedCount;
    sound::effect("object rich sparkle.mp3");
    if (auto sparkle = pv::particles::ParticleSystem::create("Tool_Completion_Particle.plist")) {
        sparkle->setScale(RatioX(), RatioY());
        sparkle->setPosition(trolley->position());
        add(sparkle, 10000);
        sparkle->resetSystem();
    }
    if (arrivedCount != board_->trolleyCount()) return;
    sound::stop(driveMusicId);
    burst_->ShowParticle(true, {}, 0.1f);
    after(4.0f, &Phase5_TrolyParking::NextLevel);
}

void Phase5_TrolyParking::NextLevel() {
    auto& settings = pv::storage::settings();
    const int newest = settings.getInt("Phase5_Level");
    if (newest == Phase5_Level) {
        settings.setBool("GameLaunchFirstTime", true);
        settings.setInt("Phase5_Level", newest + 1);
        settings.flush();
    }
    pv::replaceScene(Phase5_LevelSelection::scene(), pv::roundFade(1.0f));
}
