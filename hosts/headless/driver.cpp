/*
 * Turns a line of text into a checked command, carries it out on the process-wide director and
 * engine, and answers with a JSON object. The line is parsed into a variant first, so one that
 * fails to parse is answered with an error before any game call that acts. run() visits the
 * variant, then answer() adds the clock, the scene title and the events a listener has queued
 * under a mutex. Game time moves in fixed steps, not by the wall clock. start() puts assets, GL
 * context, sound, seed and listener in place before the engine makes the game, and the destructor
 * removes the listener before resetting the director.
 */
#include "hosts/headless/driver.h"

#include "platform/audio/audio.h"
#include "platform/audio/silent/silent_output.h"
#include "platform/base/assets.h"
#include "platform/base/image.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/host/device.h"
#include "platform/host/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/headless_context.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "platform/scene/screen_sight.h"
#include "platform/scene/screen_walk.h"
#include "platform/scene/sprite.h"
#include "platform/skeleton/skeleton_node.h"
#include "platform/text/label.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <variant>

namespace pv::headless {
namespace {

using nlohmann::json;
constexpr double kFrame = 1.0 / 60;
// A day, 86400 s, which comes to 5,184,000 steps of kFrame. parse() repeats the figure in its
// error text, so change both together.
constexpr double kLongestWait = 24 * 60 * 60;
// Also written out in the error text of `frames`.
constexpr long kMostFrames = 1000000;

// One parsed command, checked before anything is done.
struct Wait {
    // Already rounded from seconds by parse(), so run() just counts.
    long frames;
};
struct Touch {
    TouchPhase phase;
    float x, y;
    int finger;
};
struct Cancel {};
struct Back {};
struct Background {};
struct Foreground {};
struct Banner {
    // May be empty: `banner` alone passes an empty text on.
    std::string text;
};
struct LoseContext {};
struct Nodes {};
struct Shot {
    std::string file;
};
struct Frames {
    long count;
};
struct InSight {
    float x, y;
    std::string picture;
};
using Command =
    std::variant<Wait, Touch, Cancel, Back, Background, Foreground, Banner, LoseContext, Nodes, Shot, Frames, InSight>;

// Either the command is set and the error is empty, or the command is absent and the error says
// why. run() tests the command, not the error.
struct Parsed {
    std::optional<Command> command;
    std::string error;
};

// Returns a view into the same characters, so it lives no longer than the caller's line. The casts
// to unsigned char matter because isspace is undefined for negative values, which bytes of UTF-8
// text can be where char is signed.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Splits on runs of white space, so the words are never empty. They are views into the text passed
// in, and `sight` in parse() depends on that when it subtracts pointers.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        s = trim(s);
        if (s.empty()) return out;
        size_t end = 0;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
        out.push_back(s.substr(0, end));
        s.remove_prefix(end);
    }
}

