#pragma once
// A game played through the headless driver, with the checks that every step must pass: no
// error answer, no command that runs too long, no looping effect that outlives its scene.
// The play tests, rough play and the scene players all play through it, finding things on the
// screen through the driver's `nodes` list as a child sees them. Everything it sends the driver
// can be written to a replay as it goes, so that a crash leaves the commands that led to it.

#include "hosts/headless/driver.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pv::play {

using nlohmann::json;

/// A check that failed: what went wrong, in one line. Scene players throw it through
/// Play::fail; the round that runs them reports it with its replay.
class PlayFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float cx() const { return x + w / 2; }
    float cy() const { return y + h / 2; }
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

/// One entry of the driver's `nodes` list.
struct Seen {
    std::string kind;    // picture, text or skeleton
    std::string picture; // a sprite's picture name, where the driver tells it
    std::string text;    // a label's text, likewise
    Box box;
    bool visible = false;
    int opacity = 0;
    int tag = 0;
    /// Where it hides what is drawn beneath it or catches the finger first; empty for none.
    Box cover;
    /// Visible, not transparent, with some size, and its centre on the screen: what a child can hit.
    bool touchable() const;
};

/// The moments at which a thing a child handles must be in sight.
enum class Moment { Take, Hint, Carry };
const char* momentName(Moment moment);

/// What the in-sight check does with a thing that shows less than two thirds of its picture:
/// nothing is measured (off), the shortfall is written to a file and the play goes on
/// (report), or the play fails (enforce).
struct SightRule {
    enum Mode { Off, Report, Enforce } mode = Off;
    /// Where report writes, a line of JSON a shortfall.
    std::string file;
    /// From the text PLUMVALE_SIGHT takes: "off", "report:FILE" or "enforce"; nothing for
    /// other text.
    static std::optional<SightRule> parse(const std::string& text);
};

/// The screen the game plays on, in pixels (the game itself always thinks in 1024 x 768 design units).
struct ScreenSize {
    int width = 1024;
    int height = 768;
    /// "1024x768", as screenshots and test names carry it.
    std::string text() const;
};

class Play {
public:
    /// Plays on a driver that is already started. `record`, when given, receives every
    /// command sent, a line each, flushed at once.
    explicit Play(headless::Driver& driver, std::ostream* record = nullptr, ScreenSize screen = {});

    /// Sends one command; fails on an error answer or on a looping effect that outlived its
    /// scene. Answers the driver's answer.
    json run(const std::string& line);

    // What a scene player needs --------------------------------------------------------------
    /// The scene on show, as the driver names it (after one undrawn frame of nothing).
    const std::string& scene() const { return scene_; }
    double time() const { return time_; }
    void wait(double seconds);
    std::vector<Seen> nodes();
    /// The touchable pictures whose name passes the test (every picture without a test).
    std::vector<Seen> pictures(const std::function<bool(const std::string&)>& which = {});
    /// A point of `thing` (an entry of `seen`, the nodes in drawing order) on the screen that
    /// nothing drawn after it covers, nearest its centre; nothing when every point is covered or
    /// `thing` is not in `seen`. Things of the same picture do not count: a finger on either
    /// takes one of them. Those that `catches` answers for cover with their whole box wherever
    /// they are drawn (a scene that hands the finger to them first).
    static std::optional<std::pair<float, float>> visiblePoint(const std::vector<Seen>& seen, const Seen& thing,
                                                               const std::function<bool(const Seen&)>& catches = {});
    /// The first touchable picture of that name, if one shows.
    std::optional<Seen> picture(const std::string& name);
    /// The touchable things (pictures, texts, skeletons) carrying that tag.
    std::vector<Seen> tagged(int tag);
    /// A finger goes down. Fails when it goes down at the same point over and over in one
    /// scene: a player that the game no longer answers, which would tap on for ever.
    void down(float x, float y);
    void move(float x, float y);
    void up(float x, float y);
    void tap(float x, float y);
    void tap(const Box& b) { tap(b.cx(), b.cy()); }
    /// A finger puts down, slides in `steps` moves a frame apart, and lifts (unless `lift` is
    /// false: the finger stays down where it went).
    void drag(float fromX, float fromY, float toX, float toY, int steps = 12, bool lift = true);
    void drag(const Box& from, float toX, float toY, int steps = 12) { drag(from.cx(), from.cy(), toX, toY, steps); }
    /// Waits, a little at a time, until the scene on show is `name`; false after `seconds`.
    bool waitForScene(const std::string& name, double seconds);
    /// Ends the play here with a failure.
    [[noreturn]] void fail(const std::string& why) const;

