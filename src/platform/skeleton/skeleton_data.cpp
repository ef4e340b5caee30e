/*
 * Reads a skeleton's JSON into SkeletonData and answers lookups by name on the result.
 * SkeletonData::parse builds the JSON tree and runs a SkeletonReader over it, which fills the data
 * section by section; later sections refer to earlier ones by index, so the order of the sections
 * matters. Unknown keys and unsupported features are refused rather than skipped. Faults are
 * thrown as FormatError from any depth and become one line of error text in parse, which then
 * drops the half-built data. Curve::apply stands apart and serves the keys while they are played.
 */
#include "platform/skeleton/skeleton_data.h"

#include "platform/base/geometry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace pv::skeleton {

// Maps the share of time passed between two keys to the share of change. A stepped curve stays at
// 0 until the whole interval has passed. The result of a Bezier curve may leave 0..1 when its
// control heights do, which lets a movement overshoot.
float Curve::apply(float x) const {
    if (type == Type::Linear) return x;
    if (type == Type::Stepped) return x >= 1 ? 1.0f : 0.0f;
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // The cubic runs from (0, 0) to (1, 1) through the two control points. Its x is
    // increasing in t because both control x lie in 0..1, so bisection finds t for x.
    auto bez = [](float t, float p1, float p2) {
        // One coordinate of the cubic with its end points fixed at 0 and 1, so the term for the
        // first point drops out.
        float u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    float lo = 0, hi = 1, t = x;
    // Each round halves the interval, so 24 rounds narrow t to about 6e-8, near the precision of a
    // float. With all four control values at 0.5, 0, 0.5, 0, an x of 0.5 gives t = 0.5 and a
    // result of 0.125, where a linear curve would give 0.5.
    for (int i = 0; i < 24; ++i) {
        t = (lo + hi) / 2;
        if (bez(t, cx1, cx2) < x)
            lo = t;
        else
            hi = t;
    }
    return bez((lo + hi) / 2, cy1, cy2);
}

namespace {

using Json = nlohmann::json;

/// Thrown inside the reader; the message names what is wrong, the reader adds the file.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, so code after a call can rely on the condition that was checked, such as a
// region pointer that is not null.
[[noreturn]] void fail(const std::string& what) { throw FormatError(what); }

std::string named(std::string_view s) { return "'" + std::string(s) + "'"; }

// A missing key and an explicit null look the same to callers, who test is_null for both. The
// static value gives the returned reference something lasting to refer to.
const Json& member(const Json& object, const char* key) {
    static const Json null;
    auto it = object.find(key);
    return it == object.end() ? null : *it;
}

float number(const Json& object, const char* key, float fallback, const std::string& where) {
    const Json& v = member(object, key);
    if (v.is_null()) return fallback;
    if (!v.is_number()) fail(where + ": " + key + " must be a number");
    // Checked as a double before narrowing, so that a value outside the limit is reported instead
    // of being squeezed into a float.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) fail(where + ": " + key + " is out of range");
    return static_cast<float>(d);
}

// An optional string that is missing comes back empty, so callers cannot tell it from one written
// as "". A required one must be present but may be empty.
std::string text(const Json& object, const char* key, const std::string& where, bool required) {
    const Json& v = member(object, key);
    if (v.is_null()) {
        if (required) fail(where + " lacks " + key);
        return {};
    }
    if (!v.is_string()) fail(where + ": " + key + " must be a string");
    return v.get<std::string>();
}

const Json& objectOf(const Json& v, const std::string& where) {
    if (!v.is_object()) fail(where + " must be an object");
    return v;
}

const Json& arrayOf(const Json& v, const std::string& where) {
    if (!v.is_array()) fail(where + " must be an array");
    return v;
}

/// Refuses keys this reader does not know, naming the unsupported feature where there is one.
void allowOnly(const Json& object, std::initializer_list<const char*> known, const std::string& where) {
    // Stops at the first unknown key, since quietly ignoring one could make a character look
    // different from what its file describes.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!ok) fail(where + ": " + named(key) + " is not supported");
    }
}

Color4F parseColor(const std::string& hex, const std::string& where) {
    if (hex.size() != 8) fail(where + ": colour must be eight hex digits RRGGBBAA, found " + named(hex));
    float c[4];
    for (int i = 0; i < 4; ++i) {
        // Two digits make one byte and the byte is divided by 255, so both ends of the range are
        // exact. "FF800040" gives 1, about 0.502, 0 and about 0.251. Upper and lower case both
        // work.
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = hex[static_cast<size_t>(i * 2 + k)];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) fail(where + ": colour must be eight hex digits RRGGBBAA, found " + named(hex));
            value = value * 16 + d;
        }
        c[i] = static_cast<float>(value) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

Curve parseCurve(const Json& key, const std::string& where) {
    // A missing curve and "linear" both return the curve as it is constructed.
    Curve curve;
    const Json& v = member(key, "curve");
    if (v.is_null()) return curve;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "linear") return curve;
        if (s == "stepped") {
            curve.type = Curve::Type::Stepped;
            return curve;
        }
        fail(where + ": curve must be \"linear\", \"stepped\" or four numbers, found " + named(s));
    }
    if (!v.is_array() || v.size() != 4 || !std::all_of(v.begin(), v.end(), [](const Json& n) { return n.is_number(); }))
        fail(where + ": curve must be \"linear\", \"stepped\" or four numbers [cx1, cy1, cx2, cy2]");
    curve.type = Curve::Type::Bezier;
    curve.cx1 = v[0].get<float>();
    curve.cy1 = v[1].get<float>();
    curve.cx2 = v[2].get<float>();
    curve.cy2 = v[3].get<float>();
    // The heights may go outside 0..1 so that a curve can overshoot, but only within bounds.
    for (float f : {curve.cy1, curve.cy2})
        if (!std::isfinite(f) || std::fabs(f) > 100) fail(where + ": curve value out of range");
    // Curve::apply finds its result by bisection, which needs x to rise steadily with t; control
    // points outside 0..1 could make it turn back. Written as a negated test, the check also
    // refuses a value that is not a number.
    if (!(curve.cx1 >= 0 && curve.cx1 <= 1 && curve.cx2 >= 0 && curve.cx2 <= 1))
        fail(where + ": the curve's cx1 and cx2 must lie between 0 and 1");
    return curve;
}

} // namespace

