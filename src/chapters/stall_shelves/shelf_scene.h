#pragma once
// What the two chapter-2 scenes share on the screen: the shop room with its sale sign and the
// shelf stall, the twelve displays built from the wall tables, and the praise they speak.

#include "chapters/stall_shelves/shelf_wall.h"
#include "shell/base_scene.h"

#include <array>

namespace shelves {

/// The eight praise lines of a right product.
inline constexpr std::array<const char*, 8> kPraise{"GOOD JOB .mp3",       "THAT'S RIGHT .mp3", "THAT'S CORRECT .mp3",
                                                    "VERY WELL DONE .mp3", "EXCELLENT .mp3",    "MARVELOUS .mp3",
                                                    "TOO GOOD.mp3",        "CORRECT .mp3"};

/// Adds the room (wide or not, moving the scene right on the wide phones), the sale sign and
/// the stall; answers the room's picture.
pv::Ref<pv::Sprite> addShelfRoom(BaseScene& scene);

/// One unit sprite of a display, standing on its point with its feet on the shelf.
pv::Ref<pv::Sprite> addUnit(pv::Node& parent, const std::string& picture, pv::Vec2 designPoint, int z);

/// Unit sprites by [display 1..12][unit 1..3].
using UnitGrid = std::array<std::array<pv::Ref<pv::Sprite>, kUnits + 1>, kDisplays + 1>;

} // namespace shelves