    /// The in-sight check of a thing a child handles: at least two thirds of the picture of
    /// that name nearest (`x`, `y`) shows, counting its own drawn pixels that nothing drawn over
    /// it hides (the hint's hand and rings, sparkles and the panel aside) and that lie on the
    /// screen. A shortfall is met as the process's rule says. Answers the fraction that shows,
    /// or nothing when the rule is off, no such picture is in the scene, or it does not stand
    /// within `reach` of the point (it is not where the player holds it: it has been taken).
    std::optional<float> expectInSight(const std::string& picture, float x, float y, Moment moment, float reach = 1e9f);
    /// The same measure without judging it: the fraction that shows, or nothing where
    /// expectInSight would check nothing.
    std::optional<float> sightOf(const std::string& picture, float x, float y, float reach = 1e9f);
    /// The share of its picture that a thing a child handles shows at least.
    static constexpr float kLeastInSight = 2.0f / 3.0f;
    /// The rule of this process: PLUMVALE_SIGHT where it is set, else the project's default.
    static SightRule sightRule();
    static void setSightRule(SightRule rule);
    /// Called at each moment the in-sight check looks at a thing a child handles, before it is
    /// measured and whatever the rule: the tour takes its pictures of handling there.
    void watchHandling(std::function<void(Moment, const std::string& picture)> watcher) {
        handling_ = std::move(watcher);
    }

    /// Every event since the play began (scene, effect, music, host, missing), as the driver gave them.
    const std::vector<json>& events() const { return events_; }
    /// Drops the events seen so far (a scene player that checks what happens from now on).
    void forgetEvents() { events_.clear(); }
    /// Whether an effect of that name was started since the events were last forgotten.
    bool heard(const std::string& effect) const;
    /// Every picture, sound, skeleton or font the game asked for and did not find, since the play
    /// began (forgetting events keeps these).
    const std::vector<std::string>& missing() const { return missing_; }

    /// The screen played on.
    ScreenSize screen() const { return screen_; }
    /// Saves the screen as NAME-WxH.png in the folder PLUMVALE_SHOTS names; nothing without it.
    void shot(const std::string& name);

    /// What a player should choose where the game offers a choice ("treat": "cake" or "candy");
    /// empty when nothing was asked for.
    std::string choice(const std::string& key) const;
    void setChoice(const std::string& key, std::string value) { choices_[key] = std::move(value); }
    /// Commands sent so far.
    uint64_t commands() const { return commands_; }

    /// Writes a line into the replay without sending it (the round's own markers).
    void mark(const std::string& line);
    /// While false, commands are sent but not written: a scene player's commands come back by
    /// themselves when its marker is replayed.
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    /// The command that runs now in any play and when it started (steady clock, ms), for the
    /// watchdog; empty between commands.
    struct Current {
        std::string line;
        int64_t sinceMs = 0;
    };
    static Current current();

private:
    void checkLoops(const json& answer, const std::string& from);
    std::function<void(Moment, const std::string&)> handling_;
    // The driver's `sight` answer for that picture where it is still there, or null.
    json measureSight(const std::string& picture, float x, float y, float reach);

    headless::Driver& driver_;
    std::ostream* record_;
    ScreenSize screen_;
    std::vector<std::string> missing_;
    std::map<std::string, std::string> choices_;
    bool recording_ = true;
    std::string scene_;
    double time_ = 0;
    uint64_t commands_ = 0;
    std::vector<json> events_;

    // The point the last fingers went down at in this scene, and how many times running.
    struct Repeats {
        std::string scene;
        float x = 0, y = 0;
        int count = 0;
    };
    Repeats repeats_;

    // Loops that played when the scene last changed, and the game time by which they must be gone.
    struct Pending {
        std::vector<uint32_t> ids;
        std::string from, to;
        double due = 0;
    };
    std::vector<uint32_t> loopsBefore_;
    std::vector<Pending> pending_;
};

/// Design units as the driver takes them: short, and the same text on every run.
std::string xy(float x, float y);

/// How to start a game for a play.
struct GameOptions {
    ScreenSize screen;
    uint64_t seed = 1;
    /// The baked asset folder.
    std::string assets;
    /// The folder the game writes its settings and photos in; empty for a fresh one that is
    /// removed afterwards.
    std::string data;
};

/// The game on the headless driver as a host starts it (title screen first), with its Play.
/// One at a time in a process: the engine is the process's own.
class DrivenGame {
public:
    /// Null, with the reason in `error`, when the game cannot start (no assets, no GL).
    static std::unique_ptr<DrivenGame> start(const GameOptions& options, std::ostream* record, std::string* error);
    ~DrivenGame();
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    Play& play() { return *play_; }
    headless::Driver& driver() { return *driver_; }
    /// The folder the game writes in.
    const std::string& dataFolder() const { return folder_; }

private:
    DrivenGame() = default;
    std::string folder_;
    bool ownsFolder_ = false;
    std::unique_ptr<headless::Driver> driver_;
    std::unique_ptr<Play> play_;
};

} // namespace pv::play
