// Poses and key frames to skeleton animations; the format is described in motion.h.

#include "motion.h"

#include "job.h"
#include "table.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

namespace pv::bake {

using Json = nlohmann::ordered_json;

namespace {

/// What a pose does to one bone.
struct BoneOffset {
    // The defaults leave a bone in its setup pose: nothing added to angle or place, scale times 1.
    double angle = 0, x = 0, y = 0, sx = 1, sy = 1;
    // The flags tell a value that was written from one left out: "arm=0" sets turns, so the bone
    // gets a rotate timeline although its angle is 0.
    bool turns = false, moves = false, scales = false;
};

// A pose is sparse: bones and slots it does not name are absent from the maps. In parts, an absent
// slot means "not said", while nullopt means "show nothing"; build treats the two differently.
struct Pose {
    std::map<std::string, BoneOffset> bones;
    std::map<std::string, std::optional<std::string>> parts; // slot to part (nullopt: none)

    // Lays another pose over this one. Angles and moves add up, scales multiply, and for parts the
    // pose added last wins. With arm at 10 degrees and sx 1.2, adding arm 5 and sx 0.5 gives 15
    // degrees and sx 0.6.
    void add(const Pose& other) {
        for (const auto& [name, o] : other.bones) {
            auto& b = bones[name];
            b.angle += o.angle;
            b.x += o.x;
            b.y += o.y;
            b.sx *= o.sx;
            b.sy *= o.sy;
            b.turns |= o.turns;
            b.moves |= o.moves;
            b.scales |= o.scales;
        }
        for (const auto& [slot, part] : other.parts) parts[slot] = part;
    }
};

// Splits at runs of white space, so no word comes out empty; resolve relies on that when it looks
// at w[0].
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole text must be one finite number, so "12a", "inf" and "nan" give nullopt. Out-of-range
// text makes stod throw, which ends in nullopt too. resolve uses the result to tell bone values
// from part names.
std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

double round3(double v) { return std::round(v * 1000) / 1000; }

/// The poses table, with "+pose" references resolved.
class Poses {
public:
    // Keeps a reference to the rig's names, so `rig` must outlive this object. All poses are
    // resolved here, so a fault in a pose that no animation uses is reported as well.
    Poses(const std::string& text, const RigNames& rig) : rig_(rig) {
        Table table;
        try {
            table = parseTable(text);
            requireColumns(table, {"pose", "values"});
        } catch (const Error& e) {
            // Messages from this class about the table begin with "poses.table"; planCharacters
            // tests for that prefix to choose the file it reports the failure on.
            throw Error(std::string("poses.table: ") + e.what());
        }
        for (const auto& row : table.rows) {
            if (!rows_.emplace(row["pose"], row).second)
                throw Error("poses.table line " + std::to_string(row.line) + ": pose \"" + row["pose"] + "\" twice");
        }
        // The order does not matter: resolve first works out the poses a row refers to and keeps
        // them in done_, where later calls find them.
        for (const auto& [name, row] : rows_) resolve(name, {});
    }

