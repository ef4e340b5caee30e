#pragma once
// Finds paths for every trolley of a board, for the trolley park's player and the board's tests:
// the cells a finger can step between under the path rules (a row or column neighbour, more than
// 80 units and less than one and a half cell heights away), no cell used twice, no path through
// another trolley's start or stand.

#include "chapters/upkeep_parking/trolley_board/parking_paths.h"

#include <cmath>
#include <deque>
#include <optional>
#include <vector>

namespace parking::testing {

/// What the solver needs to know of a board: where its cells are, how large a cell's hit box
/// is, and each trolley's start and stand cell (numbered from 1, in the order of `centres`).
struct Puzzle {
    std::vector<pv::Vec2> centres;
    pv::Size box;
    struct Trolley {
        int start = 0, stand = 0;
    };
    std::vector<Trolley> trolleys;

    int cellCount() const { return static_cast<int>(centres.size()); }
    int trolleyCount() const { return static_cast<int>(trolleys.size()); }
    int startCell(int t) const { return trolleys[static_cast<size_t>(t - 1)].start; }
    int standCell(int t) const { return trolleys[static_cast<size_t>(t - 1)].stand; }
};

/// The puzzle of a board as the level table has it.
inline Puzzle puzzleOf(const ParkingBoard& board) {
    Puzzle p;
    for (int c = 1; c <= board.cellCount(); ++c) p.centres.push_back(board.cellCentre(c));
    p.box = board.cellBox(1).size;
    for (int t = 1; t <= board.trolleyCount(); ++t) p.trolleys.push_back({board.startCell(t), board.standCell(t)});
    return p;
}

class Solver {
public:
    explicit Solver(Puzzle puzzle) : board_(std::move(puzzle)), used_(static_cast<size_t>(board_.cellCount() + 1)) {
        for (int a = 1; a <= board_.cellCount(); ++a) {
            next_.emplace_back();
            for (int b = 1; b <= board_.cellCount(); ++b)
                if (a != b && steps(centre(a), centre(b), board_.box)) next_.back().push_back(b);
        }
    }

    /// One path a trolley (start cell first, stand cell last), or nothing when none exists.
    std::optional<std::vector<std::vector<int>>> solve() {
        paths_.assign(static_cast<size_t>(board_.trolleyCount()), {});
        if (!place(1)) return std::nullopt;
        return paths_;
    }

private:
    pv::Vec2 centre(int cell) const { return board_.centres[static_cast<size_t>(cell - 1)]; }
    static bool steps(pv::Vec2 a, pv::Vec2 b, pv::Size box) {
        const float dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
        if (a.distance(b) >= 1.5f * box.height) return false;
        return (dx > 80 && dy < 0.5f * box.height) || (dy > 80 && dx < 0.5f * box.width);
    }

    bool blocked(int cell, int trolley) const {
        if (used_[static_cast<size_t>(cell)]) return true;
        for (int t = 1; t <= board_.trolleyCount(); ++t)
            if (t != trolley && (board_.startCell(t) == cell || board_.standCell(t) == cell)) return true;
        return false;
    }

    /// Every trolley from `trolley` on can still reach its stand through free cells.
    bool reachable(int trolley) const {
        for (int t = trolley; t <= board_.trolleyCount(); ++t) {
            std::vector<bool> seen(used_.size());
            std::deque<int> queue{board_.startCell(t)};
            seen[static_cast<size_t>(board_.startCell(t))] = true;
            bool found = false;
            while (!queue.empty() && !found) {
                int c = queue.front();
                queue.pop_front();
                for (int n : next_[static_cast<size_t>(c - 1)]) {
                    if (n == board_.standCell(t)) found = true;
                    if (seen[static_cast<size_t>(n)] || blocked(n, t)) continue;
                    seen[static_cast<size_t>(n)] = true;
                    queue.push_back(n);
                }
            }
            if (!found) return false;
        }
        return true;
    }

    bool place(int trolley) {
        if (trolley > board_.trolleyCount()) return true;
        if (!reachable(trolley)) return false;
        auto& path = paths_[static_cast<size_t>(trolley - 1)];
        path = {board_.startCell(trolley)};
        used_[static_cast<size_t>(path[0])] = true;
        bool done = grow(trolley, path);
        if (!done) used_[static_cast<size_t>(path[0])] = false;
        return done;
    }

    bool grow(int trolley, std::vector<int>& path) {
        for (int n : next_[static_cast<size_t>(path.back() - 1)]) {
            if (n == board_.standCell(trolley)) {
                path.push_back(n);
                used_[static_cast<size_t>(n)] = true;
                if (place(trolley + 1)) return true;
                used_[static_cast<size_t>(n)] = false;
                path.pop_back();
                continue;
            }
            if (blocked(n, trolley)) continue;
            path.push_back(n);
            used_[static_cast<size_t>(n)] = true;
            if (grow(trolley, path)) return true;
            used_[static_cast<size_t>(n)] = false;
            path.pop_back();
        }
        return false;
    }

    Puzzle board_;
    std::vector<std::vector<int>> next_;
    std::vector<bool> used_;
    std::vector<std::vector<int>> paths_;
};

} // namespace parking::testing
