// Characters: each folder art/cast/NAME/ bakes to the skeleton NAME.json, its atlas NAME.atlas
// and the atlas page NAME.png.
//
// The character is drawn whole, in its standing pose, facing right, in NAME.svg (or the shared
// folder's drawing, for one character under two names): one element
// with an id for each part (an arm, the eyes open, the eyes shut...). Three more files say how
// it moves; a folder that lacks them takes them from the folder named in its file "shares"
// (a path relative to it), so that characters of one build share one rig:
//
//   rig.table        | bone | parent | x | y |   bones in order, parents first; x, y is the
//                    point the bone turns about, in the drawing's pixels, or, left empty, the
//                    centre of the drawing's element "pivot-BONE" (so that one rig fits
//                    characters of other sizes). The first bone has no parent and its point is
//                    the skeleton's origin, where the character stands.
//   slots.table      | slot | bone | parts |    drawing order, back first; "parts" lists the
//                    ids the slot can show, the first one in the standing pose.
//   animations.json  { "Idle": { "bones": ..., "slots": ..., "drawOrder": ... }, "Idel": "Idle" }
//                    animations in the skeleton file's own form, keyed against the standing
//                    pose; a string makes a second name for an animation.
//
// Each part is cut out of the drawing where it stands, so the baked skeleton shows exactly the
// drawing in its setup pose, and the files are read back with the game's own skeleton code
// before they are written. Parts that the standing pose does not show may be hidden in the
// drawing with display="none"; they are cut out all the same. Names of bones, slots and parts that the animations use
// are checked.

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

struct Rig {
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    Json animations;
};

/// The folder that a character's "shares" file names, if it has one.
std::optional<fs::path> sharedFolder(const fs::path& folder) {
    auto shares = readText(folder / "shares");
    if (!shares) return std::nullopt;
    std::string path = *shares;
    while (!path.empty() && std::isspace(static_cast<unsigned char>(path.back()))) path.pop_back();
    return (folder / path).lexically_normal();
}

/// The file of that name in the character's folder, or else in the folder it shares.
fs::path findFile(const fs::path& folder, const std::string& name) {
    if (fs::exists(folder / name)) return folder / name;
    if (auto other = sharedFolder(folder); other && fs::exists(*other / name)) return *other / name;
    throw Error("no " + name + " here nor in a shared folder");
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
        if (!bones.empty() && !known.count(b.parent))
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
                if (!boneNames.count(bone)) throw Error(at + "no bone \"" + bone + "\"");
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
                    if (!slotNames.count(o.value("slot", "")))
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

/// NAME.svg in the folder NAME, or else the drawing of the folder it shares: one character
/// under two names (the baby of the carts and of the title screen).
fs::path findDrawing(const fs::path& folder) {
    fs::path own = folder / (folder.filename().string() + ".svg");
    if (fs::exists(own)) return own;
    if (auto other = sharedFolder(folder)) {
        fs::path theirs = *other / (other->filename().string() + ".svg");
        if (fs::exists(theirs)) return theirs;
    }
    throw Error("no drawing " + own.filename().string() + " here nor in a shared folder");
}

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

struct Placed {
    std::string id;
    Rasteriser::Part part;
    int px = 0, py = 0; // top-left in the page
};

/// Lays the parts out in rows on the smallest square-ish page that holds them.
std::pair<int, int> pack(std::vector<Placed>& parts) {
    const int pad = 2;
    std::sort(parts.begin(), parts.end(), [](const Placed& a, const Placed& b) {
        return a.part.image.height != b.part.image.height ? a.part.image.height > b.part.image.height : a.id < b.id;
    });
    long area = 0;
    int widest = 0;
    for (const auto& p : parts) {
        area += static_cast<long>(p.part.image.width + pad) * (p.part.image.height + pad);
        widest = std::max(widest, p.part.image.width + pad);
    }
    for (int width = nextPow2(std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area))))); width <= 4096;
         width *= 2) {
        int x = pad, y = pad, rowHeight = 0;
        for (auto& p : parts) {
            if (x + p.part.image.width + pad > width) {
                x = pad;
                y += rowHeight + pad;
                rowHeight = 0;
            }
            p.px = x;
            p.py = y;
            x += p.part.image.width + pad;
            rowHeight = std::max(rowHeight, p.part.image.height);
        }
        int height = nextPow2(y + rowHeight + pad);
        if (height <= width) return {width, height};
    }
    throw Error("the parts do not fit on one 4096 x 4096 page");
}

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
        if (!ids.count(node.attribute("id").value())) continue;
        for (auto n2 = node; n2 && n2.type() == pugi::node_element; n2 = n2.parent()) {
            if (std::string_view(n2.attribute("display").value()) == "none") n2.remove_attribute("display");
        }
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

double round2(double v) { return std::round(v * 100) / 100; }

void makeCharacter(JobContext& ctx, const std::string& name, const fs::path& drawing, Rig rig, const Values& palette,
                   const IconSet* icons) {
    auto expanded = expandDrawing(drawing, palette, icons);
    for (const auto& f : expanded.read) ctx.dependOn(f);
    Rasteriser raster(showAllParts(expanded.svg, rig), drawing);

    // Pivots marked in the drawing let one rig serve characters of other sizes.
    for (auto& b : rig.bones) {
        if (!b.markedInDrawing) continue;
        try {
            auto box = raster.boxOf("pivot-" + b.name);
            b.x = box.x + box.width / 2;
            b.y = box.y + box.height / 2;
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
    auto [pageW, pageH] = pack(parts);

    Image page(pageW, pageH);
    for (const auto& p : parts) {
        for (int y = 0; y < p.part.image.height; ++y) {
            std::copy_n(p.part.image.row(y), p.part.image.width * 4, page.row(p.py + y) + p.px * 4);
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
        slots.push_back({{"name", s.name}, {"bone", s.bone}, {"attachment", s.parts.front()}});
        Json attachments = Json::object();
        for (const auto& id : s.parts) {
            const auto& p = *byId.at(id);
            double cx = p.part.x + p.part.image.width / 2.0 - ox;
            double cy = oy - (p.part.y + p.part.image.height / 2.0);
            attachments[id] = {{"x", round2(cx - world[s.bone].first)},
                               {"y", round2(cy - world[s.bone].second)},
                               {"width", p.part.image.width},
                               {"height", p.part.image.height}};
        }
        skin[s.name] = attachments;
    }
    Json file = {{"skeleton", {{"width", raster.width()}, {"height", raster.height()}}},
                 {"bones", bones},
                 {"slots", slots},
                 {"skins", {{"default", skin}}},
                 {"animations", rig.animations}};

    // What the game will make of it, before anything is written.
    std::string jsonText = file.dump(1);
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
        fs::path drawing;
        try {
            drawing = findDrawing(folder);
        } catch (const Error& e) {
            plan.fail(folder, e.what());
            continue;
        }
        Rig rig;
        fs::path current = folder;
        std::vector<fs::path> inputs;
        try {
            current = findFile(folder, "rig.table");
            rig.bones = readBones(current);
            inputs.push_back(current);
            current = findFile(folder, "slots.table");
            rig.slots = readSlots(current, rig.bones);
            inputs.push_back(current);
            current = findFile(folder, "animations.json");
            rig.animations = readAnimations(current, rig.bones, rig.slots);
            inputs.push_back(current);
        } catch (const Error& e) {
            plan.fail(current, e.what());
            continue;
        }
        if (fs::exists(folder / "shares")) inputs.push_back(folder / "shares");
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

const KindRegistration characters{{"characters", 2, planCharacters}};

} // namespace

} // namespace pv::bake
