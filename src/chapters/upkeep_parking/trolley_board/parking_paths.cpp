/*
 * Turns finger points into edits of the trolleys' cell paths. touchBegan chooses a path and sets
 * its head, touchMoved tests the finger against the hit boxes and extends, cuts or restarts that
 * path, and touchEnded drops a path that never left its start. Tags, looks and path vectors
 * describe the same state, so extend, clearFrom and startAfresh change them together. The head
 * cell, head point and last direction must follow such an edit, because the next move is measured
 * from them.
 */
#include "chapters/upkeep_parking/trolley_board/parking_paths.h"

#include <algorithm>
#include <cmath>

namespace parking {

namespace {

// Opposite directions differ by 2: Right 1 and Left 3, Up 2 and Down 4. None is ruled out first
// because 0 and Up differ by 2 as well.
bool opposite(Direction a, Direction b) {
    return a != Direction::None && b != Direction::None && std::abs(static_cast<int>(a) - static_cast<int>(b)) == 2;
}

bool horizontal(Direction d) { return d == Direction::Right || d == Direction::Left; }

} // namespace

float facing(Direction d) {
    switch (d) {
    case Direction::Right: return 90;
    case Direction::Left: return -90;
    case Direction::Down: return 180;
    default: return 0;
    }
}

// The trolleys are copied from the level table because extend turns them and their stands, and the
// table is shared between boards.
ParkingBoard::ParkingBoard(int level, float ratioX, float ratioY)
    : level_(std::clamp(level, 1, kLevelCount)), ratioX_(ratioX), ratioY_(ratioY) {
    const auto& layout = levelLayout(level_);
    for (auto c : layout.cells) centres_.emplace_back(c.x * ratioX, c.y * ratioY);
    trolleys_ = layout.trolleys;
    paths_.resize(trolleys_.size());
    tags_.assign(centres_.size(), kFree);
    looks_.resize(centres_.size());
}

pv::Rect ParkingBoard::cellBox(int cell) const {
    const float s = cellBoxScale(level_);
    const pv::Size size{kCellBoxPicture.width * s * ratioX_, kCellBoxPicture.height * s * ratioY_};
    const auto c = cellCentre(cell);
    return {c.x - size.width / 2, c.y - size.height / 2, size.width, size.height};
}

pv::Rect ParkingBoard::trolleyBox(int trolley) const {
    const float s = trolleyScale(level_) * (ratioX_ + ratioY_) / 2;
    const float w = kTrolleyPicture.width * s, h = kTrolleyPicture.height * s;
    // The box is laid out around the anchor, so turning shifts it. At scale 1 a trolley facing up
    // reaches 60.5 left and 49.5 right of its cell centre; facing right, it reaches 60.5 above and
    // 49.5 below.
    const pv::Rect local{-kTrolleyAnchor.x * w, -kTrolleyAnchor.y * h, w, h};
    const float r = pv::degreesToRadians(trolleyRotation(trolley));
    const auto c = cellCentre(startCell(trolley));
    // Clockwise with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
    const pv::Affine turn{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), c.x, c.y};
    return turn.applyRect(local);
}

int ParkingBoard::stepOf(int trolley, int cell) const {
    const auto& cells = pathCells(trolley);
    auto it = std::find(cells.begin(), cells.end(), cell);
    return it == cells.end() ? 0 : static_cast<int>(it - cells.begin()) + 1;
}

// Frees the given step and those after it. Cutting a five-cell path at step 3 frees cells 3 to 5,
// hides the look of cell 2 and keeps two cells. The tag of cell 2 stays, since headAt reads it.
// The head and the connected flag are left to the callers.
void ParkingBoard::clearFrom(int trolley, int step) {
    auto& path = paths_[idx(trolley)];
    for (size_t j = static_cast<size_t>(std::max(step, 1) - 1); j < path.cells.size(); ++j) {
        const int c = path.cells[j];
        looks_[idx(c)] = {};
        tags_[idx(c)] = kFree;
    }
    // The cell before the cut shows its piece and link only while a step leaves it.
    if (step >= 2 && static_cast<size_t>(step) <= path.cells.size() + 1)
        looks_[idx(path.cells[static_cast<size_t>(step) - 2])] = {};
    path.cells.resize(std::min(path.cells.size(), static_cast<size_t>(std::max(step, 1) - 1)));
    path.turns.resize(path.cells.size());
}

