#include "chapters/upkeep_parking/trolley_board/parking_paths.h"
#include "tools/play/players/parking_solver.h"

#include <gtest/gtest.h>

#include <numeric>

using parking::Direction;
using parking::ParkingBoard;

namespace {

// Draws a path as a finger would: down on the trolley, through each cell's centre, up.
bool drawPath(ParkingBoard& board, const std::vector<int>& cells) {
    board.touchBegan(board.cellCentre(cells.front()));
    for (size_t i = 1; i < cells.size(); ++i) board.touchMoved(board.cellCentre(cells[i]));
    return board.touchEnded(board.cellCentre(cells.back()));
}

} // namespace

TEST(ParkingLevels, TablesAgreeWithTheLayouts) {
    for (int level = 1; level <= parking::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const auto& layout = parking::levelLayout(level);
        EXPECT_EQ(static_cast<int>(layout.cells.size()), parking::LevelMaxBox[static_cast<size_t>(level)]);
        EXPECT_EQ(static_cast<int>(layout.trolleys.size()), parking::LevelMaxTroly[static_cast<size_t>(level)]);
        std::vector<int> spots;
        for (const auto& t : layout.trolleys) {
            spots.push_back(t.startCell);
            spots.push_back(t.standCell);
            EXPECT_GE(t.startCell, 1);
            EXPECT_LE(t.standCell, static_cast<int>(layout.cells.size()));
        }
        std::sort(spots.begin(), spots.end());
        EXPECT_EQ(std::adjacent_find(spots.begin(), spots.end()), spots.end()) << "a cell holds two spots";
    }
    EXPECT_EQ(parking::levelLayout(20).cells[39], pv::Vec2(134, 599));
    EXPECT_EQ(parking::levelLayout(20).cells[7], pv::Vec2(236, 393));
    EXPECT_EQ(parking::levelLayout(19).cells[0], pv::Vec2(134, 599));
}

// A cell box is about one grid step but under it (neighbouring boxes never overlap), a step is
// more than the 80 units a move must cover, and a trolley fits its cell without reaching into
// the next one.
TEST(ParkingLevels, PictureSizesFitEveryGrid) {
    for (int level = 1; level <= parking::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        ParkingBoard board(level);
        const float step = parking::gridStep(level);
        const auto box = board.cellBox(1);
        EXPECT_GT(step, 80);
        EXPECT_GT(box.size.width, 0.9f * step);
        EXPECT_LT(box.size.width, step);
        for (int t = 1; t <= board.trolleyCount(); ++t) {
            const auto trolley = board.trolleyBox(t);
            EXPECT_TRUE(trolley.contains(board.cellCentre(board.startCell(t))));
            EXPECT_LT(std::max(trolley.size.width, trolley.size.height), step);
        }
    }
}

// Every level can be solved under the rules: the solver's paths, drawn as finger moves on the
// board, finish every trolley, and the stored turns bring each trolley from its first heading to
// the direction of its last step.
TEST(ParkingLevels, EveryLevelIsSolvedByTouch) {
    for (int level = 1; level <= parking::kLevelCount; ++level) {
        SCOPED_TRACE(level);
        ParkingBoard board(level);
        auto paths = parking::testing::Solver(parking::testing::puzzleOf(board)).solve();
        ASSERT_TRUE(paths.has_value()) << "no paths for level " << level;
        for (size_t t = 0; t < paths->size(); ++t) {
            const bool solved = drawPath(board, (*paths)[t]);
            EXPECT_EQ(solved, t + 1 == paths->size());
            const int trolley = static_cast<int>(t + 1);
            EXPECT_TRUE(board.isConnected(trolley));
            EXPECT_EQ(board.pathCells(trolley), (*paths)[t]);
            const auto& turns = board.turnAngles(trolley);
            const int turned = std::accumulate(turns.begin() + 2, turns.end(), 0);
            const auto last = static_cast<Direction>(board.cellTag(board.standCell(trolley)));
            EXPECT_EQ(std::fmod(board.trolleyRotation(trolley) + static_cast<float>(turned) + 720, 360.0f),
                      std::fmod(parking::facing(last) + 720, 360.0f));
        }
    }
}