    /// The pose of that name; throws Error naming `where` when there is none.
    const Pose& find(const std::string& name, const std::string& where) const {
        auto it = done_.find(name);
        if (it == done_.end()) throw Error(where + "no pose \"" + name + "\"");
        return it->second;
    }

private:
    // Depth first, with `path` holding the poses now being resolved. It is passed by value, so two
    // branches may both bring in the same pose without that counting as a circle. The reference
    // returned points into done_, a std::map, and so outlives later insertions.
    const Pose& resolve(const std::string& name, std::vector<std::string> path) {
        if (auto it = done_.find(name); it != done_.end()) return it->second;
        const auto& row = rows_.at(name);
        const std::string at = "poses.table line " + std::to_string(row.line) + ": ";
        // A pose enters done_ when it is finished, so one that leads back to itself misses the
        // lookup above and is caught here: with a = "+b" and b = "+a", the path is a, b when a
        // comes round again.
        if (std::find(path.begin(), path.end(), name) != path.end())
            throw Error(at + "pose \"" + name + "\" brings in itself");
        path.push_back(name);
        Pose pose;
        // Words apply from left to right, so a part named after "+pose" replaces the one that pose
        // brought in, while a bone's angle after it is added on top.
        for (const auto& w : words(row["values"])) {
            if (w[0] == '+') {
                auto other = w.substr(1);
                if (!rows_.count(other)) throw Error(at + "no pose \"" + other + "\"");
                pose.add(resolve(other, path));
                continue;
            }
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == w.size())
                throw Error(at + "\"" + w + "\" is neither name=value nor +pose");
            std::string key = w.substr(0, eq), value = w.substr(eq + 1);
            // The value decides what the key means: a number makes it a bone, with or without a
            // field, and other text makes it a slot.
            if (auto v = number(value)) {
                std::string bone = key, field = "angle";
                // Split at the last dot, so bone names may contain dots: "arm.left.x=3" moves bone
                // "arm.left". Such a bone needs its field written out, "arm.left.angle=10" for a
                // turn.
                if (auto dot = key.rfind('.'); dot != std::string::npos) {
                    bone = key.substr(0, dot);
                    field = key.substr(dot + 1);
                }
                if (!rig_.bones.count(bone)) throw Error(at + "no bone \"" + bone + "\"");
                // The single value goes through add like a whole pose, so repeats in a row
                // combine: "arm=10 arm=5" turns the arm by 15.
                Pose one;
                auto& b = one.bones[bone];
                if (field == "angle") {
                    b.angle = *v, b.turns = true;
                } else if (field == "x") {
                    b.x = *v, b.moves = true;
                } else if (field == "y") {
                    b.y = *v, b.moves = true;
                } else if (field == "sx") {
                    b.sx = *v, b.scales = true;
                } else if (field == "sy") {
                    b.sy = *v, b.scales = true;
                } else {
                    throw Error(at + "\"" + field + "\" is not x, y, sx or sy");
                }
                pose.add(one);
            } else {
                auto slot = rig_.slotParts.find(key);
                if (slot == rig_.slotParts.end()) throw Error(at + "no slot \"" + key + "\"");
                // "none" is a reserved word here, tested before the part names: it empties the
                // slot.
                if (value == "none") {
                    pose.parts[key] = std::nullopt;
                } else {
                    const auto& parts = slot->second;
                    if (std::find(parts.begin(), parts.end(), value) == parts.end())
                        throw Error(at + "slot \"" + key + "\" has no part \"" + value + "\"");
                    pose.parts[key] = value;
                }
            }
        }
        return done_[name] = std::move(pose);
    }