/// Reads one skeleton file into SkeletonData, throwing FormatError on the first fault.
class SkeletonReader {
public:
    SkeletonReader(SkeletonData& out, const Atlas& atlas, float scale) : d_(out), atlas_(atlas), scale_(scale) {}

    void read(const Json& root) {
        objectOf(root, "the file");
        // The constraint and event keys are let through here so that the calls below can refuse
        // them by feature name, and only when they hold something.
        allowOnly(root, {"skeleton", "bones", "slots", "skins", "animations", "ik", "transform", "path", "events"},
                  "the file");
        refuseIfPresent(root, "ik", "IK constraints");
        refuseIfPresent(root, "transform", "transform constraints");
        refuseIfPresent(root, "path", "path constraints");
        refuseIfPresent(root, "events", "events");
        // Only the kind of this section is checked; nothing in it is used. The contains test has
        // to come first, because indexing a constant JSON object requires the key to exist.
        if (root.contains("skeleton")) objectOf(root["skeleton"], "skeleton");
        // Slots look up bones, skins look up slots, setup attachments need the skin, and
        // animations refer to bones, slots and attachments. Changing this order would make valid
        // names seem unknown.
        readBones(member(root, "bones"));
        readSlots(member(root, "slots"));
        readSkins(member(root, "skins"));
        resolveSetupAttachments();
        readAnimations(member(root, "animations"));
        // Attachments store a page index, so the data takes its own copy of the list and no longer
        // needs the atlas.
        d_.pages_ = atlas_.pages();
    }

private:
    static void refuseIfPresent(const Json& root, const char* key, const char* feature) {
        const Json& v = member(root, key);
        // Null, an empty list and an empty object count as absent, so a file that merely carries
        // an empty section still loads.
        bool empty = v.is_null() || ((v.is_array() || v.is_object()) && v.empty());
        if (!empty) fail(std::string(feature) + " are not supported");
    }