void ParkingBoard::startAfresh(int trolley) {
    clearFrom(trolley, 1);
    auto& path = paths_[idx(trolley)];
    const int start = startCell(trolley);
    path.cells = {start};
    path.turns = {0};
    path.connected = false;
    // Right stands in until the first step sets the real direction; the cell must not stay kFree
    // while it is on a path.
    tags_[idx(start)] = static_cast<int>(Direction::Right);
    lastDirection_ = Direction::None;
    headCell_ = start;
    headPoint_ = cellCentre(start);
}

void ParkingBoard::headAt(int cell) {
    headCell_ = cell;
    headPoint_ = cellCentre(cell);
    // The tag gives back the direction in which the path entered this cell, so the cell must still
    // be tagged when this runs.
    lastDirection_ = static_cast<Direction>(tags_[idx(cell)]);
}

bool ParkingBoard::isOtherTrolleysSpot(int cell) const {
    for (int t = 1; t <= trolleyCount(); ++t) {
        if (t != selected_ && (startCell(t) == cell || standCell(t) == cell)) return true;
    }
    return false;
}

ParkingBoard::Began ParkingBoard::touchBegan(pv::Vec2 point) {
    for (int t = 1; t <= trolleyCount(); ++t) {
        if (trolleyBox(t).contains(point)) {
            selected_ = t;
            startAfresh(t);
            return {Pick::Trolley, t};
        }
        const auto cells = pathCells(t); // a copy: the cut below changes the path
        for (int c : cells) {
            if (c == startCell(t) || !cellBox(c).contains(point)) continue;
            selected_ = t;
            paths_[idx(t)].connected = false;
            const int s = stepOf(t, c);
            // The start cell was skipped above, so s is at least 2 and a previous cell exists.
            // Touching 8 on the path 7, 8, 9 puts the head on 7 and frees 8 and 9.
            headAt(cells[static_cast<size_t>(s) - 2]);
            clearFrom(t, s);
            return {Pick::Path, t};
        }
    }
    return {};
}

// The finger must be more than 80 design units from the head along one axis and within half a box
// across the other. At ratio 1, a finger 90 right of the head and 10 above it gives Right; a
// diagonal one gives None.
Direction ParkingBoard::directionTo(pv::Vec2 p) const {
    const auto box = cellBox(1);
    const float h = box.size.height, w = box.size.width;
    const pv::Vec2 head = headPoint_;
    if (p.x - head.x > 80 * ratioX_ && std::abs(p.y - head.y) < 0.5f * h) return Direction::Right;
    if (head.x - p.x > 80 * ratioX_ && std::abs(p.y - head.y) < 0.5f * h) return Direction::Left;
    if (p.y - head.y > 80 * ratioY_ && std::abs(p.x - head.x) < 0.5f * w) return Direction::Up;
    if (head.y - p.y > 80 * ratioY_ && std::abs(p.x - head.x) < 0.5f * w) return Direction::Down;
    return Direction::None;
}

