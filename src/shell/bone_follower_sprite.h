#pragma once
// A picture that rides on one bone of a character: every frame it takes the bone's position
// (and, if asked, its rotation and scale) plus fixed offsets, so that a cap stays on the head
// while the character moves. It can hide itself while the character plays one of a list of
// animations. It is a child of the character, and keeps the bone's name as its own copy.
//
//     auto cap = BoneFollowerSprite::create("ph8_cap.png", body);
//     cap->AttachBone("hair", 0, -90, 0.36f, 0.36f, 0);
//     cap->CanUpdateRotation(false);

#include "platform/scene/sprite.h"
#include "platform/skeleton/skeleton_node.h"

#include <string>
#include <vector>

class BoneFollowerSprite : public pv::Sprite {
public:
    /// A sprite of the whole picture, added to the character as its child; null (logged) when
    /// the picture cannot be had.
    static pv::Ref<BoneFollowerSprite> create(const char* file, const pv::Ref<pv::SkeletonNode>& skeleton);
    /// The same with a rectangle of the picture.
    static pv::Ref<BoneFollowerSprite> create(const char* file, const pv::Rect& rect,
                                              const pv::Ref<pv::SkeletonNode>& skeleton);
    /// A sprite bound to nothing.
    static pv::Ref<BoneFollowerSprite> create() { return pv::create<BoneFollowerSprite>(); }

    bool init() override;
    void onEnter() override;

    /// Finds the bone by name and follows it; a name the character lacks is logged and leaves
    /// the sprite following nothing. The shorter forms keep the other offsets.
    void AttachBone(const char* bone);
    void AttachBone(const char* bone, float offsetX, float offsetY);
    void AttachBone(const char* bone, float offsetX, float offsetY, float scaleX, float scaleY, float rotation);

    void CanUpdatePosition(bool on) { followPosition_ = on; }
    void CanUpdateRotation(bool on) { followRotation_ = on; }
    void CanUpdateScaling(bool on) { followScale_ = on; }
    bool GetAttachedPosition() const { return followPosition_; }
    bool GetAttachedRotation() const { return followRotation_; }
    bool GetAttachedScaling() const { return followScale_; }

    void SetOffsetPosition(float x, float y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    void SetOffsetRotation(float r) { offsetRotation_ = r; }
    void SetOffsetScaleX(float s) { offsetScaleX_ = s; }
    void SetOffsetScaleY(float s) { offsetScaleY_ = s; }
    float GetOffsetX() const { return offsetX_; }
    float GetOffsetY() const { return offsetY_; }
    float GetOffsetRotation() const { return offsetRotation_; }
    float GetOffsetScaleX() const { return offsetScaleX_; }
    float GetOffsetScaleY() const { return offsetScaleY_; }

    /// The bone followed, or null (also once the character is gone).
    const pv::skeleton::Bone* GetBone() const;
    const std::string& boneName() const { return boneName_; }
    pv::SkeletonNode* getSkeletonNode() const { return skeleton_.get(); }

    /// When on, the excluded animations no longer hide the sprite.
    void SetForcedVisibility(bool on) { forcedVisibility_ = on; }
    bool GetForcedVisibility() const { return forcedVisibility_; }
    /// Hides the sprite while the character plays this animation (a name the character lacks is
    /// logged, and kept all the same).
    void ExcludedAnimationInList(const char* animation);

    /// Follows the bone once; the running scene calls it every frame.
    void follow();

private:
    bool bind(const std::string& file, const pv::Rect* rect, const pv::Ref<pv::SkeletonNode>& skeleton);

    pv::Weak<pv::SkeletonNode> skeleton_;
    std::string boneName_;
    const pv::skeleton::Bone* bone_ = nullptr;
    float offsetX_ = 0, offsetY_ = 0;
    float offsetScaleX_ = 0, offsetScaleY_ = 0;
    float offsetRotation_ = 0;
    bool followScale_ = true;
    bool followRotation_ = true;
    bool followPosition_ = true;
    bool forcedVisibility_ = false;
    std::vector<std::string> excluded_;
};