// The whole word must be a number: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", hence the isfinite test. It ignores the locale, so the decimal mark is a point
// everywhere.
std::optional<double> number(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Refuses fractions as well as junk: "2.0" stops at the point, and a value too large for long
// comes back as an error.
std::optional<long> whole(std::string_view text) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Parsed fail(std::string message) { return {std::nullopt, std::move(message)}; }

// Checks names, counts and ranges without touching the game. The string parts of a command are
// copied out of the line, so the result may outlive it.
Parsed parse(std::string_view line) {
    line = trim(line);
    auto w = words(line);
    if (w.empty()) return fail("empty command");
    std::string_view name = w[0];
    // The rest of the line after the command's name, spaces inside kept.
    std::string_view rest = trim(line.substr(name.size()));
    // The name itself is not counted, so the arguments are w[1] to w[args].
    size_t args = w.size() - 1;

    if (name == "wait") {
        if (args != 1) return fail("wait SECONDS");
        auto seconds = number(w[1]);
        if (!seconds || *seconds < 0 || *seconds > kLongestWait) return fail("wait takes 0 to 86400 seconds");
        // Rounds to the nearest step: 0.5 s gives 30 frames, 0.02 s is 1.2 steps and gives 1, and
        // 0.008 s is 0.48 of a step and gives none.
        return {Wait{std::lround(*seconds / kFrame)}, {}};
    }
    if (name == "down" || name == "move" || name == "up") {
        if (args < 2 || args > 3) return fail(std::string(name) + " X Y [FINGER]");
        auto x = number(w[1]), y = number(w[2]);
        if (!x || !y) return fail("X and Y are numbers in design units");
        // Without a third argument the touch belongs to finger 0.
        long finger = 0;
        if (args == 3) {
            auto f = whole(w[3]);
            if (!f || *f < 0 || *f > 1000) return fail("FINGER is a number from 0 to 1000");
            finger = *f;
        }
        // The name is one of three here, so what is neither down nor move is up.
        TouchPhase phase = name == "down" ? TouchPhase::Began : name == "move" ? TouchPhase::Moved : TouchPhase::Ended;
        return {Touch{phase, static_cast<float>(*x), static_cast<float>(*y), static_cast<int>(finger)}, {}};
    }
    // Finishes the commands that take no arguments; "back now" is refused here instead of running
    // as "back".
    auto bare = [&](Command c) -> Parsed {
        if (args != 0) return fail(std::string(name) + " takes nothing more");
        return {std::move(c), {}};
    };
    if (name == "cancel") return bare(Cancel{});
    if (name == "back") return bare(Back{});
    if (name == "background") return bare(Background{});
    if (name == "foreground") return bare(Foreground{});
    if (name == "lose-context") return bare(LoseContext{});
    if (name == "nodes") return bare(Nodes{});
    if (name == "banner") return {Banner{std::string(rest)}, {}};
    if (name == "shot") {
        if (rest.empty()) return fail("shot FILE");
        return {Shot{std::string(rest)}, {}};
    }
    if (name == "frames") {
        if (args != 1) return fail("frames N");
        auto n = whole(w[1]);
        if (!n || *n < 1 || *n > kMostFrames) return fail("frames takes 1 to 1000000");
        return {Frames{*n}, {}};
    }
    if (name == "sight") {
        // There is no upper limit, since a picture name with spaces counts as several words.
        if (args < 3) return fail("sight X Y PICTURE");
        auto x = number(w[1]), y = number(w[2]);
        if (!x || !y) return fail("X and Y are numbers in design units");
        // The picture's name is the rest of the line: names may hold spaces.
        const size_t after = static_cast<size_t>(w[2].data() - line.data()) + w[2].size();
        // In "sight 10 20 Big Tree.png" the word "20" starts at 9 and is 2 long, so the name is
        // cut from 11 on and trimmed to "Big Tree.png". The subtraction is valid because the words
        // point into this same trimmed line.
        std::string_view picture = trim(line.substr(after));
        return {InSight{static_cast<float>(*x), static_cast<float>(*y), std::string(picture)}, {}};
    }
    return fail("unknown command: " + std::string(name));
}

// What a child sees a node as, in a line: its picture, its text, or its skeleton's file.
std::string describe(const Node& node) {
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) return sprite->pictureName();
    if (const auto* label = dynamic_cast<const Label*>(&node)) return "text \"" + label->string() + "\"";
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) return skeleton->fileName();
    return node.className();
}

// The game's overlays that float over everything on purpose and hide nothing that a child must
// find: the hint's hand and rings, the sparkles, the setting panel.
bool floatsOver(const Node& node) {
    static const std::string kOverlays[] = {"HintAnimation", "ParticleSetup", "SettingPanel"};
    // The cast also catches classes derived from ParticleSystem, whereas the names below must
    // match className() exactly.
    if (dynamic_cast<const particles::ParticleSystem*>(&node)) return true;
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node))
        if (sprite->pictureName() == "Indication_Hand.png" || sprite->pictureName() == "RoundIndication.png")
            return true;
    const std::string name = node.className();
    return std::find(std::begin(kOverlays), std::end(kOverlays), name) != std::end(kOverlays);
}