    void readBones(const Json& bones) {
        if (bones.is_null()) fail("the file has no bones");
        arrayOf(bones, "bones");
        if (bones.empty()) fail("the file has no bones");
        if (bones.size() > 4096) fail("more than 4096 bones");
        for (const Json& b : bones) {
            // Messages go by position until the name is known, then by name.
            std::string where = "bone #" + std::to_string(d_.bones_.size());
            objectOf(b, where);
            BoneData bone;
            bone.name = text(b, "name", where, true);
            where = "bone " + named(bone.name);
            allowOnly(b,
                      {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "color", "transform",
                       "inheritRotation", "inheritScale"},
                      where);
            if (d_.findBone(bone.name) >= 0) fail(where + " is listed twice");
            std::string parent = text(b, "parent", where, false);
            // An empty or missing parent makes a root, whose parent index keeps its default.
            // Because the bone itself is added only at the end of the loop, naming itself or a
            // later bone as parent fails. That rules out cycles and lets world transforms be
            // worked out in a single pass.
            if (!parent.empty()) {
                bone.parent = d_.findBone(parent);
                if (bone.parent < 0) fail(where + ": its parent " + named(parent) + " must be listed before it");
            }
            // The load scale applies to lengths and positions, not to angles or scale factors. At
            // a scale of 0.5, an x of 40 is stored as 20 while scaleX stays 1.
            bone.length = number(b, "length", 0, where) * scale_;
            bone.x = number(b, "x", 0, where) * scale_;
            bone.y = number(b, "y", 0, where) * scale_;
            bone.rotation = number(b, "rotation", 0, where);
            bone.scaleX = number(b, "scaleX", 1, where);
            bone.scaleY = number(b, "scaleY", 1, where);
            std::string transform = text(b, "transform", where, false);
            if (!transform.empty() && transform != "normal")
                fail(where + ": transform mode " + named(transform) + " is not supported");
            // Both flags may be missing or true, as a child here takes on its parent's full
            // transform.
            for (const char* inherit : {"inheritRotation", "inheritScale"}) {
                const Json& v = member(b, inherit);
                if (!v.is_null() && !(v.is_boolean() && v.get<bool>()))
                    fail(where + ": " + inherit + " other than true is not supported");
            }
            d_.bones_.push_back(std::move(bone));
        }
    }

    void readSlots(const Json& slots) {
        if (slots.is_null()) return;
        arrayOf(slots, "slots");
        if (slots.size() > 8192) fail("more than 8192 slots");
        for (const Json& s : slots) {
            std::string where = "slot #" + std::to_string(d_.slots_.size());
            objectOf(s, where);
            SlotData slot;
            slot.name = text(s, "name", where, true);
            where = "slot " + named(slot.name);
            allowOnly(s, {"name", "bone", "attachment", "color", "blend"}, where);
            if (d_.findSlot(slot.name) >= 0) fail(where + " is listed twice");
            std::string bone = text(s, "bone", where, true);
            slot.bone = d_.findBone(bone);
            if (slot.bone < 0) fail(where + ": no bone " + named(bone));
            std::string color = text(s, "color", where, false);
            if (!color.empty()) slot.color = parseColor(color, where);
            std::string blend = text(s, "blend", where, false);
            if (!blend.empty() && blend != "normal") fail(where + ": blend mode " + named(blend) + " is not supported");
            // Attachments are not read yet, so the name is put aside. One entry is added for each
            // slot, even an empty one, which keeps this list in step with the slots for
            // resolveSetupAttachments.
            setupAttachmentNames_.push_back(text(s, "attachment", where, false));
            d_.slots_.push_back(std::move(slot));
        }
    }