// Slow drags, one move every 2 units, on every level: along the edges of rows and columns,
// through corners and along the middle of a row or column, from every cell that trolley 1's
// path can reach and, with every other trolley's path drawn, from each trolley's own cell. After
// each move every path still steps only to a row or column neighbour, no cell is on two paths
// and no path enters another trolley's spot; and a plain drag from a trolley to a free
// neighbour's centre takes that neighbour.
class ParkingDrags : public ::testing::TestWithParam<int> {
protected:
    // Row or column neighbours: one grid step apart, with no cell between them.
    static bool neighbours(const ParkingBoard& board, int a, int b) {
        const auto p = board.cellCentre(a), q = board.cellCentre(b);
        const float dx = std::abs(p.x - q.x), dy = std::abs(p.y - q.y);
        const float reach = 1.5f * parking::gridStep(board.level());
        return a != b && ((dy < 20 && dx < reach) || (dx < 20 && dy < reach));
    }

    static bool otherSpot(const ParkingBoard& board, int trolley, int cell) {
        for (int u = 1; u <= board.trolleyCount(); ++u)
            if (u != trolley && (cell == board.startCell(u) || cell == board.standCell(u))) return true;
        return false;
    }

    static void expectRulesHold(const ParkingBoard& board) {
        std::vector<int> owner(static_cast<size_t>(board.cellCount() + 1));
        for (int t = 1; t <= board.trolleyCount(); ++t) {
            const auto& cells = board.pathCells(t);
            for (size_t j = 0; j < cells.size(); ++j) {
                const int c = cells[j];
                ASSERT_EQ(owner[static_cast<size_t>(c)], 0) << "cell " << c << " on two paths";
                owner[static_cast<size_t>(c)] = t;
                ASSERT_FALSE(otherSpot(board, t, c)) << "trolley " << t << " enters " << c;
                if (j > 0) {
                    ASSERT_TRUE(neighbours(board, cells[j - 1], c))
                        << "trolley " << t << " steps from " << cells[j - 1] << " to " << c;
                }
            }
        }
    }

    // The finger, already down, slides to `to`.
    static void slide(ParkingBoard& board, pv::Vec2& finger, pv::Vec2 to) {
        const pv::Vec2 from = finger;
        const int moves = std::max(1, static_cast<int>(from.distance(to) / 2));
        for (int i = 1; i <= moves; ++i) {
            board.touchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            expectRulesHold(board);
            if (::testing::Test::HasFatalFailure()) return;
        }
        finger = to;
    }

    // Down on the trolley, its path drawn through `lead` (centre to centre), then the finger
    // slides from the last of them by each offset in turn; up where it ends.
    static void drag(ParkingBoard& board, int trolley, const std::vector<int>& lead,
                     const std::vector<pv::Vec2>& offsets) {
        board.touchBegan(board.cellCentre(board.startCell(trolley)));
        for (int c : lead) board.touchMoved(board.cellCentre(c));
        const pv::Vec2 origin = board.cellCentre(lead.empty() ? board.startCell(trolley) : lead.back());
        pv::Vec2 finger = origin;
        for (auto offset : offsets) {
            slide(board, finger, origin + offset);
            if (::testing::Test::HasFatalFailure()) return;
        }
        board.touchEnded(finger);
    }

    static std::vector<std::vector<pv::Vec2>> routes(float step) {
        std::vector<std::vector<pv::Vec2>> all;
        const float half = step / 2, far = 2.5f * step;
        for (float sx : {-1.0f, 1.0f}) {
            all.push_back({{sx * far, 0}}); // the middle of the row
            all.push_back({{0, sx * far}}); // the middle of the column
            for (float sy : {-1.0f, 1.0f}) {
                all.push_back({{0, sy * half}, {sx * far, sy * half}}); // along a row's edge
                all.push_back({{sx * half, 0}, {sx * half, sy * far}}); // along a column's edge
                all.push_back({{sx * far, sy * far}});                  // through the corners
            }
        }
        return all;
    }

