// Characters: each folder art/cast/NAME/ bakes to the skeleton NAME.json, its atlas NAME.atlas
// and the atlas page NAME.png.
//
// The character is drawn whole, in its standing pose, facing right, in NAME.svg: one element
// with an id for each part (an arm, the eyes open, the eyes shut...); the parts of a body kit
// come in as includes that carry the part's id. Further files say how it moves; a folder that
// lacks one takes it from the folder named in its file "shares" (a path relative to it, followed
// on through that folder's own "shares"), so that characters of one build share one rig. A
// folder without a drawing of its own is a second copy of the character it shares (a
// reflection):
//
//   rig.table        | bone | parent | x | y |   bones in order, parents first; x, y is the
//                    point the bone turns about, in the drawing's pixels, or, left empty, the
//                    centre of the drawing's element "pivot-BONE" (so that one rig fits
//                    characters of other sizes). The first bone has no parent and its point is
//                    the skeleton's origin, where the character stands.
//   slots.table      | slot | bone | parts |    drawing order, back first; "parts" lists the
//                    ids the slot can show, the first one in the standing pose.
//   poses.table and animations.table: the animations as poses and key frames (motion.h).
//   animations.json  { "Idle": { "bones": ..., "slots": ..., "drawOrder": ... }, "Idel": "Idle" }
//                    animations in the skeleton file's own form, keyed against the standing
//                    pose; a string makes a second name for an animation.
//   opacity          one number from 0 to 1 that every slot's colour takes as its alpha (a
//                    faint reflection in the floor).
//   fade.table       | slot | share |   the share of that opacity each slot named keeps; the
//                    slots it does not name do not show (a reflection that fades from the feet
//                    up, so that it ends close below them).
//   resolution       atlas pixels a unit, 1 to 4 (1 if absent): 2 keeps a character that
//                    scenes show enlarged sharp.
//
// Each part is cut out of the drawing where it stands, so the baked skeleton shows exactly the
// drawing in its setup pose, and the files are read back with the game's own skeleton code
// before they are written. Parts that the standing pose does not show may be hidden in the
// drawing with display="none"; they are cut out all the same. Names of bones, slots and parts
// that the animations use are checked.

#include "motion.h"
#include "packer.h"

#include "drawing.h"
#include "files.h"
#include "job.h"
#include "raster.h"
#include "table.h"

#include "platform/skeleton/data_cache.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace pv::bake {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct Bone {
    std::string name, parent;
    double x = 0, y = 0;          // pivot in drawing pixels, y down
    bool markedInDrawing = false; // the pivot is the centre of the element "pivot-NAME"
};

struct Slot {
    std::string name, bone;
    std::vector<std::string> parts;
};

// NOLINTNEXTLINE(bugprone-exception-escape): ordered_json moves without throwing; the check sees its asserts
struct Rig {
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    Json animations;
    double opacity = 1;
    std::map<std::string, double> fade; // share of the opacity by slot; empty: every slot keeps it all
    double resolution = 1;              // atlas pixels a unit
};

/// The folder that `folder` shares, named in its file "shares", if it has one.
std::optional<fs::path> sharedFolder(const fs::path& folder) {
    auto shares = readText(folder / "shares");
    if (!shares) return std::nullopt;
    std::string path = *shares;
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.pop_back();
    return (folder / path).lexically_normal();
}

/// The file of that name in the character's folder, or else in the folders it shares.
std::optional<fs::path> findOptional(const fs::path& folder, const std::string& name,
                                     std::vector<fs::path>* sharing = nullptr) {
    fs::path at = folder;
    for (int depth = 0; depth < 8; ++depth) {
        if (fs::exists(at / name)) return at / name;
        auto next = sharedFolder(at);
        if (!next) return std::nullopt;
        if (sharing) sharing->push_back(at / "shares");
        at = *next;
    }
    throw Error("the shares of " + folder.filename().string() + " go round in a circle");
}

fs::path findFile(const fs::path& folder, const std::string& name) {
    if (auto found = findOptional(folder, name)) return *found;
    throw Error("no " + name + " here nor in a shared folder");
}