    void readSkins(const Json& skins) {
        if (skins.is_null()) return;
        objectOf(skins, "skins");
        // Other skins are refused before anything is read, even when a default skin is present
        // too.
        for (auto it = skins.begin(); it != skins.end(); ++it)
            if (it.key() != "default") fail("skin " + named(it.key()) + ": only the skin named default is supported");
        const Json& skin = member(skins, "default");
        if (skin.is_null()) return;
        objectOf(skin, "skin default");
        // The JSON library keeps object members sorted by key, so attachments get their indices in
        // order of slot name and then attachment name, not in file order. Nothing should depend on
        // the order in which the file lists them.
        for (auto slotIt = skin.begin(); slotIt != skin.end(); ++slotIt) {
            int slot = d_.findSlot(slotIt.key());
            if (slot < 0) fail("skin default: no slot " + named(slotIt.key()));
            objectOf(*slotIt, "skin default, slot " + named(slotIt.key()));
            for (auto a = slotIt->begin(); a != slotIt->end(); ++a)
                readRegion(slot, a.key(), objectOf(*a, "attachment " + named(a.key())));
        }
    }

    void readRegion(int slot, const std::string& name, const Json& a) {
        std::string where = "slot " + named(d_.slots_[static_cast<size_t>(slot)].name) + ", attachment " + named(name);
        std::string type = text(a, "type", where, false);
        if (!type.empty() && type != "region") {
            const char* feature = type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" ? "meshes"
                                  : type == "linkedmesh"                                            ? "linked meshes"
                                  : type == "boundingbox"                                           ? "bounding boxes"
                                  : type == "clipping"                                              ? "clipping"
                                  : type == "path"                                                  ? "paths"
                                  : type == "point"                                                 ? "points"
                                                                                                    : nullptr;
            if (feature) fail(where + ": " + feature + " are not supported");
            fail(where + ": attachment type " + named(type) + " is not supported");
        }
        allowOnly(a, {"type", "name", "path", "x", "y", "rotation", "width", "height", "scaleX", "scaleY", "color"},
                  where);
        // The picture's name comes from path, then name, then the attachment's own key, whichever
        // is filled first. The attachment itself is still stored under its key, which is what
        // slots and animation keys refer to.
        std::string regionName = text(a, "path", where, false);
        if (regionName.empty()) regionName = text(a, "name", where, false);
        if (regionName.empty()) regionName = name;
        const AtlasRegion* region = atlas_.findRegion(regionName);
        if (!region) fail(where + ": the atlas has no region " + named(regionName));

        float x = number(a, "x", 0, where) * scale_;
        float y = number(a, "y", 0, where) * scale_;
        float rotation = number(a, "rotation", 0, where);
        float width = number(a, "width", 0, where) * scale_;
        float height = number(a, "height", 0, where) * scale_;
        float sx = number(a, "scaleX", 1, where);
        float sy = number(a, "scaleY", 1, where);
        // Size must be positive, and mirroring is done with a negative scaleX or scaleY instead.
        if (!(width > 0 && height > 0)) fail(where + " needs a positive width and height");

        RegionAttachment att;
        att.name = name;
        att.slot = slot;
        att.page = region->page;
        std::string color = text(a, "color", where, false);
        if (!color.empty()) att.color = parseColor(color, where);

        // The packed picture may have lost transparent margins: place it inside the
        // original rectangle, which the attachment's width and height stretch to.
        float regionScaleX = width / static_cast<float>(region->originalWidth) * sx;
        // The original sizes are above zero, as the atlas refuses regions where they are not.
        float regionScaleY = height / static_cast<float>(region->originalHeight) * sy;
        // Starts at the original rectangle's bottom-left, centred on zero, and moves in by the
        // trimmed margin. With an original width of 100, a packed width of 80, an offset of 10 and
        // an attachment width of 200, the region scale is 2, so x0 = -100 + 20 = -80 and x1 = -80
        // + 160 = 80.
        float x0 = -width / 2 * sx + static_cast<float>(region->offsetX) * regionScaleX;
        float y0 = -height / 2 * sy + static_cast<float>(region->offsetY) * regionScaleY;
        float x1 = x0 + static_cast<float>(region->width) * regionScaleX;
        float y1 = y0 + static_cast<float>(region->height) * regionScaleY;
        float rad = degreesToRadians(rotation);
        float cs = std::cos(rad), sn = std::sin(rad);
        // Bottom-left, bottom-right, top-left, top-right; the texture coordinates below follow the
        // same order.
        const float local[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        // Rotates about the centre of the original rectangle and only then moves by x and y. The
        // corners end up in the bone's space, so drawing needs just the bone's transform.
        for (size_t i = 0; i < 4; ++i) {
            float px = local[i * 2], py = local[i * 2 + 1];
            att.corners[i * 2] = px * cs - py * sn + x;
            att.corners[i * 2 + 1] = px * sn + py * cs + y;
        }

        const AtlasPage& page = atlas_.pages()[static_cast<size_t>(region->page)];
        auto pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
        // On the page a rotated region takes up its size with the sides swapped, while width and
        // height describe it before the turn.
        int packedW = region->rotated ? region->height : region->width;
        int packedH = region->rotated ? region->width : region->height;
        float u0 = static_cast<float>(region->x) / pw, v0 = static_cast<float>(region->y) / ph;
        float u1 = static_cast<float>(region->x + packedW) / pw, v1 = static_cast<float>(region->y + packedH) / ph;
        // Page rows count downwards while skeleton space has y up, so the bottom corners take the
        // larger v. For a rotated 30 by 40 region at (10, 20) on a 100 by 100 page, u runs from
        // 0.1 to 0.5 and v from 0.2 to 0.5; its bottom-left is at (0.1, 0.2) and its bottom-right
        // at (0.1, 0.5).
        if (!region->rotated)
            att.uvs = {u0, v1, u1, v1, u0, v0, u1, v0};
        else // turned a quarter clockwise: the picture's bottom-left sits at the packed top-left
            att.uvs = {u0, v0, u0, v1, u1, v0, u1, v1};

        // Slot and name together identify an attachment, and findAttachment would only ever return
        // the first of two.
        for (const RegionAttachment& other : d_.attachments_)
            if (other.slot == slot && other.name == name) fail(where + " is listed twice");
        d_.attachments_.push_back(std::move(att));
    }

    int findAttachment(int slot, std::string_view name) const { return d_.findAttachment(slot, name); }

    void resolveSetupAttachments() {
        for (size_t s = 0; s < d_.slots_.size(); ++s) {
            const std::string& name = setupAttachmentNames_[s];
            // A slot without a name keeps the attachment value it was constructed with.
            if (name.empty()) continue;
            int index = findAttachment(static_cast<int>(s), name);
            if (index < 0) fail("slot " + named(d_.slots_[s].name) + ": the skin has no attachment " + named(name));
            d_.slots_[s].attachment = index;
        }
    }

    void readAnimations(const Json& animations) {
        if (animations.is_null()) return;
        objectOf(animations, "animations");
        // Animations are stored sorted by name, for the same reason as attachments.
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            Animation anim;
            anim.name = it.key();
            std::string where = "animation " + named(anim.name);
            const Json& a = objectOf(*it, where);
            static constexpr std::pair<const char*, const char*> kUnsupported[] = {
                {"events", "events"},
                {"ik", "IK constraint timelines"},
                {"transform", "transform constraint timelines"},
                {"paths", "path constraint timelines"},
                {"deform", "mesh deformations"},
                {"ffd", "mesh deformations"}};
            // Unlike the top-level sections, these are refused even when empty. Checking them
            // before allowOnly gives a message that names the feature.
            for (auto [key, feature] : kUnsupported)
                if (a.contains(key)) fail(where + ": " + feature + " are not supported");
            allowOnly(a, {"bones", "slots", "drawOrder"}, where);
            readBoneTimelines(anim, member(a, "bones"), where);
            readSlotTimelines(anim, member(a, "slots"), where);
            readDrawOrder(anim, member(a, "drawOrder"), where);
            d_.animations_.push_back(std::move(anim));
        }
    }