    // For every cell that the trolley's path can reach (not its stand), the cells leading there.
    static std::vector<std::vector<int>> leads(const ParkingBoard& board, int trolley) {
        std::vector<std::vector<int>> found{{}};
        std::vector<bool> seen(static_cast<size_t>(board.cellCount() + 1));
        seen[static_cast<size_t>(board.startCell(trolley))] = true;
        for (size_t i = 0; i < found.size(); ++i) {
            const int from = found[i].empty() ? board.startCell(trolley) : found[i].back();
            for (int c = 1; c <= board.cellCount(); ++c) {
                if (seen[static_cast<size_t>(c)] || otherSpot(board, trolley, c) || c == board.standCell(trolley) ||
                    !neighbours(board, from, c))
                    continue;
                seen[static_cast<size_t>(c)] = true;
                found.push_back(found[i]);
                found.back().push_back(c);
            }
        }
        return found;
    }
};

TEST_P(ParkingDrags, GrowOnlyByARowOrColumnNeighbour) {
    const int level = GetParam();
    const ParkingBoard layout(level);
    const auto routes = ParkingDrags::routes(parking::gridStep(level));
    for (const auto& lead : leads(layout, 1)) {
        for (const auto& route : routes) {
            ParkingBoard board(level);
            drag(board, 1, lead, route);
            if (HasFatalFailure()) return;
        }
    }
    const auto solution = parking::testing::Solver(parking::testing::puzzleOf(layout)).solve();
    ASSERT_TRUE(solution.has_value());
    for (int t = 1; t <= layout.trolleyCount(); ++t) {
        SCOPED_TRACE("trolley " + std::to_string(t) + " among the other paths");
        ParkingBoard crowded(level);
        for (int u = 1; u <= crowded.trolleyCount(); ++u)
            if (u != t) drawPath(crowded, (*solution)[static_cast<size_t>(u - 1)]);
        for (const auto& route : routes) {
            drag(crowded, t, {}, route);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_P(ParkingDrags, APlainDragReachesEveryFreeNeighbour) {
    const int level = GetParam();
    const ParkingBoard layout(level);
    for (int t = 1; t <= layout.trolleyCount(); ++t) {
        const int start = layout.startCell(t);
        for (int n = 1; n <= layout.cellCount(); ++n) {
            if (otherSpot(layout, t, n) || !neighbours(layout, start, n)) continue;
            ParkingBoard board(level);
            drag(board, t, {}, {board.cellCentre(n) - board.cellCentre(start)});
            EXPECT_EQ(board.pathCells(t), std::vector<int>({start, n})) << "trolley " << t << " to cell " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ParkingDrags, ::testing::Range(1, parking::kLevelCount + 1));

// Level 1: one trolley on cell 24 (195, 570), its stand on cell 25 (688, 570), cells 6, 7, 8
// between them; cell 1 above the trolley, cell 9 below.
class ParkingRules : public ::testing::Test {
protected:
    ParkingBoard board{1};
    pv::Vec2 at(int cell) const { return board.cellCentre(cell); }
};

TEST_F(ParkingRules, TouchWithoutMovingLeavesNoPath) {
    EXPECT_EQ(board.touchBegan(at(24)).pick, ParkingBoard::Pick::Trolley);
    EXPECT_FALSE(board.touchEnded(at(24)));
    EXPECT_TRUE(board.pathCells(1).empty());
    EXPECT_EQ(board.selectedTrolley(), 0);
    EXPECT_EQ(board.touchBegan(at(12)).pick, ParkingBoard::Pick::Nothing);
}

TEST_F(ParkingRules, FirstStepTurnsTheTrolleyAndLaysAStraightPiece) {
    board.touchBegan(at(24));
    EXPECT_TRUE(board.touchMoved(at(6)).moveSound);
    EXPECT_EQ(board.trolleyRotation(1), 90);
    const auto& look = board.look(24);
    EXPECT_TRUE(look.shown);
    EXPECT_EQ(look.piece, 0);
    EXPECT_EQ(look.pieceRotation, 90);
    EXPECT_EQ(look.linkRotation, 90);
    EXPECT_FALSE(look.linkFlipped);
    EXPECT_EQ(board.cellTag(24), static_cast<int>(Direction::Right));
}

TEST_F(ParkingRules, TurnsLayCornersAndStoreTheirTurn) {
    struct Case {
        std::vector<int> cells;
        int piece;
        int turn;
    };
    // right then up; right then down; up then right (from 9: up to 24 is the start, so use 10).
    const Case cases[] = {{{24, 6, 2}, 3, -90}, {{24, 6, 10}, 2, 90}};
    for (const auto& c : cases) {
        ParkingBoard b(1);
        b.touchBegan(b.cellCentre(c.cells[0]));
        for (size_t i = 1; i < c.cells.size(); ++i) b.touchMoved(b.cellCentre(c.cells[i]));
        const auto& corner = b.look(c.cells[1]);
        EXPECT_EQ(corner.piece, c.piece);
        EXPECT_EQ(corner.pieceLift, 1);
        EXPECT_EQ(corner.pieceRotation, 0);
        EXPECT_EQ(b.turnAngles(1).back(), c.turn);
    }
    EXPECT_EQ(ParkingBoard::pieceFor(Direction::Up, Direction::Right), 1);
    EXPECT_EQ(ParkingBoard::pieceFor(Direction::Left, Direction::Down), 1);
    EXPECT_EQ(ParkingBoard::pieceFor(Direction::Down, Direction::Right), 4);
    EXPECT_EQ(ParkingBoard::turnFor(Direction::Left, Direction::Up), 90);
    EXPECT_EQ(ParkingBoard::turnFor(Direction::Down, Direction::Left), 90);
}

TEST_F(ParkingRules, MovesThatMatchNoRuleAddNothing) {
    board.touchBegan(at(24));
    board.touchMoved(at(6));
    const auto before = board.pathCells(1);
    board.touchMoved(at(2) + pv::Vec2(124, 0)); // diagonal from 6 (cell 3)
    board.touchMoved(at(8));                    // two cells away: too far from the head
    board.touchMoved(at(6) + pv::Vec2(40, 0));  // still on the head cell
    EXPECT_EQ(board.pathCells(1), before);
}

TEST_F(ParkingRules, BackTheWayItCameShortensInsteadOfTurning) {
    board.touchBegan(at(24));
    board.touchMoved(at(6));
    board.touchMoved(at(7));
    // Back onto 6: 6 and 7 leave the path, the head is the start cell.
    EXPECT_TRUE(board.touchMoved(at(6)).moveSound);
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24}));
    EXPECT_FALSE(board.look(6).shown);
    // The finger still on 6 takes it again: one cell shorter than before.
    board.touchMoved(at(6) + pv::Vec2(2, 0));
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24, 6}));
    // Straight back (left after right) from 6 onto the trolley restarts rather than turning.
    board.touchMoved(at(24));
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24}));
    EXPECT_EQ(board.lastDirection(), Direction::None);
}