/// The drawing of a character: its own, or that of the character it shares.
std::optional<fs::path> findDrawing(const fs::path& folder) {
    fs::path at = folder;
    for (int depth = 0; depth < 8; ++depth) {
        auto own = at / (at.filename().string() + ".svg");
        if (fs::exists(own)) return own;
        auto next = sharedFolder(at);
        if (!next) return std::nullopt;
        at = *next;
    }
    return std::nullopt;
}

double parseNumber(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw Error(what + " is not a number: \"" + text + "\"");
}

/// A file of one number between `low` and `high`.
double readNumberFile(const fs::path& file, const std::string& what, double low, double high) {
    auto text = readText(file).value_or("");
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    double v = parseNumber(text, what);
    if (v < low || v > high) throw Error(what + " lies outside " + std::to_string(low) + " to " + std::to_string(high));
    return v;
}

std::vector<Bone> readBones(const fs::path& file) {
    auto table = readTable(file);
    requireColumns(table, {"bone", "parent", "x", "y"});
    std::vector<Bone> bones;
    std::set<std::string> known;
    for (const auto& row : table.rows) {
        auto at = "line " + std::to_string(row.line) + ": ";
        Bone b{row["bone"], row["parent"], 0, 0, row["x"].empty() && row["y"].empty()};
        if (!b.markedInDrawing) {
            b.x = parseNumber(row["x"], at + "x");
            b.y = parseNumber(row["y"], at + "y");
        }
        if (!known.insert(b.name).second) throw Error(at + "bone \"" + b.name + "\" twice");
        if (bones.empty() && !b.parent.empty()) throw Error(at + "the first bone has no parent");
        if (!bones.empty() && !known.contains(b.parent))
            throw Error(at + "parent \"" + b.parent + "\" is not a bone above");
        bones.push_back(std::move(b));
    }
    if (bones.empty()) throw Error("no bones");
    return bones;
}

std::vector<Slot> readSlots(const fs::path& file, const std::vector<Bone>& bones) {
    auto table = readTable(file);
    requireColumns(table, {"slot", "bone", "parts"});
    std::vector<Slot> slots;
    std::set<std::string> known;
    for (const auto& row : table.rows) {
        auto at = "line " + std::to_string(row.line) + ": ";
        Slot s{row["slot"], row["bone"], {}};
        if (!known.insert(s.name).second) throw Error(at + "slot \"" + s.name + "\" twice");
        if (std::none_of(bones.begin(), bones.end(), [&](const Bone& b) { return b.name == s.bone; }))
            throw Error(at + "no bone \"" + s.bone + "\"");
        std::istringstream parts(row["parts"]);
        for (std::string p; parts >> p;) s.parts.push_back(p);
        if (s.parts.empty()) throw Error(at + "a slot without parts");
        slots.push_back(std::move(s));
    }
    return slots;
}

/// The share of the opacity that each slot named keeps, from 0 to 1.
std::map<std::string, double> readFade(const fs::path& file, const std::vector<Slot>& slots) {
    auto table = readTable(file);
    requireColumns(table, {"slot", "share"});
    std::map<std::string, double> fade;
    for (const auto& row : table.rows) {
        const std::string& name = row["slot"];
        if (std::none_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.name == name; }))
            throw Error("line " + std::to_string(row.line) + ": no slot " + name);
        char* end = nullptr;
        const double share = std::strtod(row["share"].c_str(), &end);
        if (end == row["share"].c_str() || *end != '\0' || share < 0 || share > 1)
            throw Error("line " + std::to_string(row.line) + ": the share is not a number from 0 to 1");
        fade[name] = share;
    }
    return fade;
}

