// The players of chapters 3 to 6: the food counter, the shop cleaning and delivery, the trolley
// parking and the recycling yard. Stand-ins for now: the level map is opened from the chapter map
// and must still open level 1; the puzzle is opened through level 1; each must still lead out to
// the map.
#include "tools/play/players/players.h"

namespace pv::play {
namespace {

constexpr const char* kLevels = "Phase5_LevelSelection";
constexpr const char* kPuzzle = "Phase5_TrolyParking";

// Level 1's button: the level buttons carry their number as their tag.
std::optional<Box> levelButton(Play& play, int level) {
    for (const auto& s : play.nodes())
        if (s.tag == level && s.touchable() && s.box.w > 90 && s.box.w < 150) return s.box;
    return std::nullopt;
}

void enterLevels(Play& play) {
    if (play.scene() != kLevels) openChapter(play, 5);
    if (!play.waitForScene(kLevels, 3)) play.fail("chapter 5 does not open its level map");
}

void openLevelOne(Play& play) {
    play.wait(1.0);
    for (int tries = 0; tries < 3 && play.scene() == kLevels; ++tries) {
        auto button = levelButton(play, 1);
        if (!button) play.fail("the level map shows no button for level 1");
        play.tap(*button);
        play.waitForScene(kPuzzle, 3);
    }
    if (play.scene() != kPuzzle) play.fail("level 1's button no longer opens the puzzle");
}

void enterPuzzle(Play& play) {
    enterLevels(play);
    openLevelOne(play);
    play.wait(3.0); // touch comes on 3 s after the puzzle's build
}

} // namespace

std::vector<ScenePlay> upkeepParkingPlays() {
    return {
        {"phase3_foodview", [](Play& p) { openChapter(p, 3); }, leadsToTheMap, true},
        {"Phase4", [](Play& p) { openChapter(p, 4); }, leadsToTheMap, true},
        {kLevels, enterLevels, openLevelOne, true},
        {kPuzzle, enterPuzzle, leadsToTheMap, true},
        {"Phase6", [](Play& p) { openChapter(p, 6); }, leadsToTheMap, true},
    };
}

} // namespace pv::play
