/*
 * Drives a game by text commands and checks each answer as it comes. Every finger, wait, node list
 * and screenshot goes through Play::run, which records the line, sends it, takes the scene, time
 * and events from the answer, and then looks for loops that outlived their scene. The sight rule
 * and the command under way belong to the whole process, not to one Play. DrivenGame sets up the
 * folder, the driver and the Play in that order and takes them down in reverse.
 */
#include "tools/play/play.h"

#include "hosts/common/linked_game.h"
#include "platform/base/events.h"

#include "platform/audio/audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>

namespace pv::play {
namespace {

// A scene's fade is over well within this many seconds of game time, and the old scene gone.
constexpr double kSceneGoneAfter = 2.0;

// What the in-sight check does unless PLUMVALE_SIGHT says otherwise.
const SightRule kSightByDefault{SightRule::Off, {}};

// The environment is read once, at the first call. Later calls return the same object by
// reference, which is how setSightRule replaces the rule for the whole process.
SightRule& processSightRule() {
    static SightRule rule = [] {
        const char* text = std::getenv("PLUMVALE_SIGHT");
        if (!text || !*text) return kSightByDefault;
        auto parsed = SightRule::parse(text);
        if (!parsed) {
            std::fprintf(stderr, "PLUMVALE_SIGHT=%s is neither off, report:FILE nor enforce; the check is off\n", text);
            return SightRule{};
        }
        return *parsed;
    }();
    return rule;
}

// One line onto the end of the file, whole, though other processes write there too.
void appendLine(const std::string& file, const std::string& line) {
    // O_APPEND moves to the end of the file as part of each write, and the line goes out with its
    // newline in a single write, so lines from several processes do not overwrite each other.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string whole = line + "\n";
    if (::write(fd, whole.data(), whole.size()) < 0) std::fprintf(stderr, "could not write to %s\n", file.c_str());
    ::close(fd);
}

// The steady clock has no fixed starting date: only differences between two values mean anything,
// but setting the system clock does not disturb them.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::vector<uint32_t> loopIds() {
    std::vector<uint32_t> ids;
    for (const auto& loop : audio::engine().loopingEffects()) ids.push_back(loop.id);
    return ids;
}

// Empty when no loop with that id is playing any more.
std::string loopFile(uint32_t id) {
    for (const auto& loop : audio::engine().loopingEffects())
        if (loop.id == id) return loop.file;
    return {};
}

// The command under way, for the watchdog thread. Never destroyed: the watchdog outlives plays.
std::mutex& currentMutex() {
    static auto* m = new std::mutex;
    return *m;
}
// Hold currentMutex while reading or writing what this returns, since the watchdog reads it from
// another thread.
Play::Current& currentCommand() {
    static auto* c = new Play::Current;
    return *c;
}

} // namespace

// The bounds are strict: a thing whose centre lies exactly on the edge of the 1024 x 768 design
// screen does not count.
bool Seen::touchable() const {
    return visible && opacity > 0 && box.w > 0 && box.h > 0 && box.cx() > 0 && box.cx() < 1024 && box.cy() > 0 &&
           box.cy() < 768;
}

// One decimal is kept, so 512.04 and 300 become "512.0 300.0".
std::string xy(float x, float y) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %.1f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

const char* momentName(Moment moment) {
    switch (moment) {
    case Moment::Take: return "take";
    case Moment::Hint: return "hint";
    case Moment::Carry: return "carry";
    }
    return "";
}

std::optional<SightRule> SightRule::parse(const std::string& text) {
    if (text == "off") return SightRule{Off, {}};
    if (text == "enforce") return SightRule{Enforce, {}};
    const std::string report = "report:";
    // "report:" with no file name after it is refused, as there would be nowhere to write.
    if (text.rfind(report, 0) == 0 && text.size() > report.size()) return SightRule{Report, text.substr(report.size())};
    return std::nullopt;
}

SightRule Play::sightRule() { return processSightRule(); }
void Play::setSightRule(SightRule rule) { processSightRule() = std::move(rule); }