    /// Reads the keys of one timeline, checking that time never goes back.
    template <typename Fill>
    void readKeys(Animation& anim, Timeline& timeline, const Json& keys, const std::string& where,
                  std::initializer_list<const char*> allowed, Fill fill) {
        arrayOf(keys, where);
        // A timeline that gets stored therefore has at least one key, so code that plays it need
        // not deal with an empty one.
        if (keys.empty()) fail(where + " has no keys");
        float last = 0;
        for (const Json& k : keys) {
            std::string keyWhere = where + ", key #" + std::to_string(timeline.keys.size());
            objectOf(k, keyWhere);
            allowOnly(k, allowed, keyWhere);
            Key key;
            key.time = number(k, "time", 0, keyWhere);
            if (key.time < 0) fail(keyWhere + ": time must not be negative");
            // Equal times are allowed, which lets a value jump at one moment. A key without a time
            // counts as 0, so it is refused once an earlier key has a time above 0.
            if (!timeline.keys.empty() && key.time < last) fail(keyWhere + ": times must not go back");
            last = key.time;
            // The shared part is done here; fill adds the values and the curve that belong to this
            // kind of timeline.
            fill(k, key, keyWhere);
            timeline.keys.push_back(key);
        }
        // Times do not decrease, so the last one is this timeline's greatest, and the animation
        // lasts as long as its longest timeline.
        anim.duration = std::max(anim.duration, last);
        // The timeline is moved away, so its kind and target must be set before readKeys is called
        // and the caller must not use it afterwards.
        anim.timelines.push_back(std::move(timeline));
    }

