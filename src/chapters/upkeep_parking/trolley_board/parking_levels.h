#pragma once
// The twenty trolley-parking levels as the game's own table: where each cell of a board stands,
// where each trolley starts and where its stand is, and the picture sizes that make a cell box
// about one grid step. The scene, the path rules and the baked board pictures all read this
// one table, so a board never disagrees with its cells.

#include "platform/base/geometry.h"

#include <array>
#include <span>
#include <vector>

namespace parking {

inline constexpr int kLevelCount = 20;

/// Cells of each level (index = level, 0 and past 20 hold 0).
inline constexpr std::array<int, 22> LevelMaxBox = {0,  25, 25, 16, 18, 19, 24, 22, 33, 29, 38,
                                                    25, 30, 25, 30, 30, 32, 32, 39, 39, 40, 0};
/// Trolleys of each level.
inline constexpr std::array<int, 25> LevelMaxTroly = {0, 1, 3, 2, 2, 3, 4, 2, 3, 3, 3, 4, 4,
                                                      4, 4, 4, 5, 4, 5, 5, 5, 0, 0, 0, 0};
/// Size number in the trolley and stand file names.
inline constexpr std::array<int, 25> LevelBoxSize = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                     1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};

/// One trolley of a level: the cells it starts on and parks on (numbered from 1) and how it and
/// its stand are turned at the start (degrees clockwise, 0 facing up).
struct TrolleySpot {
    int startCell = 0;
    int standCell = 0;
    float trolleyRotation = 0;
    float standRotation = 0;
};

/// A level's board: cell centres in design units (cell n is cells[n - 1]) and its trolleys
/// (trolley t is trolleys[t - 1], drawn in colour t).
struct LevelLayout {
    std::span<const pv::Vec2> cells;
    std::vector<TrolleySpot> trolleys;
};

/// The layout of a level 1 to 20 (a number outside that range gives the nearest level).
const LevelLayout& levelLayout(int level);

// Picture sizes are rules of the game: they decide which cell a finger is on.
/// The invisible hit box of a cell, before its level's scale. At every level's scale it stays a
/// little under the level's grid step, so that no two cells' boxes overlap: a finger is on one
/// cell at a time, a diagonal cell's box lies beyond half a box from the head's row and column,
/// and a cell two steps away lies beyond the one and a half box heights that a move may reach.
inline constexpr pv::Size kCellBoxPicture{124, 124};
/// A trolley seen from above, facing up; its anchor (0.55, 0.5) is the middle of its body.
inline constexpr pv::Size kTrolleyPicture{110, 100};
inline constexpr pv::Vec2 kTrolleyAnchor{0.55f, 0.5f};
/// A parking stand, centred on its cell.
inline constexpr pv::Size kStandPicture{112, 112};
/// A path piece (straight or corner) and the half segment towards the next cell.
inline constexpr pv::Size kPathPicture{104, 104};

/// Scale of the cell boxes: about one grid step in every level.
float cellBoxScale(int level);
/// Scale of the path pieces and links.
float pathScale(int level);
/// Scale of the trolleys and stands (smaller on the dense boards).
float trolleyScale(int level);

/// The distance between neighbouring cells of a level (its smallest row or column step).
float gridStep(int level);

} // namespace parking
