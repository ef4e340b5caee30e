// The players of chapters 3 to 6: the food counter, the shop cleaning and delivery, the trolley
// park with its level map, and the recycling yard. Each looks at the screen for what is still to
// do (a wish in the cloud, a tool on the board, a ring that pulses, a bright level button, a
// thing on the truck), does it by touch, and looks again; a scene that shows nothing new to do
// for too long fails with what the player was waiting for.
#include "tools/play/players/carry.h"
#include "tools/play/players/parking_solver.h"
#include "tools/play/players/players.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace pv::play {
namespace {

constexpr const char* kFoodCounter = "phase3_foodview";
constexpr const char* kCleaning = "Phase4";
constexpr const char* kLevels = "Phase5_LevelSelection";
constexpr const char* kPuzzle = "Phase5_TrolyParking";
constexpr const char* kRecycling = "Phase6";
constexpr const char* kRing = "RoundIndication.png";

// Shared steps ---------------------------------------------------------------------------------

struct Point {
    float x = 0, y = 0;
};

Point centre(const Box& b) { return {b.cx(), b.cy()}; }
float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// The number a picture's name carries after `prefix` ("ph3_table_item7.png" after
/// "ph3_table_item" is 7), or 0 when the name does not start so.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        n = n * 10 + (name[i] - '0');
    return n;
}

/// The finger, already down, slides to `to` one move a frame, with what it carries watched.
void slide(Play& play, Point& finger, Point to, int steps, CarryWatch& watch) {
    const Point from = finger;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float x = from.x + (to.x - from.x) * t, y = from.y + (to.y - from.y) * t;
        play.move(x, y);
        watch.moved(x, y);
    }
    watch.last();
    finger = to;
}

/// Counts the game time a player has waited for the screen to show something new to do, and
/// fails once that is longer than a child would wait.
class Patience {
public:
    Patience(Play& play, std::string scene, double seconds) : play_(play), scene_(std::move(scene)), limit_(seconds) {
        since_ = play.time();
    }
    /// Something was done: the wait starts again.
    void progress() { since_ = play_.time(); }
    /// Nothing to do now: waits a little, failing with `waitingFor` once patience is out.
    void wait(const std::string& waitingFor, double seconds = 0.5) {
        if (play_.time() - since_ > limit_) {
            play_.shot(scene_ + "-stuck"); // with PLUMVALE_SHOTS, the screen the player gave up on
            play_.fail(scene_ + ": nothing changed for " + std::to_string(static_cast<int>(limit_)) + " s while " +
                       waitingFor);
        }
        play_.wait(seconds);
    }

private:
    Play& play_;
    std::string scene_;
    double limit_;
    double since_ = 0;
};

/// The pulsing rings on the screen, where the scene shows a child where to go.
std::vector<Point> rings(Play& play) {
    std::vector<Point> found;
    for (const Seen& s : play.pictures([](const std::string& p) { return p == kRing; })) found.push_back(centre(s.box));
    return found;
}

// Chapter 3: the food counter ------------------------------------------------------------------

/// Where the hint's hand points when it shows the way: just right of the plate's middle.
constexpr Point kHintFromPlate{33, -4};
constexpr Point kHintTarget{554, 270};

void finishFoodCounter(Play& play) {
    Patience patience(play, kFoodCounter, 20);
    while (play.scene() == kFoodCounter) {
        // What the customer's cloud still shows, and the counter's items that a finger can pick.
        std::set<int> wish;
        std::map<int, Seen> counter;
        Point target = kHintTarget;
        for (const Seen& s : play.nodes()) {
            if (!s.touchable()) continue;
            if (int n = numberAfter(s.picture, "ph3_popup_item")) wish.insert(n);
            if (s.picture == "ph3_plate.png") target = {s.box.cx() + kHintFromPlate.x, s.box.cy() + kHintFromPlate.y};
            int n = numberAfter(s.picture, "ph3_table_item");
            if (!n) n = numberAfter(s.picture, "ph3_table_item_second");
            if (n && s.opacity == 255) counter.emplace(n, s);
        }
        const auto wanted = std::find_if(wish.begin(), wish.end(), [&](int n) { return counter.count(n) > 0; });
        if (wanted == wish.end()) {
            if (wish.empty() && nextButtonPulses(play)) return;
            patience.wait(wish.empty() ? "no customer wished for anything" : "the wished items are not on the counter");
            continue;
        }
        dragInSight(play, counter.at(*wanted), target.x, target.y, 12);
        play.wait(0.4);
        // A served item hops off the counter; one not taken is still there, or on its way home.
        const auto still = play.pictures([&](const std::string& p) {
            return numberAfter(p, "ph3_table_item") == *wanted || numberAfter(p, "ph3_table_item_second") == *wanted;
        });
        const bool served = still.empty();
        if (served)
            patience.progress();
        else
            patience.wait("item " + std::to_string(*wanted) + " carried to the plate was not taken"); // touch is off
    }
}