TEST_F(ParkingRules, ReachingTheStandFinishesThePathButNotTheLevelUntilLifted) {
    board.touchBegan(at(24));
    for (int c : {6, 7, 8}) board.touchMoved(at(c));
    EXPECT_EQ(board.touchMoved(at(25)).standReached, 1);
    EXPECT_TRUE(board.isConnected(1));
    EXPECT_EQ(board.standRotation(1), 90);
    EXPECT_FALSE(board.touchMoved(at(13)).moveSound); // a finished path takes no more cells
    EXPECT_EQ(board.pathCells(1).back(), 25);
    EXPECT_TRUE(board.touchEnded(at(25)));
}

TEST_F(ParkingRules, TouchingAPathCellCutsItThere) {
    board.touchBegan(at(24));
    for (int c : {6, 7, 8}) board.touchMoved(at(c));
    board.touchEnded(at(8));
    EXPECT_EQ(board.selectedTrolley(), 1);
    EXPECT_EQ(board.touchBegan(at(7)).pick, ParkingBoard::Pick::Path);
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24, 6}));
    EXPECT_EQ(board.headCell(), 6);
    EXPECT_FALSE(board.look(6).shown); // no step leaves the head any more
    EXPECT_FALSE(board.look(7).shown);
    // Cut at the second cell: the old first step's direction still rules the next one.
    board.touchEnded(at(7));
    board.touchBegan(at(6));
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24}));
    EXPECT_EQ(board.lastDirection(), Direction::Right);
    board.touchMoved(at(1)); // up: a turn, taken
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24, 1}));
    EXPECT_EQ(board.turnAngles(1).back(), -90);
    EXPECT_EQ(board.trolleyRotation(1), 90); // still facing its old first step
}