    /// Walks {target: {kind: [keys]}}, handing each timeline to `readOne` with its target set.
    template <typename Find, typename ReadOne>
    void readTimelines(const Json& group, const std::string& where, const char* label, Find find, ReadOne readOne) {
        // An animation may leave out the whole group.
        if (group.is_null()) return;
        objectOf(group, where + ", " + label + "s");
        for (auto it = group.begin(); it != group.end(); ++it) {
            int target = find(it.key());
            if (target < 0) fail(where + ": no " + label + " " + named(it.key()));
            std::string targetWhere = where + ", " + label + " " + named(it.key());
            objectOf(*it, targetWhere);
            for (auto t = it->begin(); t != it->end(); ++t) {
                Timeline timeline;
                // Set before readOne runs, because attachment keys need the slot to look up their
                // names.
                timeline.target = target;
                readOne(timeline, t.key(), *t, targetWhere + ", " + t.key());
            }
        }
    }

    void readBoneTimelines(Animation& anim, const Json& bones, const std::string& where) {
        auto find = [this](const std::string& name) { return d_.findBone(name); };
        readTimelines(bones, where, "bone", find,
                      [&](Timeline& timeline, const std::string& kind, const Json& keys, const std::string& tw) {
                          if (kind == "rotate") {
                              timeline.kind = Timeline::Kind::Rotate;
                              readKeys(anim, timeline, keys, tw, {"time", "angle", "curve"},
                                       [](const Json& k, Key& key, const std::string& w) {
                                           // The angle is kept as written, neither scaled nor
                                           // wrapped to one turn.
                                           key.values[0] = number(k, "angle", 0, w);
                                           key.curve = parseCurve(k, w);
                                       });
                          } else if (kind == "translate" || kind == "scale") {
                              bool translate = kind == "translate";
                              timeline.kind = translate ? Timeline::Kind::Translate : Timeline::Kind::Scale;
                              // Translations are distances and follow the load scale, as bone
                              // positions do; scale factors do not. At a load scale of 0.5 a
                              // translation of 12 is stored as 6.
                              float unit = translate ? scale_ : 1.0f;
                              // A coordinate missing from a key takes the value that changes
                              // nothing: 0 for a translation, 1 for a scale.
                              float fallback = translate ? 0.0f : 1.0f;
                              readKeys(anim, timeline, keys, tw, {"time", "x", "y", "curve"},
                                       [unit, fallback](const Json& k, Key& key, const std::string& w) {
                                           key.values[0] = number(k, "x", fallback, w) * unit;
                                           key.values[1] = number(k, "y", fallback, w) * unit;
                                           key.curve = parseCurve(k, w);
                                       });
                          } else if (kind == "shear") {
                              fail(tw + ": shear is not supported");
                          } else {
                              fail(tw + ": bone timeline " + named(kind) + " is not supported");
                          }
                      });
    }

