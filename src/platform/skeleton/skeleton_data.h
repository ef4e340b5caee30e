#pragma once
// What a skeleton file holds once read: the bones and slots in their setup pose, the region
// attachments of its skin, and its animations. Read once per file and shared by every
// character that shows it; nothing here changes after loading.
//
// Angles are in degrees counter-clockwise, as the file writes them; y goes up.

#include "platform/base/color.h"
#include "platform/skeleton/atlas.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::skeleton {

struct BoneData {
    std::string name;
    int parent = -1; // always an earlier bone, or -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1; // index into SkeletonData::attachments, -1 for none
    Color4F color;
};

/// A picture fixed to a slot's bone. Its quad and texture coordinates are worked out at load.
struct RegionAttachment {
    std::string name; // the name the slot and the timelines use
    int slot = 0;
    int page = 0; // atlas page
    Color4F color;
    /// The four corners in the bone's space: bottom-left, bottom-right, top-left, top-right.
    std::array<float, 8> corners{};
    /// Texture coordinates of the same corners, 0..1 across the page, v from its top edge.
    std::array<float, 8> uvs{};
};

/// How a value moves from one key to the next.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    /// The fraction of the way to the next key at `x` (0..1) of the time between them.
    float apply(float x) const;
};

/// One key of a timeline; `values` holds 1 (angle), 2 (x, y) or 4 (r, g, b, a) numbers.
struct Key {
    float time = 0;
    std::array<float, 4> values{};
    Curve curve;
};

struct Timeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale, Color, Attachment };
    Kind kind = Kind::Rotate;
    int target = 0; // a bone, or for Color and Attachment a slot
    /// For Attachment keys values[0] is the attachment index, or -1 for none.
    std::vector<Key> keys;
};

struct DrawOrderKey {
    float time = 0;
    std::vector<int> order; // slot indices back to front; empty means the setup order
};

struct Animation {
    std::string name;
    float duration = 0; // the time of its last key
    std::vector<Timeline> timelines;
    std::vector<DrawOrderKey> drawOrder;
};

class SkeletonData {
public:
    /// Reads a skeleton file against its atlas. `scale` multiplies every length and position.
    /// On bad or unsupported input returns nothing and sets `error` to one line naming the
    /// file and the feature or fault.
    static std::optional<SkeletonData> parse(std::string_view json, std::string_view fileName, const Atlas& atlas,
                                             float scale, std::string* error);

    const std::string& fileName() const { return fileName_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<RegionAttachment>& attachments() const { return attachments_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const std::vector<AtlasPage>& pages() const { return pages_; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    /// A slot's attachment in the skin, as an index into attachments(), or -1.
    int findAttachment(int slot, std::string_view name) const;

private:
    friend class SkeletonReader;
    std::string fileName_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<RegionAttachment> attachments_;
    std::vector<Animation> animations_;
    std::vector<AtlasPage> pages_;
};

} // namespace pv::skeleton