// Asks the driver for the picture nearest the point and gives back its sight object, or null when
// there is nothing to judge. With the rule off it returns before sending anything, so the check
// then adds no commands to the replay.
json Play::measureSight(const std::string& picture, float x, float y, float reach) {
    if (processSightRule().mode == SightRule::Off) return nullptr;
    json answer = run("sight " + xy(x, y) + " " + picture);
    json sight = std::move(answer["sight"]);
    // A picture that draws nothing, or stands away from where it was held, has been taken.
    if (!sight.is_object() || sight.value("pixels", 0) == 0) return nullptr;
    const json& b = sight["box"];
    const Box box{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    // Held at (500, 300) with a reach of 60, a picture centred on (500, 380) is 80 away and counts
    // as gone.
    if (std::hypot(box.cx() - x, box.cy() - y) > reach) return nullptr;
    return sight;
}

std::optional<float> Play::sightOf(const std::string& picture, float x, float y, float reach) {
    const json sight = measureSight(picture, x, y, reach);
    if (!sight.is_object()) return std::nullopt;
    return sight["fraction"].get<float>();
}

// Tells the watcher first, then measures, then judges. A fraction comes back when enough shows or
// the rule is Report; under Enforce a shortfall leaves through fail, so the end of the function is
// never reached normally.
std::optional<float> Play::expectInSight(const std::string& picture, float x, float y, Moment moment, float reach) {
    if (handling_) handling_(moment, picture);
    const SightRule& rule = processSightRule();
    const json sight = measureSight(picture, x, y, reach);
    if (!sight.is_object()) return std::nullopt;
    const json& b = sight["box"];
    const Box box{b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
    const auto fraction = sight["fraction"].get<float>();
    // The small allowance keeps a picture that shows exactly two thirds from failing through float
    // rounding: 0.6666 still passes.
    if (fraction >= kLeastInSight - 1e-4f) return fraction;
    const int percent = static_cast<int>(std::lround(fraction * 100));
    if (rule.mode == SightRule::Report) {
        // One object on one line. The replace handler swaps invalid UTF-8 for a substitute
        // character, where the default would throw and end the play.
        appendLine(rule.file, json{{"scene", scene_},
                                   {"picture", picture},
                                   {"fraction", std::round(fraction * 1000) / 1000},
                                   {"screen", screen_.text()},
                                   {"moment", momentName(moment)},
                                   {"time", std::round(time_ * 100) / 100},
                                   {"at", {std::round(box.cx()), std::round(box.cy())}},
                                   {"off_screen", std::round(sight.value("off_screen", 0.0) * 1000) / 1000},
                                   {"hidden_by", sight["hidden_by"]}}
                                  .dump(-1, ' ', false, json::error_handler_t::replace));
        return fraction;
    }
    // Indexed by the value of Moment, so the order must stay Take, Hint, Carry.
    static const char* const kWhen[] = {"when taken", "when the hint points at it", "while carried"};
    std::string hidden;
    // Half a percent is the least that rounds to 1%, so the message never says "off the screen
    // 0%".
    if (const double off = sight.value("off_screen", 0.0); off > 0.005)
        hidden = "; off the screen " + std::to_string(std::lround(off * 100)) + "%";
    // The first cover opens the phrase and later ones follow a comma, as in "; hidden by a 20%, b
    // 5%".
    for (const json& h : sight["hidden_by"])
        hidden += (hidden.find("hidden by") == std::string::npos ? "; hidden by " : ", ") +
                  h.value("what", std::string()) + " " + std::to_string(std::lround(h.value("share", 0.0) * 100)) + "%";
    fail(scene_ + " on " + screen_.text() + ": " + picture + " shows " + std::to_string(percent) + "% of itself " +
         kWhen[static_cast<int>(moment)] + " at " + xy(box.cx(), box.cy()) + " (at least 67% must)" + hidden);
}

std::string ScreenSize::text() const { return std::to_string(width) + "x" + std::to_string(height); }

Play::Play(headless::Driver& driver, std::ostream* record, ScreenSize screen)
    : driver_(driver), record_(record), screen_(screen) {
    // Loops already playing count as the first scene's, so they too must be gone once it changes.
    loopsBefore_ = loopIds();
}

// The one way to the driver. Scene, time and events are stored before any check can throw, so a
// caller that catches the failure still finds the state after the command.
json Play::run(const std::string& line) {
    // Written and flushed before the command is sent, so a command that crashes the process is
    // already in the replay.
    if (record_ && recording_) *record_ << line << std::endl;
    {
        // The lock covers only the update, not the driver's run below; otherwise the watchdog
        // would wait for the very command it is meant to time.
        std::lock_guard lock(currentMutex());
        currentCommand() = {line, nowMs()};
    }
    json answer = driver_.run(line);
    {
        std::lock_guard lock(currentMutex());
        currentCommand() = {};
    }
    ++commands_;
    // PLUMVALE_ROUGH_TRACE=1 shows every command with the scene after it, on standard error.
    static const bool trace = std::getenv("PLUMVALE_ROUGH_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "> %s  [%s]\n", line.c_str(), answer.value("scene", "").c_str());
    // checkLoops needs the scene that was left, and the next line overwrites it.
    std::string before = scene_;
    scene_ = answer.value("scene", "");
    time_ = answer.value("time", 0.0);
    // Indexing the non-const answer adds a null "events" where there is none. The loop then does
    // nothing, and checkLoops can look the key up in its const reference.
    for (const json& e : answer["events"]) {
        if (e["kind"] == "missing") missing_.push_back(e.value("name", ""));
        events_.push_back(e);
    }
    if (answer.contains("error")) fail("`" + line + "` answered " + answer["error"].dump());
    checkLoops(answer, before);
    return answer;
}

// Works in two steps: a scene change puts the old scene's loops on the pending list with a
// deadline, and every command, with or without a change, tests the entries whose deadline has
// passed. Several changes can be pending at once.
void Play::checkLoops(const json& answer, const std::string& from) {
    // The last scene change of this command, and the effects started before it in the same command.
    const json& events = answer["events"];
    // Negative means no change, since a change at time 0 is a real one.
    double changedAt = -1;
    std::string to;
    size_t changeIndex = 0;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i]["kind"] == "scene") {
            changedAt = events[i].value("time", time_);
            to = events[i].value("name", "");
            changeIndex = i;
        }
    if (changedAt >= 0) {
        std::vector<uint32_t> old = loopsBefore_;
        // A loop that started during this command, before the change, is the old scene's too.
        for (const auto& loop : audio::engine().loopingEffects()) {
            if (std::find(old.begin(), old.end(), loop.id) != old.end()) continue;
            // Walks back from the event just before the change: with changeIndex 3 it looks at 2,
            // 1 and 0, and with 0 at none. Loops and events are matched by file name, as the
            // events are not read for an id.
            for (size_t i = changeIndex; i-- > 0;)
                if (events[i]["kind"] == "effect" && events[i]["name"] == loop.file) {
                    old.push_back(loop.id);
                    break;
                }
        }
        // A change at 10.5 s is due at 12.5 s. Loops the new scene starts after the change are not
        // in the list, so they may play on.
        if (!old.empty()) pending_.push_back({std::move(old), from, to, changedAt + kSceneGoneAfter});
    }
    std::vector<uint32_t> now = loopIds();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Game time moves with commands, so an entry is tested at the first command that ends at
        // or after its deadline.
        if (time_ < it->due) {
            ++it;
            continue;
        }
        for (uint32_t id : it->ids)
            if (std::find(now.begin(), now.end(), id) != now.end())
                fail("the looping effect " + loopFile(id) + " of " + it->from + " still plays 2 s after " + it->to +
                     " came");
        it = pending_.erase(it);
    }
    // Refreshed after every command, so the next one starts with exactly the loops that played
    // before it.
    loopsBefore_ = std::move(now);
}