// A finished path touched on its stand is cut there and no longer finished; the finger still on
// the stand finishes it again, so a marked path always ends on its stand.
TEST_F(ParkingRules, TouchingTheStandOfAFinishedPathReopensIt) {
    board.touchBegan(at(24));
    for (int c : {6, 7, 8, 25}) board.touchMoved(at(c));
    board.touchEnded(at(25));
    EXPECT_EQ(board.touchBegan(at(25)).pick, ParkingBoard::Pick::Path);
    EXPECT_FALSE(board.isConnected(1));
    EXPECT_EQ(board.pathCells(1).back(), 8);
    EXPECT_EQ(board.touchMoved(at(25) + pv::Vec2(3, 0)).standReached, 1);
    EXPECT_TRUE(board.touchEnded(at(25)));
}

TEST_F(ParkingRules, ATrolleyTouchedAgainStartsAfresh) {
    board.touchBegan(at(24));
    for (int c : {6, 7, 8, 25}) board.touchMoved(at(c));
    board.touchEnded(at(25));
    EXPECT_EQ(board.touchBegan(at(24)).pick, ParkingBoard::Pick::Trolley);
    EXPECT_EQ(board.pathCells(1), std::vector<int>({24}));
    EXPECT_FALSE(board.isConnected(1));
    for (int c : {6, 7, 8, 25}) EXPECT_EQ(board.cellTag(c), ParkingBoard::kFree);
    EXPECT_EQ(board.standRotation(1), 90); // the stand keeps its turn
}

// Level 2: trolleys on 19, 21 and 23 (the bottom row) park on 1, 3 and 5 (the top row).
TEST(ParkingRulesBlocking, OtherTrolleysSpotsAndPathsBlockTheWay) {
    ParkingBoard board(2);
    auto at = [&](int c) { return board.cellCentre(c); };
    board.touchBegan(at(21));
    board.touchMoved(at(16));
    board.touchMoved(at(11));
    board.touchEnded(at(11));
    // Trolley 1 from 19: up to 14, then right to 15; 16 is trolley 2's path.
    board.touchBegan(at(19));
    board.touchMoved(at(14));
    board.touchMoved(at(15));
    board.touchMoved(at(16));
    EXPECT_EQ(board.pathCells(1), std::vector<int>({19, 14, 15}));
    EXPECT_EQ(board.pathCells(2), std::vector<int>({21, 16, 11}));
    // Down from 15 onto 20, then right onto 21: trolley 2's start ends the move.
    board.touchMoved(at(20));
    board.touchMoved(at(21));
    EXPECT_EQ(board.pathCells(1), std::vector<int>({19, 14, 15, 20}));
    // A stand that is not its own is no way through either.
    ParkingBoard other(2);
    other.touchBegan(other.cellCentre(23));
    for (int c : {18, 13, 12, 8, 7, 6, 2, 3}) other.touchMoved(other.cellCentre(c));
    EXPECT_EQ(other.pathCells(3), std::vector<int>({23, 18, 13, 12, 8, 7, 6, 2}));
    EXPECT_FALSE(other.isConnected(3));
}