ParkingBoard::Moved ParkingBoard::touchMoved(pv::Vec2 point) {
    Moved answer;
    if (selected_ == 0 || pathCells(selected_).empty()) return answer;
    const float h = cellBox(1).size.height;
    for (int c = 1; c <= cellCount(); ++c) {
        if (!cellBox(c).contains(point)) continue;
        if (headPoint_.distance(point) >= 1.5f * h) continue;
        if (isOtherTrolleysSpot(c)) return answer;
        const Direction dir = directionTo(point);
        if (dir == Direction::None) continue;
        auto& path = paths_[idx(selected_)];
        // This test comes before the tag tests because the start cell is step 1 of its own path,
        // and the cut below needs a step before the one it removes.
        if (trolleyBox(selected_).contains(point) || c == startCell(selected_)) {
            answer.moveSound = true;
            startAfresh(selected_);
        } else if (tags_[idx(c)] == kFree) {
            if (!path.connected && !opposite(dir, lastDirection_)) extend(c, dir, answer);
        } else if (const int s = stepOf(selected_, c); s >= 1) {
            // A cell on another trolley's path gives step 0 and never gets here, so the move is
            // ignored. Cutting also reopens a path that had reached its stand.
            path.connected = false;
            answer.moveSound = true;
            headAt(path.cells[static_cast<size_t>(s) - 2]);
            clearFrom(selected_, s);
        }
    }
    return answer;
}

void ParkingBoard::extend(int cell, Direction dir, Moved& answer) {
    answer.moveSound = true;
    auto& t = trolleys_[idx(selected_)];
    auto& path = paths_[idx(selected_)];
    const int from = headCell_;
    // The first step has no earlier direction, so it gives the start cell its tag and turns the
    // trolley the way it will leave.
    if (lastDirection_ == Direction::None) {
        tags_[idx(from)] = static_cast<int>(dir);
        t.trolleyRotation = facing(dir);
    }
    CellLook& look = looks_[idx(from)];
    look.shown = true;
    look.colour = selected_;
    // The piece belongs to the cell being left, as its shape depends on both the way in and the
    // way out. Entering upwards and leaving to the right gives corner 1.
    look.piece = pieceFor(lastDirection_, dir);
    if (look.piece == 0) {
        look.pieceRotation = horizontal(dir) ? 90 : 0;
        look.pieceLift = 0;
    } else {
        look.pieceRotation = 0;
        look.pieceLift = 1 * ratioY_;
    }
    look.linkRotation = facing(dir);
    look.linkFlipped = dir == Direction::Left || dir == Direction::Down;

    path.turns.push_back(turnFor(lastDirection_, dir));
    path.cells.push_back(cell);
    tags_[idx(cell)] = static_cast<int>(dir);
    lastDirection_ = dir;
    headCell_ = cell;
    headPoint_ = cellCentre(cell);

    if (cell == t.standCell) {
        t.standRotation = horizontal(dir) ? 90 : 0;
        path.connected = true;
        answer.standReached = selected_;
    }
}

bool ParkingBoard::touchEnded(pv::Vec2 /*p*/) {
    // A longer path stays selected with its head in place, so a later drag that began on nothing
    // can still extend it.
    if (selected_ != 0 && pathCells(selected_).size() == 1) {
        clearFrom(selected_, 1);
        selected_ = 0;
        headCell_ = 0;
        lastDirection_ = Direction::None;
    }
    return solved();
}

bool ParkingBoard::solved() const {
    return std::all_of(paths_.begin(), paths_.end(), [](const Path& p) { return p.connected; });
}

int ParkingBoard::pieceFor(Direction from, Direction to) {
    using D = Direction;
    if (from == D::None || from == to) return 0;
    if ((from == D::Up && to == D::Right) || (from == D::Left && to == D::Down)) return 1;
    if ((from == D::Up && to == D::Left) || (from == D::Right && to == D::Down)) return 2;
    if ((from == D::Down && to == D::Left) || (from == D::Right && to == D::Up)) return 3;
    if ((from == D::Down && to == D::Right) || (from == D::Left && to == D::Up)) return 4;
    return 0;
}

int ParkingBoard::turnFor(Direction from, Direction to) {
    using D = Direction;
    if (from == D::None || from == to || opposite(from, to)) return 0;
    // Clockwise order: up, right, down, left.
    auto order = [](D d) { return d == D::Up ? 0 : d == D::Right ? 1 : d == D::Down ? 2 : 3; };
    // Counts quarter turns clockwise, adding 4 to avoid a negative remainder. Up to Right gives 1,
    // so 90; Right to Up gives 3, so -90.
    return (order(to) - order(from) + 4) % 4 == 1 ? 90 : -90;
}

} // namespace parking