/// Checks the names an animation uses; resolves second names. Throws Error naming the fault.
Json readAnimations(const fs::path& file, const std::vector<Bone>& bones, const std::vector<Slot>& slots) {
    auto text = readText(file);
    if (!text) throw Error("cannot be read");
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw Error("not a JSON object of animations");
    std::set<std::string> boneNames;
    for (const auto& b : bones) boneNames.insert(b.name);
    std::map<std::string, const Slot*> slotNames;
    for (const auto& s : slots) slotNames[s.name] = &s;

    Json out = Json::object();
    for (auto& [name, anim] : json.items()) {
        auto at = "animation \"" + name + "\": ";
        if (anim.is_string()) continue;
        if (!anim.is_object()) throw Error(at + "neither an animation nor the name of one");
        if (anim.contains("bones")) {
            for (auto& [bone, timelines] : anim["bones"].items()) {
                if (!boneNames.contains(bone)) throw Error(at + "no bone \"" + bone + "\"");
            }
        }
        if (anim.contains("slots")) {
            for (auto& [slot, timelines] : anim["slots"].items()) {
                auto it = slotNames.find(slot);
                if (it == slotNames.end()) throw Error(at + "no slot \"" + slot + "\"");
                if (!timelines.contains("attachment")) continue;
                for (auto& key : timelines["attachment"]) {
                    if (!key.contains("name") || key["name"].is_null()) continue;
                    auto part = key["name"].get<std::string>();
                    const auto& parts = it->second->parts;
                    if (std::find(parts.begin(), parts.end(), part) == parts.end())
                        throw Error(at + "slot \"" + slot + "\" has no part \"" + part + "\"");
                }
            }
        }
        if (anim.contains("drawOrder")) {
            for (auto& key : anim["drawOrder"]) {
                if (!key.contains("offsets")) continue;
                for (auto& o : key["offsets"]) {
                    if (!slotNames.contains(o.value("slot", "")))
                        throw Error(at + "no slot \"" + o.value("slot", "") + "\"");
                }
            }
        }
        out[name] = anim;
    }
    for (auto& [name, anim] : json.items()) {
        if (!anim.is_string()) continue;
        auto target = anim.get<std::string>();
        if (!out.contains(target) || json[target].is_string())
            throw Error("animation \"" + name + "\" stands for \"" + target + "\", which is no animation");
        out[name] = out[target];
    }
    return out;
}

struct Placed {
    std::string id;
    Rasteriser::Part part;
    int px = 0, py = 0; // top-left in the page
};