void Play::wait(double seconds) {
    char line[48];
    std::snprintf(line, sizeof line, "wait %g", seconds);
    run(line);
}

// Keeps the driver's order, which visiblePoint relies on to tell what is drawn over what. Missing
// fields take plain defaults, but a box of four numbers is required.
std::vector<Seen> Play::nodes() {
    json answer = run("nodes");
    std::vector<Seen> seen;
    for (const json& n : answer["nodes"]) {
        Seen s;
        s.kind = n.value("kind", "");
        s.picture = n.value("picture", "");
        s.text = n.value("text", "");
        const json& b = n["box"];
        s.box = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        s.visible = n.value("visible", false);
        s.opacity = n.value("opacity", 0);
        s.tag = n.value("tag", 0);
        if (const auto c = n.find("cover"); c != n.end())
            s.cover = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>()};
        seen.push_back(std::move(s));
    }
    return seen;
}

// Tries a grid of 9 by 9 points and keeps the uncovered one nearest the centre. A gap narrower
// than the grid's spacing can be missed, so nothing found does not prove that nothing shows.
std::optional<std::pair<float, float>> Play::visiblePoint(const std::vector<Seen>& seen, const Seen& thing,
                                                          const std::function<bool(const Seen&)>& catches) {
    // The thing's own entry: the one with its picture and box.
    auto self = std::find_if(seen.begin(), seen.end(), [&](const Seen& s) {
        return s.kind == thing.kind && s.picture == thing.picture && s.box.x == thing.box.x && s.box.y == thing.box.y &&
               s.box.w == thing.box.w && s.box.h == thing.box.h;
    });
    if (self == seen.end()) return std::nullopt;
    auto covered = [&](float x, float y) {
        for (auto it = seen.begin(); it != seen.end(); ++it) {
            const Seen& s = *it;
            if (it == self || !s.visible || s.opacity == 0 || s.picture == thing.picture) continue;
            // A catcher blocks with its whole box wherever it stands in the order; any other thing
            // blocks only with its cover, and only if it comes later in the list.
            if (catches && catches(s) && s.box.w > 0 && s.box.contains(x, y)) return true;
            if (it > self && s.cover.w > 0 && s.cover.h > 0 && s.cover.contains(x, y)) return true;
        }
        return false;
    };
    // A grid over the box, inset a little from its edges; the free point nearest the centre.
    constexpr int kSteps = 8;
    const Box& b = thing.box;
    std::optional<std::pair<float, float>> best;
    float bestDistance = 0;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            // The points run from 10% to 90% of the box: with x 100 and width 200 they go from 120
            // to 280 in steps of 20, and the fifth is the centre, 200.
            float x = b.x + b.w * (0.1f + 0.8f * static_cast<float>(i) / kSteps);
            float y = b.y + b.h * (0.1f + 0.8f * static_cast<float>(j) / kSteps);
            float d = std::hypot(x - b.cx(), y - b.cy());
            // The cover test walks the whole list, so it comes last, after the cheap ones. At
            // equal distance the point found first stays.
            if ((best && d >= bestDistance) || x <= 0 || x >= 1024 || y <= 0 || y >= 768 || covered(x, y)) continue;
            best = std::pair{x, y};
            bestDistance = d;
        }
    return best;
}

