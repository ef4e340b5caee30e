#pragma once
// A character on screen: a skeleton posed by its animation tracks every frame and drawn
// from its atlas pages. The node's origin is the skeleton's origin, so children (a cap on
// the hair bone, a shadow) count their positions from it. Its pictures come from the texture
// cache, so they come back after a lost GL context.

#include "platform/render/texture.h"
#include "platform/scene/node.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_drawer.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class SkeletonNode : public Node {
public:
    /// A character from a skeleton file and its atlas (asset names), read once and shared
    /// with every other character of the same files. `scale` multiplies the file's lengths.
    /// Files that cannot be had are reported once; the node then shows nothing and takes
    /// animation calls without effect.
    static Ref<SkeletonNode> create(const std::string& json, const std::string& atlas, float scale = 1);

    /// True when the files were read.
    bool loaded() const { return skeleton_.has_value(); }
    const std::string& fileName() const { return fileName_; }

    // Animation tracks (see AnimationState for the rules) --------------------------------
    /// Starts the animation at once on the track, dropping what was queued. False (reported
    /// as missing) for a name the skeleton does not have.
    bool setAnimation(int track, std::string_view name, bool loop);
    /// Queues the animation on the track, `delay` seconds after the one before it starts.
    bool addAnimation(int track, std::string_view name, bool loop, float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    /// The name of what the track plays or holds; empty for none.
    std::string_view currentAnimation(int track = 0) const;
    bool hasAnimation(std::string_view name) const;
    void setTimeScale(float scale);
    float timeScale() const;
    /// Seconds over which a change of animation blends from the pose shown.
    void setMixDuration(float seconds);

    // Pose ---------------------------------------------------------------------------------
    /// Bones, slots and drawing order as the file sets them up (until an animation poses them).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// A bone by name, with its world transform in this node's space, or null (reported as
    /// missing). The pointer stays valid for the node's life.
    const skeleton::Bone* findBone(std::string_view name) const;
    /// Mirrors the skeleton about its origin (children keep their own orientation).
    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool flipX() const { return skeleton_ && skeleton_->flipX(); }
    bool flipY() const { return skeleton_ && skeleton_->flipY(); }

    /// The box around the pictures that show, in this node's space.
    Rect localBounds() const;

    /// Advances the animations by dt and poses the skeleton; the node calls it each frame
    /// while it is in the running scene.
    void update(float dt);

    NodeKind kind() const override { return NodeKind::Skeleton; }
    Rect boundingBox() const override;
    Rect worldBox() const override;
    void draw(DrawContext& ctx, const Affine& toWorld) override;
    void onEnter() override;

    /// The runtime objects, for what the node does not wrap.
    skeleton::Skeleton* skeleton() { return skeleton_ ? &*skeleton_ : nullptr; }
    skeleton::AnimationState* animationState() { return state_ ? &*state_ : nullptr; }

private:
    void load(const std::shared_ptr<const skeleton::SkeletonData>& data);
    /// Poses the skeleton for the current track times if anything changed since the last pose.
    void poseIfStale();

    std::string fileName_;
    std::optional<skeleton::Skeleton> skeleton_;
    std::optional<skeleton::AnimationState> state_;
    std::optional<skeleton::SkeletonDrawer> drawer_;
    std::vector<render::TextureRef> pages_;         // held so the cache keeps them
    std::vector<const render::Texture*> pageViews_; // the same, as the drawer takes them
    bool stale_ = true;
};

} // namespace pv