/// The drawing with every part shown: the parts that a slot shows only in some animations
/// (eyes shut, a hand open) and the pivot markers are hidden with display="none", on them or
/// on a group around them, so that the drawing looks right.
std::string showAllParts(const std::string& svg, const Rig& rig) {
    std::set<std::string> ids;
    for (const auto& s : rig.slots) ids.insert(s.parts.begin(), s.parts.end());
    for (const auto& b : rig.bones) ids.insert("pivot-" + b.name);
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) return svg;
    for (auto n : doc.select_nodes("//*[@id]")) {
        auto node = n.node();
        if (!ids.contains(node.attribute("id").value())) continue;
        for (auto up = node; up && up.type() == pugi::node_element; up = up.parent()) {
            if (std::string_view(up.attribute("display").value()) == "none") up.remove_attribute("display");
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

double round2(double v) { return std::round(v * 100) / 100; }

/// The drawing drawn `r` times larger: its <svg>'s width and height grow, its viewBox stays.
std::string atResolution(const std::string& svg, double r) {
    if (r == 1) return svg;
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) return svg;
    auto root = doc.document_element();
    double w = root.attribute("width").as_double(), h = root.attribute("height").as_double();
    if (w <= 0 || h <= 0) return svg;
    if (!root.attribute("viewBox")) {
        std::ostringstream box;
        box << "0 0 " << w << " " << h;
        root.append_attribute("viewBox") = box.str().c_str();
    }
    root.attribute("width").set_value(w * r);
    root.attribute("height").set_value(h * r);
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

void makeCharacter(JobContext& ctx, const std::string& name, const fs::path& drawing, Rig rig, const Values& palette,
                   const IconSet* icons) {
    auto expanded = expandDrawing(drawing, palette, icons);
    for (const auto& f : expanded.read) ctx.dependOn(f);
    const double r = rig.resolution;
    Rasteriser raster(atResolution(showAllParts(expanded.svg, rig), r), drawing);

    // Pivots marked in the drawing let one rig serve characters of other sizes.
    for (auto& b : rig.bones) {
        if (!b.markedInDrawing) continue;
        try {
            auto box = raster.boxOf("pivot-" + b.name);
            b.x = (box.x + box.width / 2) / r;
            b.y = (box.y + box.height / 2) / r;
        } catch (const Error& e) {
            throw Error("bone \"" + b.name + "\" has no point in the rig and " + e.what());
        }
    }

    std::vector<Placed> parts;
    std::set<std::string> seen;
    for (const auto& slot : rig.slots) {
        for (const auto& id : slot.parts) {
            if (!seen.insert(id).second) continue;
            try {
                parts.push_back({id, raster.renderPart(id, 1)});
            } catch (const Error& e) {
                throw Error("part \"" + id + "\" of slot \"" + slot.name + "\": " + e.what());
            }
        }
    }
    std::vector<PackedRect> rects;
    rects.reserve(parts.size());
    for (const auto& p : parts) rects.push_back({p.part.image.width, p.part.image.height});
    auto [pageW, pageH] = packRectangles(rects, 2, 4096);
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i].px = rects[i].x;
        parts[i].py = rects[i].y;
    }

    Image page(pageW, pageH);
    for (const auto& p : parts) {
        for (int y = 0; y < p.part.image.height; ++y) {
            std::copy_n(p.part.image.row(y), p.part.image.width * 4,
                        page.row(p.py + y) + static_cast<ptrdiff_t>(p.px) * 4);
        }
    }
    std::string pageName = name + ".png";
    std::ostringstream atlas;
    atlas << pageName << "\nsize: " << pageW << "," << pageH
          << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    std::map<std::string, const Placed*> byId;
    for (const auto& p : parts) {
        byId[p.id] = &p;
        atlas << p.id << "\n  rotate: false\n  xy: " << p.px << ", " << p.py << "\n  size: " << p.part.image.width
              << ", " << p.part.image.height << "\n  orig: " << p.part.image.width << ", " << p.part.image.height
              << "\n  offset: 0, 0\n  index: -1\n";
    }

    // Skeleton space: origin at the first bone's point, y up. No bone turns in the setup pose,
    // so a bone's place is its point and a part's place is its centre, both from the origin.
    const double ox = rig.bones.front().x, oy = rig.bones.front().y;
    std::map<std::string, std::pair<double, double>> world;
    Json bones = Json::array();
    for (const auto& b : rig.bones) {
        double wx = b.x - ox, wy = oy - b.y;
        world[b.name] = {wx, wy};
        Json bone = {{"name", b.name}};
        if (!b.parent.empty()) {
            bone["parent"] = b.parent;
            bone["x"] = round2(wx - world[b.parent].first);
            bone["y"] = round2(wy - world[b.parent].second);
        }
        bones.push_back(bone);
    }
    Json slots = Json::array();
    Json skin = Json::object();
    for (const auto& s : rig.slots) {
        Json slot = {{"name", s.name}, {"bone", s.bone}, {"attachment", s.parts.front()}};
        double alpha = rig.opacity;
        if (!rig.fade.empty()) alpha *= rig.fade.contains(s.name) ? rig.fade.at(s.name) : 0;
        if (alpha < 1) {
            char color[16];
            std::snprintf(color, sizeof color, "ffffff%02x", static_cast<int>(std::lround(alpha * 255)));
            slot["color"] = color;
        }
        slots.push_back(slot);
        Json attachments = Json::object();
        for (const auto& id : s.parts) {
            const auto& p = *byId.at(id);
            // Pixels of the page to units of the skeleton.
            double cx = (p.part.x + p.part.image.width / 2.0) / r - ox;
            double cy = oy - (p.part.y + p.part.image.height / 2.0) / r;
            attachments[id] = {{"x", round2(cx - world[s.bone].first)},
                               {"y", round2(cy - world[s.bone].second)},
                               {"width", round2(p.part.image.width / r)},
                               {"height", round2(p.part.image.height / r)}};
        }
        skin[s.name] = attachments;
    }
    Json file = {{"skeleton", {{"width", round2(raster.width() / r)}, {"height", round2(raster.height() / r)}}},
                 {"bones", bones},
                 {"slots", slots},
                 {"skins", {{"default", skin}}},
                 {"animations", rig.animations}};

    // What the game will make of it, before anything is written.
    std::string jsonText = file.dump(); // compact: the game reads it, people read the tables
    std::string error;
    if (!pv::skeleton::loadSkeleton(name + ".json", jsonText, name + ".atlas", atlas.str(), 1, &error))
        throw Error("the game would refuse it: " + error);

    auto png = encodePng(page);
    if (png.empty()) throw Error("cannot encode the atlas page");
    ctx.write(0, jsonText);
    ctx.write(1, atlas.str());
    ctx.write(2, png);
}