// Chapter 4: the shop cleaning and the delivery --------------------------------------------------

enum Tool { kPicker = 1, kMop, kDuster, kVacuum };

/// Where each tool's working end hangs from the finger that holds it (the picker's jaws, the
/// mop's head, the duster's brush, the vacuum's nozzle).
constexpr Point kWorkingEnd[5] = {{}, {0, -200}, {-30, -210}, {-30, 180}, {-100, -100}};

/// The picture of the dirt each tool takes away.
bool dirtOf(int tool, const std::string& picture) {
    switch (tool) {
    case kPicker: return numberAfter(picture, "Phase4_garbage0") > 0;
    case kMop: return picture == "Phase4_water-dust01.png";
    case kDuster: return picture == "phase4_self-dust.png";
    default: return picture == "Phase4_floor-dust.png";
    }
}

/// Dirt of that tool still lying near the point.
bool dirtAt(Play& play, int tool, Point at) {
    for (const Seen& s : play.pictures([&](const std::string& p) { return dirtOf(tool, p); }))
        if (distance(centre(s.box), at) < 25) return true;
    return false;
}

/// A tool on the board that still has work, if one is there.
std::optional<std::pair<int, Seen>> toolToPick(Play& play) {
    for (Seen& s : play.pictures()) {
        const int t = numberAfter(s.picture, "Phase4_Tool_item");
        if (t >= 1 && t <= 4 && s.opacity == 255) return std::pair{t, std::move(s)};
    }
    return std::nullopt;
}

/// Takes the tool, and while its dirt's rings pulse, brings its working end over each ring and
/// works there: the picker takes a piece and carries it to the bin's ring; the others rub until
/// the spot is gone. Lets go when no ring is left or the tool has gone back to the board.
void workWith(Play& play, int tool, const Seen& onBoard) {
    const Point end = kWorkingEnd[tool];
    Point finger = centre(onBoard.box);
    beforeTaking(play, onBoard.picture, onBoard.box);
    CarryWatch watch(play);
    play.down(finger.x, finger.y);
    watch.moved(finger.x, finger.y);
    slide(play, finger, {finger.x - 20, finger.y}, 2, watch);
    play.wait(0.1);
    if (tool == kPicker) {
        // A piece at a time: its ring, then the bin's ring, which shows half a second after the
        // jaws close; the pieces' rings pulse again once the piece is in.
        for (int turn = 0; turn < 30; ++turn) {
            auto shown = rings(play);
            if (shown.empty()) {
                play.wait(0.5);
                shown = rings(play);
                if (shown.empty()) break;
            }
            slide(play, finger, {shown.front().x - end.x, shown.front().y - end.y}, 10, watch);
            play.wait(0.6);
        }
    } else {
        // A ring goes as soon as the end touches it, so every spot is taken from the first look.
        for (const Point ring : rings(play)) {
            slide(play, finger, {ring.x - end.x, ring.y - end.y}, 10, watch);
            for (int rub = 0; rub < 200 && dirtAt(play, tool, ring); rub += 8)
                for (int i = 0; i < 8; ++i)
                    play.move(finger.x + (i % 2 ? 8.0f : -8.0f), finger.y + ((i / 2) % 2 ? 6.0f : -6.0f));
        }
    }
    play.up(finger.x, finger.y);
    play.wait(0.7); // the tool goes back to the board
}

/// The spots still dirty for a tool: its dirt on the screen (the rings show only while the tool
/// is held).
size_t dirtLeft(Play& play, int tool) {
    return play.pictures([&](const std::string& p) { return dirtOf(tool, p); }).size();
}

/// The boxes that stand on the shelves.
size_t boxesShelved(Play& play) {
    const auto boxes = play.pictures([](const std::string& p) { return numberAfter(p, "Phase4_Box_case") > 0; });
    return static_cast<size_t>(
        std::count_if(boxes.begin(), boxes.end(), [](const Seen& b) { return b.box.cy() > 320; }));
}

} // namespace