// The answer of `sight`: how much of the picture of that name nearest the point shows; null
// where there is none, and an error where nothing can tell.
json sightOf(const InSight& c, std::string& error) {
    Scene* scene = director().runningScene();
    render::Renderer* renderer = director().renderer();
    // No scene is an ordinary null answer and sets no error, unlike a missing renderer.
    if (!scene) return nullptr;
    if (!renderer) {
        error = "nothing draws";
        return nullptr;
    }
    // Of those drawn, the nearest; one that is not is measured only where no other shows.
    const Sprite* thing = nullptr;
    float best = 0;
    for (const ScreenItem& item : walkScreen(*scene)) {
        const auto* sprite = dynamic_cast<const Sprite*>(item.node);
        if (!sprite || sprite->pictureName() != c.picture) continue;
        const bool drawn = item.visible && item.opacity > 0;
        // The added 1e7 ranks undrawn sprites behind drawn ones: a drawn one 500 units away scores
        // 500, an undrawn one right at the point 10,000,000. Floats of that size are 1 apart, so
        // undrawn sprites are compared in whole units.
        const float d = std::hypot(item.box.midX() - c.x, item.box.midY() - c.y) + (drawn ? 0.0f : 1e7f);
        // With equal scores the one met first in the walk stays.
        if (!thing || d < best) {
            thing = sprite;
            best = d;
        }
    }
    if (!thing) return nullptr;
    // Overlays and what they hold float over; things of the same picture hide nothing of it
    // either (a finger on either takes one). Asked once a node, whatever its depth.
    std::unordered_map<const Node*, bool> floats;
    // Climbs the parents until one floats, has a remembered answer, or the root is passed, and
    // stores the result for the nodes it climbed through. It is a std::function because the lambda
    // has to call itself.
    std::function<bool(const Node*)> floating = [&](const Node* n) -> bool {
        if (!n) return false;
        auto known = floats.find(n);
        if (known != floats.end()) return known->second;
        const bool f = floatsOver(*n) || floating(n->parent());
        floats.emplace(n, f);
        return f;
    };
    // False for the measured sprite itself too, as it carries the same picture name.
    auto hides = [&](const Node& n) {
        const auto* sprite = dynamic_cast<const Sprite*>(&n);
        return !(sprite && sprite->pictureName() == c.picture) && !floating(&n);
    };
    // In design units, whatever the pixel size of the surface.
    const Rect screen{0, 0, kDesignSize.width, kDesignSize.height};
    auto sight = measureSight(*renderer, *scene, *thing, screen, hides);
    if (!sight) {
        error = "the renderer paints no ids";
        return nullptr;
    }
    const Rect box = thing->worldBox();
    // Holds the first four entries of hiddenBy. A share is measured against the picture's own
    // pixels, so 50 hidden out of 200 gives 0.25; with no own pixels it is 0, which avoids a
    // division by zero.
    json hiders = json::array();
    for (const auto& [node, pixels] : sight->hiddenBy)
        if (hiders.size() < 4)
            hiders.push_back({{"what", describe(*node)},
                              {"share", sight->own > 0 ? static_cast<double>(pixels) / sight->own : 0.0}});
    return {{"fraction", sight->fraction()},
            {"pixels", sight->own},
            {"off_screen", sight->own > 0 ? static_cast<double>(sight->offScreen) / sight->own : 0.0},
            {"box", {box.minX(), box.minY(), box.size.width, box.size.height}},
            {"hidden_by", std::move(hiders)}};
}

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 4, 10 gives 3. An
// empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

json eventJson(const events::Event& e) {
    return {{"time", e.time}, {"kind", events::kindName(e.kind)}, {"name", e.name}, {"detail", e.detail}};
}

} // namespace

