/*
 * Holds one character's pose and turns local bone values into world transforms. The constructor
 * sizes bones, slots and draw order from the shared data, fills in the setup pose and computes the
 * transforms once. After that, changes to local values or to the flip show in world positions,
 * corners and bounds only once updateWorldTransform has run again.
 */
#include "platform/skeleton/skeleton.h"

#include <cmath>

namespace pv::skeleton {

// The bone's x axis maps to (a, c), so its angle and length come from those two. A bone turned by
// 90 degrees has a = 0 and c = 1, which gives 90. The scale getters return lengths, so a negative
// scale loses its sign there.
float Bone::worldRotation() const { return std::atan2(c, a) * 180.0f / kPi; }
float Bone::worldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::worldScaleY() const { return std::sqrt(b * b + d * d); }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones().size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // These pointers go into the shared data's vectors, which data_ keeps alive for as long as
        // the skeleton.
        bones_[i].data = &data_->bones()[i];
        bones_[i].parent = data_->bones()[i].parent;
    }
    slots_.resize(data_->slots().size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots()[i];
    drawOrder_.resize(slots_.size());
    setToSetupPose();
    updateWorldTransform();
}

// Resets local values only; world transforms stay as they were until updateWorldTransform is
// called.
void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = slots_[i].data->color;
        slots_[i].attachment = slots_[i].data->attachment;
        drawOrder_[i] = static_cast<int>(i);
    }
}

void Skeleton::updateWorldTransform() {
    // One pass is enough because the file reader accepts a parent only when it is listed before
    // its child, so the parent's transform is already new here.
    for (Bone& b : bones_) {
        float rad = degreesToRadians(b.rotation);
        float cs = std::cos(rad), sn = std::sin(rad);
        float la = cs * b.scaleX, lb = -sn * b.scaleY;
        float lc = sn * b.scaleX, ld = cs * b.scaleY;
        if (b.parent < 0) {
            // A root stands in skeleton space, mirrored there when the skeleton is flipped.
            float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;
            b.a = la * fx;
            b.b = lb * fx;
            b.c = lc * fy;
            b.d = ld * fy;
            b.worldX = b.x * fx;
            b.worldY = b.y * fy;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(b.parent)];
        // The child's position goes through the parent's matrix. With a parent at (10, 0) turned
        // by 90 degrees, a child at x = 5 lands at (10, 5).
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
    }
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

const Bone* Skeleton::findBone(std::string_view name) const {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

// The index must be a valid slot, as it is not checked. The stored corners already include the
// attachment's own offset, rotation and scale, so only the bone's transform is left to apply.
bool Skeleton::attachmentCorners(int slotIndex, Vec2 (&out)[4]) const {
    const Slot& slot = slots_[static_cast<size_t>(slotIndex)];
    if (slot.attachment < 0) return false;
    const RegionAttachment& att = data_->attachments()[static_cast<size_t>(slot.attachment)];
    const Bone& bone = bones_[static_cast<size_t>(slot.data->bone)];
    for (size_t i = 0; i < 4; ++i) out[i] = bone.localToWorld({att.corners[i * 2], att.corners[i * 2 + 1]});
    return true;
}

Rect Skeleton::bounds() const {
    // The first corner seeds the box. Starting from zeros would pull the origin into the box of a
    // skeleton that stands away from it. Colour plays no part, so a fully transparent attachment
    // still counts.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Vec2 corners[4];
    for (size_t s = 0; s < slots_.size(); ++s) {
        if (!attachmentCorners(static_cast<int>(s), corners)) continue;
        for (const Vec2& p : corners) {
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

} // namespace pv::skeleton