void playCleaningUntil(Play& play, const std::function<bool(Play&)>& until) {
    Patience patience(play, kCleaning, 25);
    while (play.scene() == kCleaning) {
        if (until && until(play)) return;
        if (auto tool = toolToPick(play)) {
            const size_t before = dirtLeft(play, tool->first);
            workWith(play, tool->first, tool->second);
            if (dirtLeft(play, tool->first) < before) patience.progress();
            patience.wait("tool " + std::to_string(tool->first) + "'s work is not done");
            continue;
        }
        const auto boxes = play.pictures([](const std::string& p) { return numberAfter(p, "Phase4_Box_case") > 0; });
        const auto onTruck = std::find_if(boxes.begin(), boxes.end(), [](const Seen& b) { return b.opacity == 255; });
        if (onTruck != boxes.end()) {
            // The ring pulses on the free places of the unit whose sign shows its product.
            const size_t before = boxesShelved(play);
            carryToRing(play, *onTruck, "a box");
            if (boxesShelved(play) > before) patience.progress();
            patience.wait("a box does not go onto its shelf", 0.2);
            continue;
        }
        if (nextButtonPulses(play)) return;
        patience.wait("neither a tool, a box nor the next button shows");
    }
}

namespace {

// Chapter 5: the level map and the trolley park ---------------------------------------------------

/// From the level map, the newest level: the bright button of the highest number.
void openNewestLevel(Play& play) {
    Patience patience(play, kLevels, 8);
    while (play.scene() == kLevels) {
        std::optional<Box> newest;
        int best = 0;
        for (const Seen& s : play.pictures()) {
            const int level = numberAfter(s.picture, "Phase5_level_");
            if (level > best && s.opacity == 255) {
                best = level;
                newest = s.box;
            }
        }
        if (!newest) {
            patience.wait("no level button is bright");
            continue;
        }
        play.expectInSight("Phase5_level_" + std::to_string(best) + ".png", newest->cx(), newest->cy(), Moment::Take);
        play.tap(*newest);
        if (play.waitForScene(kPuzzle, 2.5)) return;
        patience.wait("the bright button of level " + std::to_string(best) + " opens no puzzle");
    }
}

void enterLevels(Play& play) {
    if (play.scene() != kLevels) openChapter(play, 5);
    if (!play.waitForScene(kLevels, 3)) play.fail("chapter 5 does not open its level map");
}

void finishPuzzle(Play& play) {
    for (int attempt = 0; attempt < 4 && play.scene() == kPuzzle; ++attempt) {
        const auto puzzle = trolleyParkOnScreen(play);
        if (puzzle.centres.empty() || puzzle.trolleys.empty()) play.fail("the trolley park shows no board");
        auto at = [&](int cell) { return puzzle.centres[static_cast<size_t>(cell - 1)]; };
        // A touch on a trolley wipes its path: the board is empty again, whatever was drawn.
        for (const auto& trolley : puzzle.trolleys) {
            play.tap(at(trolley.start).x, at(trolley.start).y);
            play.wait(0.15); // touch is off for a moment after each touch ends
        }
        const auto paths = parking::testing::Solver(puzzle).solve();
        if (!paths) play.fail("the trolley park shows a board that no paths solve");
        size_t longest = 0;
        for (size_t t = 0; t < paths->size(); ++t) {
            const auto& path = (*paths)[t];
            // Trolley t + 1 is drawn in colour t + 1; the finger takes it where it stands.
            const std::string trolley = "Ph5_size1_color" + std::to_string(t + 1) + "_troly.png";
            play.expectInSight(trolley, at(path.front()).x, at(path.front()).y, Moment::Take, puzzle.box.width);
            play.down(at(path.front()).x, at(path.front()).y);
            for (size_t i = 1; i < path.size(); ++i) play.move(at(path[i]).x, at(path[i]).y);
            play.up(at(path.back()).x, at(path.back()).y);
            play.wait(0.2);
            longest = std::max(longest, path.size());
        }
        const auto nodes = play.nodes();
        const bool drawn = std::any_of(nodes.begin(), nodes.end(), [](const Seen& s) {
            return s.visible && s.picture.find("_connnect_") != std::string::npos;
        });
        if (!drawn) {
            play.wait(1.0); // touch was still off: the puzzle takes none for its first seconds
            continue;
        }
        // The drive, the last sparkle, four seconds, and the way back to the map.
        const double drive = 0.5 * static_cast<double>(longest) + 0.375 + 4.0 + 2.5;
        if (play.waitForScene(kLevels, drive)) return;
    }
    if (play.scene() == kPuzzle) play.fail("the trolley park's paths are drawn but no trolley drives home");
}

void enterPuzzle(Play& play) {
    enterLevels(play);
    openNewestLevel(play);
}

// Chapter 6: the recycling yard -----------------------------------------------------------------

/// A thing that waits to be carried: on the truck (tags 1 to 7) or out of a machine (8 to 10).
bool carriable(const Seen& s, int fromTag, int toTag) {
    return s.kind == "picture" && s.touchable() && s.opacity == 255 && s.tag >= fromTag && s.tag <= toTag &&
           s.box.w > 50 && s.box.w < 200;
}

} // namespace

