#pragma once
// The ordinary players of the scenes: for each scene the game has, how to bring the game into it
// and how to play it from wherever it stands to its end, by touch alone. The play tests, rough
// play (which hands every scene to its player after mashing it) and the whole-game test all use
// these, so each scene is played by one player wherever it is played.
//
// Each part of the game lists its scenes' players in its own file under players/; a new scene is
// one entry there.

#include "platform/scene/scene.h"
#include "tools/play/play.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pv::play {

struct ScenePlay {
    /// The scene as the driver names it.
    std::string name;
    /// From any scene, brings the game into this one (as the scene's play test starts it),
    /// or fails. It may reach into the game (hand-over globals, a direct scene change) where
    /// the scene can only be reached through scenes before it.
    std::function<void(Play&)> enter;
    /// From anywhere inside this scene, half played or not, plays it to its end by touch
    /// alone, or fails. Its end is another scene on show, or, for a chapter's last scene,
    /// the panel's next button pulsing with this scene still on show.
    std::function<void(Play&)> finish;
    /// A stand-in until the scene's own player is written: it only checks that the scene
    /// still leads out to the map.
    bool standIn = false;
};

/// Every scene's player, in the order a child meets the scenes.
const std::vector<ScenePlay>& scenePlays();
/// The player of the scene of that name, or null.
const ScenePlay* findScenePlay(const std::string& name);

/// From the chapter map, plays chapter 1 to 8 to its end scene by scene with their players:
/// taps its place on the map, then finishes each scene that comes until the chapter's end: the
/// next button pulsing, or the chapter's first scene on show again (the trolley park's level map
/// after a level won).
/// Fails when a scene has no player, or a stand-in, or the chapter does not end.
void playChapter(Play& play, int chapter);

// Ways through the menus ----------------------------------------------------------------------
/// From any scene to the title screen, with the back key (and the panel where it lacks one).
void toTitle(Play& play);
/// On the title, taps its play button until the map comes, as a child taps again when nothing
/// happens; false when the map does not come.
bool playToMap(Play& play);
/// Chapter 1 to 8's place on the map, when the map shows it.
std::optional<Box> chapterPlace(Play& play, int chapter);
/// From any scene to the chapter map.
void toChapterMap(Play& play);
/// From any scene through the map into chapter 1 to 8, by the chapter's place on the map;
/// waits until a scene other than the map is on show.
void openChapter(Play& play, int chapter);
/// The stand-in's finish: the scene still leads out to the map, by the back key or the panel.
void leadsToTheMap(Play& play);
/// An enter that goes to the map, sets the hand-over globals (`handOver`) and changes to the
/// scene `make` makes directly, as the scene before it would, then waits until `name` is on show.
std::function<void(Play&)> opensDirectly(std::string name, std::function<void()> handOver,
                                         std::function<Ref<Scene>()> make);
/// Closes the panel's column where it stands open over the scene, as a child taps the gear
/// again; its buttons take a touch before anything under them. True when it was open.
bool closePanel(Play& play);
/// The chapter has ended: the panel's next button is on the screen and pulsing (or, in the last
/// chapter, which has no next, the finish menu's menu button).
bool nextButtonPulses(Play& play);

} // namespace pv::play