std::unique_ptr<Driver> Driver::start(const DriverOptions& options, hosts::Game game, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Driver> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Passing an error code keeps is_directory from throwing, so a folder that cannot be examined
    // ends in the same message as a missing one.
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec) || !assets::setRoot(options.assets))
        return fail("there are no assets in " + options.assets);
    // The constructor is private, so make_unique cannot call it. From here on a failed return also
    // runs the destructor, which is why that tests context_.
    std::unique_ptr<Driver> driver(new Driver(options, std::move(game)));
    std::string why;
    driver->context_ = render::HeadlessContext::create(options.size.width, options.size.height, &why);
    if (!driver->context_) return fail("no GL context: " + why);

    // No sound device: the same timing as with one, and nothing to depend on.
    audio::install(std::make_unique<audio::Audio>(std::make_unique<audio::SilentOutput>()));
    assets::setWritableFolder(options.data);
    host::setDeviceLanguage(options.language);
    if (options.seed)
        random::seed(*options.seed);
    else
        random::unseed();
    // Set before the engine makes the game, so events raised during the start wait for the first
    // answer. The listener holds a bare pointer to the driver, which the destructor must clear.
    events::setListener([d = driver.get()](const events::Event& e) {
        std::lock_guard lock(d->eventsMutex_);
        d->events_.push_back(e);
    });
    engine::surfaceCreated(options.size.width, options.size.height, driver->game_.makeApplication);
    return driver;
}

Driver::Driver(DriverOptions options, hosts::Game game) : options_(std::move(options)), game_(std::move(game)) {}

Driver::~Driver() {
    // First, because the listener points into this object. The context is then made current so
    // that GL work done by the reset lands in it; context_ itself is destroyed after this body.
    events::setListener({});
    if (context_) context_->makeCurrent();
    director().reset();
    audio::shutdown();
}

// A frame as a host draws it, ended as a buffer swap ends it: a software GL driver keeps
// every frame's drawing (and the memory it binned it in) until something waits for it.
void Driver::oneFrame() {
    director().frame(kFrame);
    if (context_) context_->finish();
}

json Driver::answer(json fields) {
    fields["time"] = director().time();
    Scene* scene = director().runningScene();
    fields["scene"] = scene ? scene->title() : "";
    std::vector<events::Event> happened;
    {
        std::lock_guard lock(eventsMutex_);
        // Takes the queue and empties it in one step, so an event is reported once. The lock is
        // released before the JSON is built, and later events go into the next answer.
        happened.swap(events_);
    }
    json list = json::array();
    for (const auto& e : happened) list.push_back(eventJson(e));
    fields["events"] = std::move(list);
    return fields;
}

