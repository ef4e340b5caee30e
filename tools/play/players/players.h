#pragma once
// Each part of the game's scene players, in the order a child meets the scenes; scene_plays.cpp
// puts them in one table.

#include "tools/play/scene_plays.h"

#include <vector>

namespace pv::play {

std::vector<ScenePlay> menuPlays();
std::vector<ScenePlay> stallShelvesPlays();
std::vector<ScenePlay> checkoutPlays();
std::vector<ScenePlay> upkeepParkingPlays();
std::vector<ScenePlay> treatsUniformPlays();

} // namespace pv::play
