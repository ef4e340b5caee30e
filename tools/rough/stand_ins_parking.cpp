// Stand-in players of the trolley park, until the chapter's own play test registers its
// players: the level map is opened from the chapter map and must still open level 1; the
// puzzle is opened through level 1 and must still lead out to the map after rough play.
#include "tools/rough/scene_plays.h"

namespace {
using pv::rough::Play;

constexpr const char* kLevels = "Phase5_LevelSelection";
constexpr const char* kPuzzle = "Phase5_TrolyParking";

// Level 1's button: the level buttons carry their number as their tag.
std::optional<pv::rough::Box> levelButton(Play& play, int level) {
    for (const auto& s : play.nodes())
        if (s.tag == level && s.touchable() && s.box.w > 90 && s.box.w < 150) return s.box;
    return std::nullopt;
}

void enterLevels(Play& play) {
    if (play.scene() != kLevels) pv::rough::openChapter(play, 5);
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

const pv::rough::RegisterScenePlay levels{{kLevels, enterLevels, openLevelOne, true}};
const pv::rough::RegisterScenePlay puzzle{{kPuzzle, enterPuzzle, pv::rough::leadsToTheMap, true}};

} // namespace