json Driver::run(std::string_view line) {
    Parsed parsed = parse(line);
    if (!parsed.command) return answer({{"error", parsed.error}});
    // Starts as an object so that commands with nothing to add still give answer() something to
    // put its fields in.
    json extra = json::object();
    std::visit(
        [&](auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Wait>) {
                // In the background the frame loop stands still, as on a device.
                if (!director().inBackground())
                    for (long i = 0; i < c.frames; ++i) director().step(kFrame);
            } else if constexpr (std::is_same_v<T, Touch>) {
                director().touch(c.phase, c.finger, {c.x, c.y});
                // Follows one finger: the first to go down while none is followed. With finger 0
                // held, a `down` of finger 1 reaches the game but leaves the followed finger and
                // its position alone.
                if (c.phase == TouchPhase::Began && !finger_) finger_ = c.finger;
                if (finger_ == c.finger) {
                    fingerX_ = c.x;
                    fingerY_ = c.y;
                }
                if (c.phase == TouchPhase::Ended && finger_ == c.finger) finger_.reset();
                oneFrame();
            } else if constexpr (std::is_same_v<T, Cancel>) {
                // Cancels at the last position recorded for the followed finger. With none down no
                // touch is sent, but the frame still runs.
                if (finger_) director().touch(TouchPhase::Cancelled, *finger_, {fingerX_, fingerY_});
                finger_.reset();
                oneFrame();
            } else if constexpr (std::is_same_v<T, Back>) {
                engine::backKey();
                oneFrame();
            } else if constexpr (std::is_same_v<T, Background>) {
                engine::enterBackground();
                // A `cancel` after this sends nothing until a new `down`.
                finger_.reset();
                oneFrame();
            } else if constexpr (std::is_same_v<T, Foreground>) {
                engine::enterForeground();
                oneFrame();
            } else if constexpr (std::is_same_v<T, Banner>) {
                if (game_.bannerRoom) game_.bannerRoom(c.text);
                oneFrame();
            } else if constexpr (std::is_same_v<T, LoseContext>) {
                // The return leaves this visitor, not run(), so the error still goes out in a full
                // answer.
                if (!context_->recreate()) {
                    extra["error"] = "no new GL context";
                    return;
                }
                engine::surfaceCreated(options_.size.width, options_.size.height, game_.makeApplication);
            } else if constexpr (std::is_same_v<T, Nodes>) {
                json list = json::array();
                if (Scene* scene = director().runningScene())
                    for (const ScreenItem& item : walkScreen(*scene)) {
                        json node{
                            {"kind", kindName(item.kind)},
                            {"box", {item.box.minX(), item.box.minY(), item.box.size.width, item.box.size.height}},
                            {"visible", item.visible},
                            {"opacity", item.opacity},
                            {"tag", item.tag}};
                        // The key is left out when the cover is empty, so readers must treat it as
                        // optional.
                        if (!item.cover.empty())
                            node["cover"] = {item.cover.minX(), item.cover.minY(), item.cover.size.width,
                                             item.cover.size.height};
                        // What it shows: the text of a label, the picture of a sprite.
                        if (const auto* label = dynamic_cast<const Label*>(item.node))
                            node["text"] = label->string();
                        else if (const auto* sprite = dynamic_cast<const Sprite*>(item.node))
                            node["picture"] = sprite->pictureName();
                        list.push_back(std::move(node));
                    }
                extra["nodes"] = std::move(list);
            } else if constexpr (std::is_same_v<T, Shot>) {
                // Draws without stepping, so the picture shows the current state and game time
                // stays put. It is needed because `wait` steps without drawing.
                director().draw();
                Image image = context_->read();
                // PNG stores colour that is not multiplied by alpha, so this has to come before
                // encoding.
                image.unpremultiply();
                std::string png = encodePng(image);
                if (png.empty() || !writeFileAtomically(c.file, png)) extra["error"] = "could not write " + c.file;
            } else if constexpr (std::is_same_v<T, InSight>) {
                std::string error;
                extra["sight"] = sightOf(c, error);
                if (!error.empty()) extra["error"] = error;
            } else if constexpr (std::is_same_v<T, Frames>) {
                std::vector<double> steps, draws;
                double worst = 0;
                for (long i = 0; i < c.count; ++i) {
                    auto t0 = std::chrono::steady_clock::now();
                    oneFrame();
                    context_->finish();
                    double total =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                    // The wall time of the frame, including the wait for GL in oneFrame(); the two
                    // lists take the director's own figures instead.
                    worst = std::max(worst, total);
                    steps.push_back(director().stats().stepMs);
                    draws.push_back(director().stats().drawMs);
                }
                // One slow frame hardly moves a median; worst_ms is there to show it.
                extra["step_ms"] = median(steps);
                extra["draw_ms"] = median(draws);
                extra["worst_ms"] = worst;
                // This and the texture bytes are those of the last frame, not a median.
                extra["draw_calls"] = director().stats().drawCalls;
                extra["texture_bytes"] = director().stats().textureBytes;
            }
        },
        *parsed.command);
    return answer(std::move(extra));
}

std::string Driver::runLine(std::string_view line) {
    // An indent of -1 keeps the answer on one line. Bytes that are not valid UTF-8, which an
    // unknown command can carry into its error, are replaced; the default handler would throw.
    return run(line).dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace pv::headless