// Sends a fresh nodes command at each call, so the result shows the screen as it is now and goes
// stale with the next command.
std::vector<Seen> Play::pictures(const std::function<bool(const std::string&)>& which) {
    std::vector<Seen> found;
    for (Seen& s : nodes())
        if (s.kind == "picture" && s.touchable() && (!which || which(s.picture))) found.push_back(std::move(s));
    return found;
}

std::optional<Seen> Play::picture(const std::string& name) {
    auto found = pictures([&](const std::string& p) { return p == name; });
    if (found.empty()) return std::nullopt;
    return found.front();
}

std::vector<Seen> Play::tagged(int tag) {
    std::vector<Seen> found;
    for (Seen& s : nodes())
        if (s.tag == tag && s.touchable()) found.push_back(std::move(s));
    return found;
}

void Play::down(float x, float y) {
    // No scene needs this many touches in a row at one point; a player that sends them sees
    // nothing come of them.
    constexpr int kMostRepeats = 300;
    // Compared with the first point of the run, not the last one, so a finger that creeps along in
    // small steps soon starts a new count. A new scene does too.
    if (repeats_.scene == scene_ && std::abs(repeats_.x - x) < 0.5f && std::abs(repeats_.y - y) < 0.5f) {
        // The first press sets the count to 1, so 300 presses pass and the 301st fails before it
        // is sent.
        if (++repeats_.count > kMostRepeats)
            fail(scene_ + ": a finger went down at " + xy(x, y) + " " + std::to_string(kMostRepeats) +
                 " times running and nothing came of it");
    } else {
        repeats_ = {scene_, x, y, 1};
    }
    run("down " + xy(x, y));
}
void Play::move(float x, float y) { run("move " + xy(x, y)); }
void Play::up(float x, float y) { run("up " + xy(x, y)); }

