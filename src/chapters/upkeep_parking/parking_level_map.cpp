/*
 * Lays out the level buttons and turns a tap into a scene change. The stored "Phase5_Level"
 * setting decides in build which buttons are bright, and touchBegan then reads that opacity
 * instead of the setting. The tapped button's tag goes into the global Phase5_Level, which the
 * puzzle reads when it is built, so it has to be set before GotoPlayeArea runs.
 */
#include "chapters/upkeep_parking/parking_level_map.h"

#include "app/globals.h"
#include "app/navigation.h"
#include "chapters/upkeep_parking/parking_puzzle.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"
#include "shell/particle_setup.h"

#include <string>

namespace {

constexpr int kShareCode = 51; // ShareView_Phase5_LevelSelection
constexpr int kLevels = 20;
constexpr NameFormat kLevelButton{"Phase5_level_%d.png", {1, kLevels}};
constexpr float kRowY[] = {590, 455, 320, 185};

// Five buttons to a row, counted from 1: button 7 is in column 1 of row 1, at (380, 455). An i
// above 20 would read past the end of kRowY.
pv::Vec2 buttonPoint(int i) { return {245.0f + 135.0f * static_cast<float>((i - 1) % 5), kRowY[(i - 1) / 5]}; }

} // namespace

std::vector<NameFormat> Phase5_LevelSelection::formedNames() { return {kLevelButton}; }

bool Phase5_LevelSelection::build() {
    runningViewForShare = kShareCode;
    after(1.5f, &Phase5_LevelSelection::SetKeypadON);
    SetTouchOffWithDuration(1.0f);
    addSettingPanel();

    addBackdrop("Ph5_bg-ipad.png", "Ph5_bg-iphone.png", 0);
    addPicture(*this, "Ph5_LevelMap_1.png", {512, 384}, 0, Fit::Design);
    addPicture(*this, "Phase5_popup-back-ipad.png", {512, 384}, 0, Fit::Design, 3);
    addPicture(*this, "Phase5_popup-big.png", {512, 384}, 0, Fit::Design);

    for (int i = 1; i <= kLevels; ++i) {
        auto button = addPicture(*this, kLevelButton(i), buttonPoint(i), 10, Fit::Mean);
        button->setTag(i);
        button->setOpacity(kLocked);
        // A stored 3 brightens buttons 1 to 3. Finishing the last level stores 21, which simply
        // leaves all of them bright.
        if (i <= pv::storage::settings().getInt("Phase5_Level")) button->setOpacity(kPlayable);
        levelButtons.push_back(button);
    }
    burst_ = addParticleBurst(100);
    return true;
}

// A bright button pulses, sparkles, and opens its level a second later.
void Phase5_LevelSelection::touchBegan(pv::Vec2 point) {
    touchPoint_ = point;
    for (auto& button : levelButtons) {
        if (button->opacity() != kPlayable || !button->boundingBox().contains(point)) continue;
        // Touch goes off for the second before the scene changes, so that another tap cannot pick
        // a different level or schedule a second change.
        setTouchEnabled(false);
        // scaleTo sets an absolute scale, so both steps carry RatioMean() to end at the button's
        // fitted size.
        button->run(pv::sequence(pv::scaleTo(0.25f, 1.1f * RatioMean()), pv::scaleTo(0.25f, RatioMean())));
        Phase5_Level = button->tag();
        burst_->ShowParticle(false, button->position(), 0.1f);
        after(1.0f, &Phase5_LevelSelection::GotoPlayeArea);
        return;
    }
}

void Phase5_LevelSelection::touchMoved(pv::Vec2 point) { touchPoint_ = point; }

void Phase5_LevelSelection::touchEnded(pv::Vec2 point) {
    touchPoint_ = point;
    pv::logf("level map touch %f %f", static_cast<double>(point.x), static_cast<double>(point.y));
}

void Phase5_LevelSelection::GotoPlayeArea() { pv::replaceScene(Phase5_TrolyParking::scene(), pv::roundFade(1.0f)); }

void Phase5_LevelSelection::GotoMainLevelScreen() { pv::replaceScene(chapterMapScene(), pv::roundFade(1.0f)); }