    void readSlotTimelines(Animation& anim, const Json& slots, const std::string& where) {
        auto find = [this](const std::string& name) { return d_.findSlot(name); };
        readTimelines(slots, where, "slot", find,
                      [&](Timeline& timeline, const std::string& kind, const Json& keys, const std::string& tw) {
                          int slot = timeline.target;
                          if (kind == "color") {
                              timeline.kind = Timeline::Kind::Color;
                              readKeys(anim, timeline, keys, tw, {"time", "color", "curve"},
                                       [](const Json& k, Key& key, const std::string& w) {
                                           // The colour is required here, as there is no neutral
                                           // value to fall back on.
                                           Color4F c = parseColor(text(k, "color", w, true), w);
                                           key.values = {c.r, c.g, c.b, c.a};
                                           key.curve = parseCurve(k, w);
                                       });
                          } else if (kind == "attachment") {
                              timeline.kind = Timeline::Kind::Attachment;
                              // No curve is allowed for these keys, because there is nothing
                              // between two attachments.
                              readKeys(anim, timeline, keys, tw, {"time", "name"},
                                       [this, slot](const Json& k, Key& key, const std::string& w) {
                                           // The index shares the float array with the other kinds
                                           // of key. Floats hold whole numbers exactly up to
                                           // 16777216, and -1 for no attachment fits as well.
                                           key.values[0] = static_cast<float>(attachmentKey(slot, k, w));
                                           key.curve.type = Curve::Type::Stepped;
                                       });
                          } else if (kind == "twoColor") {
                              fail(tw + ": two-colour tinting is not supported");
                          } else {
                              fail(tw + ": slot timeline " + named(kind) + " is not supported");
                          }
                      });
    }

    /// The attachment an attachment key names for its slot, or -1 for a null name.
    int attachmentKey(int slot, const Json& k, const std::string& w) const {
        const Json& name = member(k, "name");
        // A missing name hides the attachment just as a null one does. An empty string is looked
        // up like any other name.
        if (name.is_null()) return -1;
        if (!name.is_string()) fail(w + ": name must be a string or null");
        int index = findAttachment(slot, name.get<std::string>());
        if (index < 0) fail(w + ": the skin has no attachment " + named(name.get<std::string>()) + " for this slot");
        return index;
    }