void Play::tap(float x, float y) {
    down(x, y);
    up(x, y);
}

// From 0 to 100 in 4 steps the moves go to 25, 50, 75 and 100, so the finger is already at the
// target when it lifts. With no steps there is only the press and the lift.
void Play::drag(float fromX, float fromY, float toX, float toY, int steps, bool lift) {
    down(fromX, fromY);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    }
    if (lift) up(toX, toY);
}

bool Play::heard(const std::string& effect) const {
    return std::any_of(events_.begin(), events_.end(),
                       [&](const json& e) { return e["kind"] == "effect" && e["name"] == effect; });
}

void Play::shot(const std::string& name) {
    const char* folder = std::getenv("PLUMVALE_SHOTS");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    // Goes through run like any command, so it is counted and, while recording is on, lands in the
    // replay.
    run("shot " + (std::filesystem::path(folder) / (name + "-" + screen_.text() + ".png")).string());
}

std::string Play::choice(const std::string& key) const {
    auto it = choices_.find(key);
    return it == choices_.end() ? std::string() : it->second;
}

// Returns at once when the scene is already there. With 1 second it waits four times 0.25, and the
// scene is looked at before the time, so an arrival in the last wait still counts.
bool Play::waitForScene(const std::string& name, double seconds) {
    for (double waited = 0; scene_ != name; waited += 0.25) {
        if (waited >= seconds) return false;
        wait(0.25);
    }
    return true;
}

void Play::fail(const std::string& why) const { throw PlayFailure(why); }

void Play::mark(const std::string& line) {
    // Does not ask recording_, so a marker is written even while a scene player's own commands are
    // kept out.
    if (record_) *record_ << line << std::endl;
}

namespace {
std::string freshFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plumvale-play-XXXXXX";
    // mkdtemp makes the folder and replaces the six X in the string itself, so the pattern then
    // holds the real path.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
} // namespace

std::unique_ptr<DrivenGame> DrivenGame::start(const GameOptions& options, std::ostream* record, std::string* error) {
    std::unique_ptr<DrivenGame> game(new DrivenGame);
    // Set before anything can fail: an early return below destroys the game, and the destructor
    // then knows whether the folder is its to remove.
    game->ownsFolder_ = options.data.empty();
    game->folder_ = game->ownsFolder_ ? freshFolder() : options.data;
    if (game->folder_.empty()) {
        if (error) *error = "no folder to write in";
        return nullptr;
    }
    headless::DriverOptions driverOptions;
    driverOptions.size = {options.screen.width, options.screen.height};
    driverOptions.seed = options.seed;
    driverOptions.assets = options.assets;
    driverOptions.data = game->folder_;
    // Each game reports what it lacks, even where an earlier one in the process lacked it too.
    events::resetMissing();
    game->driver_ = headless::Driver::start(driverOptions, hosts::linkedGame(), error);
    if (!game->driver_) return nullptr;
    game->play_ = std::make_unique<Play>(*game->driver_, record, options.screen);
    return game;
}

// The Play refers to the driver and the driver was given the folder, so they go in that order. The
// error code keeps a failed removal from throwing out of the destructor.
DrivenGame::~DrivenGame() {
    play_.reset();
    driver_.reset();
    std::error_code ec;
    if (ownsFolder_) std::filesystem::remove_all(folder_, ec);
}

// Returns a copy made under the lock, so the caller can read it while the play moves on.
Play::Current Play::current() {
    std::lock_guard lock(currentMutex());
    return currentCommand();
}

} // namespace pv::play