    const RigNames& rig_;
    std::map<std::string, TableRow> rows_;
    std::map<std::string, Pose> done_;
};

// How the motion runs from a key to the next one. In the table, a "~" at the end of a key's word
// means even, a "!" means held, and no mark means eased.
enum class Curve { eased, even, held };

struct Key {
    double time = 0;
    Pose pose;
    Curve curve = Curve::eased;
};

struct FaceKey {
    double time = 0;
    Pose pose;
};

// Both lists run forward in time, and equal times are allowed. build depends on this order when it
// stops at the first entry later than the time it looks at.
struct Parsed {
    std::vector<Key> keys;
    std::vector<FaceKey> faces;
};

// Splits at the first colon: "0.5:lean+wave~" gives 0.5 and "lean+wave~"; the caller takes the
// rest apart. A missing colon or an empty time leaves t empty, so the substr below runs only when
// there is a colon.
std::pair<double, std::string> timed(const std::string& word, const std::string& at) {
    auto colon = word.find(':');
    auto t = colon == std::string::npos ? std::nullopt : number(word.substr(0, colon));
    if (!t || *t < 0) throw Error(at + "\"" + word + "\" is not TIME:POSE");
    return {*t, word.substr(colon + 1)};
}

Json curveOf(Curve c) {
    if (c == Curve::held) return "stepped";
    // Null means that the key gets no "curve" field at all; putCurve leaves it out.
    if (c == Curve::even) return Json();
    return Json::array({0.25, 0, 0.75, 1});
}

void putCurve(Json& key, Curve c) {
    auto curve = curveOf(c);
    if (!curve.is_null()) key["curve"] = curve;
}

/// One animation object of the skeleton file from its keys and faces.
Json build(const Parsed& p, const RigNames& rig) {
    Json anim = Json::object();
    // Bones: one timeline of each kind a key touches, with a key at every key time.
    std::map<std::string, BoneOffset> touched;
    // The flags are gathered over all keys first, because a bone that one key names is then keyed
    // at the others too. With "arm=20" at time 0 and a pose without the arm at time 1, the arm
    // turns from 20 back to 0.
    for (const auto& k : p.keys) {
        for (const auto& [name, b] : k.pose.bones) {
            auto& t = touched[name];
            t.turns |= b.turns;
            t.moves |= b.moves;
            t.scales |= b.scales;
        }
    }
    // An animation of parts only still lasts until its last key: the root holds still for it.
    if (touched.empty()) touched[rig.root].turns = true;
    Json bones = Json::object();
    for (const auto& [name, what] : touched) {
        Json timelines = Json::object();
        auto offsetAt = [&, &bone = name](const Key& k) {
            // A key that does not name the bone yields the default offset, which is the setup
            // pose, and not the value of the key before.
            auto it = k.pose.bones.find(bone);
            return it == k.pose.bones.end() ? BoneOffset{} : it->second;
        };
        // One timeline of keys, each key's fields from the bone's offset at that key.
        auto timeline = [&](auto fields) {
            Json keys = Json::array();
            for (const auto& k : p.keys) {
                Json key = {{"time", round3(k.time)}};
                fields(key, offsetAt(k));
                putCurve(key, k.curve);
                keys.push_back(key);
            }
            return keys;
        };
        if (what.turns)
            timelines["rotate"] = timeline([](Json& key, const BoneOffset& o) { key["angle"] = round3(o.angle); });
        if (what.moves)
            timelines["translate"] = timeline([](Json& key, const BoneOffset& o) {
                key["x"] = round3(o.x);
                key["y"] = round3(o.y);
            });
        if (what.scales)
            timelines["scale"] = timeline([](Json& key, const BoneOffset& o) {
                key["x"] = round3(o.sx);
                key["y"] = round3(o.sy);
            });
        bones[name] = timelines;
    }
    if (!bones.empty()) anim["bones"] = bones;

    // Parts: at every key or face time, what each slot that anything names shows.
    std::set<std::string> slots;
    // The set sorts the times of keys and faces together and merges equal ones, so a face at the
    // same time as a key adds no second entry.
    std::set<double> times;
    for (const auto& k : p.keys) {
        times.insert(k.time);
        for (const auto& [slot, part] : k.pose.parts) slots.insert(slot);
    }
    for (const auto& f : p.faces) {
        times.insert(f.time);
        for (const auto& [slot, part] : f.pose.parts) slots.insert(slot);
    }
    Json slotTimelines = Json::object();
    for (const auto& slot : slots) {
        // The first part listed for a slot is the one it shows in the setup pose. The lookup finds
        // the slot because Poses has checked slot names against the same rig.
        const std::optional<std::string> setup = rig.slotParts.at(slot).front();
        Json keys = Json::array();
        // The outer optional is empty until a key is written; the inner one is empty when the slot
        // shows nothing. Without the two levels, a slot that starts out hidden would get no key at
        // the first time.
        std::optional<std::optional<std::string>> last;
        for (double t : times) {
            std::optional<std::string> shown = setup;
            // The last key at or before t decides alone: if it does not name the slot, the setup
            // part comes back, whatever earlier keys showed.
            for (const auto& k : p.keys) {
                if (k.time > t) break;
                if (auto it = k.pose.parts.find(slot); it != k.pose.parts.end())
                    shown = it->second;
                else
                    shown = setup;
            }
            bool faced = false;
            std::optional<std::string> face;
            // Faces differ from keys: one that does not name the slot leaves the earlier face
            // standing. Eyes shut at 1 stay shut through a face at 2 that names only the mouth.
            for (const auto& f : p.faces) {
                if (f.time > t) break;
                if (auto it = f.pose.parts.find(slot); it != f.pose.parts.end()) {
                    face = it->second;
                    faced = true;
                }
            }
            // Once a face has named the slot, it overrides the body's keys from then on, also when
            // it says "none".
            if (faced) shown = face;
            // Repeats are dropped except at the last time, so that the timeline reaches the end. A
            // slot showing the same part at 0, 1 and 2 gets keys at 0 and 2.
            if (last && *last == shown && t != *times.rbegin()) continue;
            last = shown;
            keys.push_back({{"time", round3(t)}, {"name", shown ? Json(*shown) : Json()}});
        }
        slotTimelines[slot] = {{"attachment", keys}};
    }
    if (!slotTimelines.empty()) anim["slots"] = slotTimelines;
    return anim;
}

} // namespace

