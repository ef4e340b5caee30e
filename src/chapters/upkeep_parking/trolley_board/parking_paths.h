#pragma once
// The path rules of the trolley-parking puzzle, apart from any screen. A finger on a trolley
// starts its path afresh; a finger on a path cuts it there; dragging adds the cell under the
// finger to the picked path, one neighbouring cell at a time, straight on or through a quarter
// turn, never back the way it came. Dragging onto one's own path shortens it, dragging back onto
// one's own trolley starts again, and other trolleys' paths, start cells and stands block the
// way. A path is finished when it enters its own stand; the level is solved at the touch end
// that finds every path finished.
//
// Neighbourhood and direction are measured on the cells' centres and hit boxes alone, never on
// cell numbers, so the same rules serve every layout. The scene shows what `look` says and plays
// what the answers of the three touch calls say; it keeps no path state of its own.

#include "chapters/upkeep_parking/trolley_board/parking_levels.h"

#include <vector>

namespace parking {

/// The direction of a path step.
enum class Direction : int { None = 0, Right = 1, Up = 2, Left = 3, Down = 4 };

/// The rotation of a trolley or a link facing that way: 90 right, -90 left, 0 up, 180 down.
float facing(Direction d);

/// How a cell shows the path through it (the piece on the cell, and the half segment from its
/// centre towards the next cell). Only cells that a path leaves show anything.
struct CellLook {
    bool shown = false;
    int colour = 0;          ///< the trolley's number
    int piece = 0;           ///< 0 straight, 1 to 4 the corners (see pieceFor)
    float pieceRotation = 0; ///< degrees clockwise
    float pieceLift = 0;     ///< design units above the centre (corners sit one unit higher)
    float linkRotation = 0;  ///< the link points this way: 90 right, -90 left, 0 up, 180 down
    bool linkFlipped = false;
};

class ParkingBoard {
public:
    /// The board of a level 1 to 20; the ratios are the design-space factors.
    explicit ParkingBoard(int level, float ratioX = 1, float ratioY = 1);

    int level() const { return level_; }
    int cellCount() const { return static_cast<int>(centres_.size()); }
    int trolleyCount() const { return static_cast<int>(trolleys_.size()); }

    // Geometry, in the scene layer's space ----------------------------------------------------
    pv::Vec2 cellCentre(int cell) const { return centres_[idx(cell)]; }
    /// The cell's hit box: its box picture at the level's scale, around its centre.
    pv::Rect cellBox(int cell) const;
    /// The trolley's bounding box as it stands on its start cell, turned the way it faces.
    pv::Rect trolleyBox(int trolley) const;
    int startCell(int trolley) const { return trolleys_[idx(trolley)].startCell; }
    int standCell(int trolley) const { return trolleys_[idx(trolley)].standCell; }
    float trolleyRotation(int trolley) const { return trolleys_[idx(trolley)].trolleyRotation; }
    float standRotation(int trolley) const { return trolleys_[idx(trolley)].standRotation; }

    // Touch -----------------------------------------------------------------------------------
    enum class Pick { Nothing, Trolley, Path };
    struct Began {
        Pick pick = Pick::Nothing;
        int trolley = 0;
    };
    /// A finger goes down: picks a trolley (its path is wiped) or a path cell (the path is cut
    /// there), trolley 1 and its path first; nothing else changes when it picks nothing.
    Began touchBegan(pv::Vec2 point);

    struct Moved {
        bool moveSound = false; ///< the path changed: the rolling sound starts again
        int standReached = 0;   ///< the trolley whose path entered its stand, 0 none
    };
    /// The finger moves: the selected path grows, shrinks or starts again as the rules say.
    Moved touchMoved(pv::Vec2 point);

    /// The finger lifts: a path that is only its start cell is dropped. Answers true when every
    /// path is finished (the level is solved).
    bool touchEnded(pv::Vec2 point);

    // State -----------------------------------------------------------------------------------
    int selectedTrolley() const { return selected_; }
    Direction lastDirection() const { return lastDirection_; }
    int headCell() const { return headCell_; }
    /// The path's cells in order, its start cell first.
    const std::vector<int>& pathCells(int trolley) const { return paths_[idx(trolley)].cells; }
    /// The turn (0, +90 or -90) the trolley makes as it drives into each step; step 1 is 0.
    const std::vector<int>& turnAngles(int trolley) const { return paths_[idx(trolley)].turns; }
    bool isConnected(int trolley) const { return paths_[idx(trolley)].connected; }
    bool solved() const;
    /// 100 while the cell is on no path, else the direction of the step that entered it (the
    /// start cell: its first step's direction, 1 while there is none).
    int cellTag(int cell) const { return tags_[idx(cell)]; }
    const CellLook& look(int cell) const { return looks_[idx(cell)]; }

    /// The corner picture (1 to 4) of a turn from one direction to another, 0 when straight.
    static int pieceFor(Direction from, Direction to);
    /// The turn of a step from one direction to another: +90 (clockwise), -90, or 0.
    static int turnFor(Direction from, Direction to);

    static constexpr int kFree = 100;

private:
    struct Path {
        std::vector<int> cells;
        std::vector<int> turns;
        bool connected = false;
    };

    static size_t idx(int n) { return static_cast<size_t>(n - 1); }
    int stepOf(int trolley, int cell) const; // 1-based, 0 when absent
    void clearFrom(int trolley, int step);
    void startAfresh(int trolley);
    void headAt(int cell);
    bool isOtherTrolleysSpot(int cell) const;
    Direction directionTo(pv::Vec2 point) const;
    void extend(int cell, Direction dir, Moved& answer);

    int level_;
    float ratioX_, ratioY_;
    std::vector<pv::Vec2> centres_;
    std::vector<TrolleySpot> trolleys_;
    std::vector<Path> paths_;
    std::vector<int> tags_;
    std::vector<CellLook> looks_;
    int selected_ = 0;
    Direction lastDirection_ = Direction::None;
    int headCell_ = 0;
    pv::Vec2 headPoint_;
};

} // namespace parking
