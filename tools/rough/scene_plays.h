#pragma once
// The ordinary players of the scenes, as rough play calls them: for each scene, how to bring the
// game into it and how to play it from wherever it stands to its end. The title screen and the
// chapter map are here; each chapter adds its own from its play test's folder:
//
//     // tests/chapters/<chapter>/rough_plays.cpp
//     #include "tools/rough/scene_plays.h"
//     namespace {
//     const pv::rough::RegisterScenePlay stall{{
//         "Phase_1",
//         [](pv::rough::Play& play) { pv::rough::openChapter(play, 1); },
//         [](pv::rough::Play& play) { /* pick, throw out, restock, until the weighing scene */ },
//     }};
//     }
//
// and in that folder's CMakeLists.txt: `plumvale_rough_plays(stall_rough_plays rough_plays.cpp
// SCENES Phase_1)`. See docs/rough-play.md.

#include "platform/scene/scene.h"
#include "tools/rough/play.h"

#include <functional>
#include <string>
#include <vector>

namespace pv::rough {

struct ScenePlay {
    /// The scene as the driver names it.
    std::string name;
    /// From any scene, brings the game into this one (as the scene's play test starts it),
    /// or fails. It may reach into the game (hand-over globals, a direct scene change) where
    /// the scene's play test does.
    std::function<void(Play&)> enter;
    /// From anywhere inside this scene, half played or not, plays it to its end by touch
    /// alone, or fails. Rough play calls it after its inputs.
    std::function<void(Play&)> finish;
    /// A stand-in until the scene's own player is written: it only checks that the scene
    /// still leads out to the map. A player of the same name that is not a stand-in wins.
    bool standIn = false;
};

/// Every scene play, one a scene, in the order they were added.
std::vector<const ScenePlay*> scenePlays();
const ScenePlay* findScenePlay(const std::string& name);

/// Adds a scene play when the program starts.
struct RegisterScenePlay {
    explicit RegisterScenePlay(ScenePlay play);
};

// Ways through the menus, for scene plays -----------------------------------------------------
/// From any scene to the title screen, with the back key (and the panel where it lacks one).
void toTitle(Play& play);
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

} // namespace pv::rough
