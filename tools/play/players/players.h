#pragma once
// Each part of the game's scene players, in the order a child meets the scenes; scene_plays.cpp
// puts them in one table.

#include "tools/play/players/parking_solver.h"
#include "tools/play/scene_plays.h"

#include <functional>
#include <vector>

namespace pv::play {

std::vector<ScenePlay> menuPlays();
std::vector<ScenePlay> stallShelvesPlays();
std::vector<ScenePlay> checkoutPlays();
std::vector<ScenePlay> upkeepParkingPlays();
std::vector<ScenePlay> treatsUniformPlays();

/// The trolley park's board as the screen shows it: its player solves it, its test reads it too.
parking::testing::Puzzle trolleyParkOnScreen(Play& play);
/// The shop cleaning and the recycling yard played as their players play them, a step at a time,
/// until `until` holds before a step (a test's checks half way) or the scene is over.
void playCleaningUntil(Play& play, const std::function<bool(Play&)>& until);
void playRecyclingUntil(Play& play, const std::function<bool(Play&)>& until);
/// At the till, scans `count` items as its player does, each as it comes to the belt's stop, and
/// stays there: the total shows 1.5 s after the last scan. False when they do not come.
bool scanItems(Play& play, int count);

} // namespace pv::play
