/*
 * Loads a picture, hangs it under a skeleton node and copies one bone's transform onto it each
 * frame. AttachBone and the offset setters only store values; follow applies them, on entering the
 * scene and then every frame. The skeleton is held weakly and the bone by raw pointer, so the bone
 * may be read only while the skeleton is alive.
 */
#include "shell/bone_follower_sprite.h"

#include "platform/base/log.h"
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>

pv::Ref<BoneFollowerSprite> BoneFollowerSprite::create(const char* file, const pv::Ref<pv::SkeletonNode>& skeleton) {
    auto sprite = create();
    // Binding happens after creation because bind calls shared_from_this, which needs a shared
    // owner to exist already.
    if (!sprite->bind(file ? file : "", nullptr, skeleton)) return nullptr;
    return sprite;
}

pv::Ref<BoneFollowerSprite> BoneFollowerSprite::create(const char* file, const pv::Rect& rect,
                                                       const pv::Ref<pv::SkeletonNode>& skeleton) {
    auto sprite = create();
    if (!sprite->bind(file ? file : "", &rect, skeleton)) return nullptr;
    return sprite;
}

bool BoneFollowerSprite::init() { return pv::Sprite::init(); }

bool BoneFollowerSprite::bind(const std::string& file, const pv::Rect* rect,
                              const pv::Ref<pv::SkeletonNode>& skeleton) {
    if (file.empty()) {
        pv::logf("Invalid filename for sprite");
        return false;
    }
    // The texture is loaded before the skeleton is touched, so a failed sprite is never left
    // behind as its child.
    auto texture = pv::loadTexture(file);
    if (!texture) return false;
    if (rect)
        setTexture(texture, *rect);
    else
        setTexture(texture);
    skeleton_ = skeleton;
    if (skeleton) skeleton->add(std::static_pointer_cast<BoneFollowerSprite>(shared_from_this()));
    everyFrame(&BoneFollowerSprite::follow);
    return true;
}

void BoneFollowerSprite::onEnter() {
    pv::Sprite::onEnter();
    // Places the sprite at once, without waiting for the first frame callback.
    follow();
}

void BoneFollowerSprite::AttachBone(const char* bone) {
    auto skeleton = skeleton_.lock();
    boneName_ = bone ? bone : "";
    // The lookup happens only here, so the skeleton must be bound first. On failure bone_ is null
    // and follow leaves the transform as it was, though boneName_ still holds the requested name.
    bone_ = skeleton && bone ? skeleton->findBone(boneName_) : nullptr;
    if (!bone_) pv::logf("Argument must be non-NULL, Can not find Bone");
}

void BoneFollowerSprite::AttachBone(const char* bone, float offsetX, float offsetY) {
    AttachBone(bone);
    SetOffsetPosition(offsetX, offsetY);
}

void BoneFollowerSprite::AttachBone(const char* bone, float offsetX, float offsetY, float scaleX, float scaleY,
                                    float rotation) {
    AttachBone(bone, offsetX, offsetY);
    offsetScaleX_ = scaleX;
    offsetScaleY_ = scaleY;
    offsetRotation_ = rotation;
}

const pv::skeleton::Bone* BoneFollowerSprite::GetBone() const { return skeleton_.expired() ? nullptr : bone_; }

void BoneFollowerSprite::ExcludedAnimationInList(const char* animation) {
    std::string name = animation ? animation : "";
    auto skeleton = skeleton_.lock();
    if (!skeleton || !skeleton->hasAnimation(name)) pv::logf("Invalid Animation Name");
    excluded_.push_back(std::move(name));
}

void BoneFollowerSprite::follow() {
    auto skeleton = skeleton_.lock();
    if (!skeleton) return;
    if (bone_) {
        // Scale offsets are added, not multiplied: a bone scale of 1 with an offset of 0.36 gives
        // 1.36, and an offset of 0 keeps the bone's own scale.
        if (followScale_) setScale(bone_->worldScaleX() + offsetScaleX_, bone_->worldScaleY() + offsetScaleY_);
        // The bone's angle enters negated: a bone at 30 with an offset of 10 gives -20.
        if (followRotation_) setRotation(offsetRotation_ - bone_->rotation);
        if (followPosition_) setPosition(bone_->worldX + offsetX_, bone_->worldY + offsetY_);
    }
    if (!forcedVisibility_ && !excluded_.empty()) {
        std::string_view playing = skeleton->currentAnimation(0);
        // Compares with the animation on track 0. When that track plays nothing, the last
        // visibility stays.
        if (!playing.empty()) setVisible(std::find(excluded_.begin(), excluded_.end(), playing) == excluded_.end());
    }
}
