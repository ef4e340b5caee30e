#pragma once
// One character's pose: its bones with their local values and world transforms, its slots
// with colour and attachment, and the order they draw in. Many skeletons share one
// SkeletonData; a skeleton allocates only when it is made.
//
// Skeleton space has its origin at the skeleton's origin, y up. Bone angles are degrees
// counter-clockwise, as in the file.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/skeleton/skeleton_data.h"

#include <memory>
#include <string_view>
#include <vector>

namespace pv::skeleton {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local values, relative to the parent; animations write these.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform in skeleton space: (x, y) maps to (a x + b y + worldX, c x + d y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vec2 worldPosition() const { return {worldX, worldY}; }
    /// The direction of the bone's x axis, degrees counter-clockwise.
    float worldRotation() const;
    float worldScaleX() const;
    float worldScaleY() const;
    /// A point in the bone's own space, in skeleton space.
    Vec2 localToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    int attachment = -1; // index into the data's attachments, -1 for none
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    /// Slot indices, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    /// Puts bones, slots and draw order back as the file sets them up.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// Works out every bone's world transform from the local values, parents first.
    void updateWorldTransform();

    /// A bone by name, or nothing.
    Bone* findBone(std::string_view name);
    const Bone* findBone(std::string_view name) const;

    /// Mirrors the whole skeleton about its origin.
    void setFlip(bool x, bool y) {
        flipX_ = x;
        flipY_ = y;
    }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    /// The box around the attachments that show, in skeleton space, from the last world
    /// transform. Empty when nothing shows.
    Rect bounds() const;

    /// The corners of a slot's attachment in skeleton space (bottom-left, bottom-right,
    /// top-left, top-right); false when the slot shows nothing.
    bool attachmentCorners(int slot, Vec2 (&out)[4]) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    bool flipX_ = false, flipY_ = false;
};

} // namespace pv::skeleton