Json makeAnimations(const std::string& posesText, const std::string& animationsText, const RigNames& rig) {
    Poses poses(posesText, rig);
    Table table;
    try {
        table = parseTable(animationsText);
        requireColumns(table, {"animation", "keys"});
    } catch (const Error& e) {
        throw Error(std::string("animations.table: ") + e.what());
    }
    // The column "faces" is optional, so it is looked for once here and read from a row only if
    // the table has it.
    const bool hasFaces = std::find(table.columns.begin(), table.columns.end(), "faces") != table.columns.end();

    std::map<std::string, Parsed> parsed;
    // Points into table.rows, so the table must stay unchanged while this is in use. `order` keeps
    // the table's own order, which the maps, sorted by name, would lose.
    std::map<std::string, const TableRow*> rows;
    std::vector<std::string> order;
    for (const auto& row : table.rows) {
        if (!rows.emplace(row["animation"], &row).second)
            throw Error("animations.table line " + std::to_string(row.line) + ": animation \"" + row["animation"] +
                        "\" twice");
        order.push_back(row["animation"]);
    }

    // Declared before it is assigned because the lambda calls itself through this variable to
    // follow copies.
    std::function<const Parsed&(const std::string&, std::vector<std::string>)> parse;
    parse = [&](const std::string& name, std::vector<std::string> path) -> const Parsed& {
        if (auto it = parsed.find(name); it != parsed.end()) return it->second;
        const TableRow& row = *rows.at(name);
        const std::string at = "animations.table line " + std::to_string(row.line) + ": ";
        if (std::find(path.begin(), path.end(), name) != path.end())
            throw Error(at + "animation \"" + name + "\" copies itself");
        path.push_back(name);
        Parsed p;
        const std::string keys = row["keys"];
        const std::string faces = hasFaces ? row["faces"] : "";
        // "=walk" takes over the keys of "walk", and its faces too unless this row has faces of
        // its own. The other animation may stand further down, as it is parsed on demand.
        if (!keys.empty() && keys[0] == '=') {
            auto other = keys.substr(1);
            if (!rows.count(other))
                throw Error(at + "\"" + name + "\" copies \"" + other + "\", which is no animation");
            const Parsed& base = parse(other, path);
            p.keys = base.keys;
            if (faces.empty()) p.faces = base.faces;
        } else {
            for (const auto& w : words(keys)) {
                auto [time, rest] = timed(w, at);
                Key k;
                k.time = time;
                // The mark is taken off before the names are split, so it belongs to the whole key
                // and not to the last pose: "1:lean+wave~" is lean plus wave, reached at 1 and
                // left evenly.
                if (!rest.empty() && rest.back() == '~') {
                    k.curve = Curve::even;
                    rest.pop_back();
                } else if (!rest.empty() && rest.back() == '!') {
                    k.curve = Curve::held;
                    rest.pop_back();
                }
                std::istringstream names(rest);
                for (std::string one; std::getline(names, one, '+');) {
                    if (one.empty()) throw Error(at + "\"" + w + "\" names an empty pose");
                    k.pose.add(poses.find(one, at));
                }
                // Equal times pass. For parts, the later of two keys at one time is the one that
                // shows.
                if (!p.keys.empty() && time < p.keys.back().time) throw Error(at + "the keys go back in time at " + w);
                p.keys.push_back(std::move(k));
            }
            // build and the check on the last face below both need at least one key; copies
            // inherit this from the row they copy.
            if (p.keys.empty()) throw Error(at + "\"" + name + "\" has no keys");
        }
        for (const auto& w : words(faces)) {
            auto [time, poseName] = timed(w, at);
            const Pose& pose = poses.find(poseName, at);
            // Bones are timed by the keys alone; build reads just the parts of a face, so a bone
            // named in one would be dropped without a word.
            if (!pose.bones.empty()) throw Error(at + "face \"" + poseName + "\" moves bones; faces show parts only");
            if (!p.faces.empty() && time < p.faces.back().time) throw Error(at + "the faces go back in time at " + w);
            p.faces.push_back({time, pose});
        }
        return parsed[name] = std::move(p);
    };

    Json out = Json::object();
    for (const auto& name : order) {
        const Parsed& p = parse(name, {});
        // The last key sets the animation's length, and a later face would stretch it. Checked on
        // the finished result, so it also covers a row that puts its own faces on copied keys.
        if (!p.faces.empty() && p.faces.back().time > p.keys.back().time)
            throw Error("animations.table line " + std::to_string(rows.at(name)->line) + ": a face after the last key");
        out[name] = build(p, rig);
    }
    return out;
}

} // namespace pv::bake