    void readDrawOrder(Animation& anim, const Json& keys, const std::string& where) {
        if (keys.is_null()) return;
        std::string dw = where + ", drawOrder";
        arrayOf(keys, dw);
        const int slotCount = static_cast<int>(d_.slots_.size());
        float last = 0;
        for (const Json& k : keys) {
            std::string kw = dw + ", key #" + std::to_string(anim.drawOrder.size());
            objectOf(k, kw);
            allowOnly(k, {"time", "offsets"}, kw);
            DrawOrderKey key;
            key.time = number(k, "time", 0, kw);
            if (key.time < 0) fail(kw + ": time must not be negative");
            if (!anim.drawOrder.empty() && key.time < last) fail(kw + ": times must not go back");
            last = key.time;
            const Json& offsets = member(k, "offsets");
            // A key without offsets leaves order empty, whereas an empty list of offsets goes
            // through the steps below and yields the full setup order.
            if (!offsets.is_null()) {
                arrayOf(offsets, kw + ", offsets");
                // Moved slots take their new places; the others fill the gaps in setup order.
                std::vector<int> order(static_cast<size_t>(slotCount), -1);
                std::vector<bool> moved(static_cast<size_t>(slotCount), false);
                for (const Json& o : offsets) {
                    objectOf(o, kw + ", offset");
                    allowOnly(o, {"slot", "offset"}, kw + ", offset");
                    std::string slotName = text(o, "slot", kw + ", offset", true);
                    int slot = d_.findSlot(slotName);
                    if (slot < 0) fail(kw + ": no slot " + named(slotName));
                    const Json& off = member(o, "offset");
                    if (!off.is_number_integer())
                        fail(kw + ": offset of " + named(slotName) + " must be a whole number");
                    // An offset counts from the slot's place in setup order, not from where an
                    // earlier key or entry put it.
                    long long place = slot + off.get<long long>();
                    // The range is tested first, so order is indexed only with a valid place. A
                    // place can be filled once and a slot moved once within a key.
                    if (place < 0 || place >= slotCount || order[static_cast<size_t>(place)] >= 0 ||
                        moved[static_cast<size_t>(slot)])
                        fail(kw + ": offset of " + named(slotName) + " leads outside the slots or onto a taken place");
                    order[static_cast<size_t>(place)] = slot;
                    moved[static_cast<size_t>(slot)] = true;
                }
                int next = 0;
                // With four slots and slot 0 moved by 2, order starts as -1, -1, 0, -1 and the
                // gaps take 1, 2 and 3, giving 1, 2, 0, 3. Every entry above filled one place and
                // marked one slot, so there are as many gaps as unmoved slots and next stays in
                // range.
                for (int& place : order) {
                    if (place >= 0) continue;
                    while (moved[static_cast<size_t>(next)]) ++next;
                    place = next++;
                }
                key.order = std::move(order);
            }
            anim.drawOrder.push_back(std::move(key));
        }
        // An empty list of keys leaves last at 0 and so does not change the duration.
        anim.duration = std::max(anim.duration, last);
    }

    SkeletonData& d_;
    const Atlas& atlas_;
    float scale_;
    std::vector<std::string> setupAttachmentNames_;
};

std::optional<SkeletonData> SkeletonData::parse(std::string_view json, std::string_view fileName, const Atlas& atlas,
                                                float scale, std::string* error) {
    SkeletonData data;
    data.fileName_ = std::string(fileName);
    try {
        // The reader copies the strings it keeps, so neither the tree nor the text is needed once
        // read returns.
        Json root = Json::parse(json.begin(), json.end());
        SkeletonReader(data, atlas, scale).read(root);
    } catch (const Json::parse_error& e) {
        if (error) {
            // The JSON library starts its messages with a bracketed tag; the part after "] " is
            // what a reader of the log can use. This handler has to stand before the general one,
            // which would catch the same exception.
            std::string what = e.what();
            size_t at = what.find("] ");
            *error =
                std::string(fileName) + ": not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        // Takes in FormatError as well as other exceptions from the JSON library or the standard
        // library, so these end as a failed load.
        if (error) *error = std::string(fileName) + ": " + e.what();
        return std::nullopt;
    }
    return data;
}

// Also used while the file is being read, when it sees only the bones added so far; the rule that
// parents come first rests on this. The search is linear, so code that needs a bone often should
// keep the index.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findAttachment(int slot, std::string_view name) const {
    // The slot has to match too, since different slots may use the same attachment name for
    // different pictures.
    for (size_t i = 0; i < attachments_.size(); ++i)
        if (attachments_[i].slot == slot && attachments_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Returns a pointer into this data's own list, so whoever keeps it must also keep the data alive.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace pv::skeleton