void planCharacters(Plan& plan) {
    const fs::path root = plan.art() / "cast";
    if (!fs::is_directory(root)) return;
    const fs::path paletteFile = paletteOf(plan.art());
    const Values palette = loadPaletteQuietly(paletteFile);
    auto icons = std::make_shared<const IconSet>(plan.icons());

    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root)) {
        // Folders whose names start with "_" hold shared rigs, not characters.
        if (entry.is_directory() && entry.path().filename().string()[0] != '_') folders.push_back(entry.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        const std::string name = folder.filename().string();
        const auto found = findDrawing(folder);
        if (!found) {
            plan.fail(folder, "no drawing " + name + ".svg, nor a shared one");
            continue;
        }
        const fs::path& drawing = *found;
        Rig rig;
        fs::path current = folder;
        std::vector<fs::path> inputs;
        try {
            findOptional(folder, "rig.table", &inputs); // the chain of "shares" files
            current = findFile(folder, "rig.table");
            rig.bones = readBones(current);
            inputs.push_back(current);
            current = findFile(folder, "slots.table");
            rig.slots = readSlots(current, rig.bones);
            inputs.push_back(current);
            rig.animations = Json::object();
            auto posesFile = findOptional(folder, "poses.table");
            auto tableFile = findOptional(folder, "animations.table");
            auto jsonFile = findOptional(folder, "animations.json");
            if (!jsonFile && !tableFile)
                throw Error("no animations.table nor animations.json here nor in a shared folder");
            if (tableFile) {
                current = *tableFile;
                if (!posesFile) throw Error("animations.table without a poses.table");
                RigNames names;
                names.root = rig.bones.front().name;
                for (const auto& b : rig.bones) names.bones.insert(b.name);
                for (const auto& sl : rig.slots) names.slotParts[sl.name] = sl.parts;
                auto posesText = readText(*posesFile), tableText = readText(*tableFile);
                if (!posesText || !tableText) throw Error("cannot be read");
                try {
                    rig.animations = makeAnimations(*posesText, *tableText, names);
                } catch (const Error& e) {
                    // The message names the table; fail on the file it names.
                    std::string what = e.what();
                    if (what.rfind("poses.table", 0) == 0) current = *posesFile;
                    throw;
                }
                inputs.push_back(*posesFile);
                inputs.push_back(*tableFile);
            }
            if (jsonFile) {
                current = *jsonFile;
                Json fromJson = readAnimations(*jsonFile, rig.bones, rig.slots);
                for (auto& [n, a] : fromJson.items()) rig.animations[n] = a;
                inputs.push_back(*jsonFile);
            }
            if (auto file = findOptional(folder, "resolution")) {
                current = *file;
                rig.resolution = readNumberFile(*file, "the resolution", 1, 4);
                inputs.push_back(*file);
            }
            if (auto file = findOptional(folder, "opacity")) {
                current = *file;
                rig.opacity = readNumberFile(*file, "the opacity", 0, 1);
                inputs.push_back(*file);
            }
            if (auto file = findOptional(folder, "fade.table")) {
                current = *file;
                rig.fade = readFade(*file, rig.slots);
                inputs.push_back(*file);
            }
        } catch (const Error& e) {
            plan.fail(current, e.what());
            continue;
        }
        if (drawing.parent_path() != folder) inputs.push_back(drawing);
        if (fs::exists(paletteFile)) inputs.push_back(paletteFile);

        Job job;
        job.source = drawing;
        job.inputs = inputs;
        job.outputs = {name + ".json", name + ".atlas", name + ".png"};
        job.weight = 4; // many parts to cut and pack
        job.make = [name, drawing, rig = std::move(rig), palette, icons](JobContext& ctx) {
            makeCharacter(ctx, name, drawing, rig, palette, icons.get());
        };
        plan.add(std::move(job));
    }
}

const KindRegistration characters{{"characters", 5, planCharacters}};

} // namespace

} // namespace pv::bake