void playRecyclingUntil(Play& play, const std::function<bool(Play&)>& until) {
    Patience patience(play, kRecycling, 25);
    while (play.scene() == kRecycling) {
        if (until && until(play)) return;
        const auto seen = play.nodes();
        auto first = [&](int from, int to) -> const Seen* {
            for (const Seen& s : seen)
                if (carriable(s, from, to) && (from > 7 || s.box.cy() < 330)) return &s;
            return nullptr;
        };
        if (const Seen* thing = first(1, 7)) {
            if (carryToRing(play, *thing, "a thing from the truck")) patience.progress();
            patience.wait("a thing on the truck does not go into its bin", 0.2);
            continue;
        }
        // The lights whose rings pulse, one at a time while a machine starts.
        const auto lights = rings(play);
        if (!lights.empty()) {
            play.tap(lights.front().x, lights.front().y);
            play.wait(0.5);
            if (rings(play).size() < lights.size()) {
                patience.progress();
                continue;
            }
        }
        if (const Seen* product = first(8, 10)) {
            if (carryToRing(play, *product, "a new thing")) patience.progress();
            patience.wait("a new thing does not go into the trolley", 0.2);
            continue;
        }
        if (nextButtonPulses(play)) return;
        patience.wait(lights.empty() ? "neither a thing, a light nor the next button shows"
                                     : "a light's ring pulses but the light takes no tap");
    }
}

namespace {

void finishCleaning(Play& play) { playCleaningUntil(play, {}); }
void finishRecycling(Play& play) { playRecyclingUntil(play, {}); }

} // namespace

/// The board as the screen shows it: the cells (their hidden hit boxes, in the order the
/// screen lists them), each trolley's cell and its stand's cell.
parking::testing::Puzzle trolleyParkOnScreen(Play& play) {
    parking::testing::Puzzle puzzle;
    std::map<int, pv::Vec2> trolleys, stands;
    for (const Seen& s : play.nodes()) {
        if (s.picture == "Ph5_DummyBox.png") {
            puzzle.centres.push_back({s.box.cx(), s.box.cy()});
            puzzle.box = {s.box.w, s.box.h};
        } else if (s.visible) {
            for (int t = 1; t <= 5; ++t) {
                const std::string colour = "Ph5_size1_color" + std::to_string(t) + "_";
                if (s.picture == colour + "troly.png") trolleys[t] = pv::Vec2{s.box.cx(), s.box.cy()};
                if (s.picture == colour + "stand.png") stands[t] = pv::Vec2{s.box.cx(), s.box.cy()};
            }
        }
    }
    auto cellAt = [&](pv::Vec2 p) {
        int best = 0;
        float bestDistance = 1e9f;
        for (size_t c = 0; c < puzzle.centres.size(); ++c) {
            const float d = std::hypot(puzzle.centres[c].x - p.x, puzzle.centres[c].y - p.y);
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(c) + 1;
            }
        }
        return best;
    };
    for (const auto& [t, at] : trolleys)
        if (stands.count(t)) puzzle.trolleys.push_back({cellAt(at), cellAt(stands.at(t))});
    return puzzle;
}

std::vector<ScenePlay> upkeepParkingPlays() {
    return {
        {kFoodCounter, [](Play& p) { openChapter(p, 3); }, finishFoodCounter},
        {kCleaning, [](Play& p) { openChapter(p, 4); }, finishCleaning},
        {kLevels, enterLevels, openNewestLevel},
        {kPuzzle, enterPuzzle, finishPuzzle},
        {kRecycling, [](Play& p) { openChapter(p, 6); }, finishRecycling},
    };
}

} // namespace pv::play
