/*
 * Joins the animation state, the posed skeleton and the drawer into one scene node. Loading fills
 * all three from the same shared data, or none of them, so a check of one stands for the others.
 * Once the node enters the scene, a per-frame step advances the tracks, applies them to the
 * skeleton and works out the world transforms, which drawing then hands on with the page textures.
 * A stale flag covers animations changed after the last step, so that drawing can pose again
 * first.
 */
#include "platform/skeleton/skeleton_node.h"

#include "platform/base/events.h"
#include "platform/base/log.h"
#include "platform/scene/sprite.h"
#include "platform/skeleton/data_cache.h"

namespace pv {

Ref<SkeletonNode> SkeletonNode::create(const std::string& json, const std::string& atlas, float scale) {
    auto node = pv::create<SkeletonNode>();
    if (!node) return nullptr;
    // Set before loading, because the page size message in load() names the file.
    node->fileName_ = json;
    node->load(skeleton::DataCache::shared().get(json, atlas, scale));
    return node;
}

void SkeletonNode::load(const std::shared_ptr<const skeleton::SkeletonData>& data) {
    if (!data) return;
    skeleton_.emplace(data);
    state_.emplace(data);
    drawer_.emplace(*data);
    // Both lists get an entry for each page, null when its texture failed to load, so an index
    // into them stays the page's index in the data.
    for (const skeleton::AtlasPage& page : data->pages()) {
        render::TextureRef texture = loadTexture(page.file);
        // A page of another size is logged and still used.
        if (texture && (texture->width() != page.width || texture->height() != page.height))
            logf("skeleton %s: page %s is %dx%d, the atlas says %dx%d", fileName_.c_str(), page.file.c_str(),
                 texture->width(), texture->height(), page.width, page.height);
        // Taken before the move below empties the local reference; the texture itself stays put,
        // owned through pages_.
        pageViews_.push_back(texture.get());
        pages_.push_back(std::move(texture));
    }
}

bool SkeletonNode::setAnimation(int track, std::string_view name, bool loop) {
    if (!state_) return false;
    stale_ = true;
    return state_->setAnimation(track, name, loop);
}

bool SkeletonNode::addAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!state_) return false;
    stale_ = true;
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTrack(int track) {
    if (state_) state_->clearTrack(track);
}

void SkeletonNode::clearTracks() {
    if (state_) state_->clearTracks();
}

std::string_view SkeletonNode::currentAnimation(int track) const {
    const skeleton::Animation* animation = state_ ? state_->current(track) : nullptr;
    return animation ? std::string_view(animation->name) : std::string_view();
}

bool SkeletonNode::hasAnimation(std::string_view name) const {
    return skeleton_ && skeleton_->data().findAnimation(name) != nullptr;
}

void SkeletonNode::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}

float SkeletonNode::timeScale() const { return state_ ? state_->timeScale() : 1.0f; }

void SkeletonNode::setMixDuration(float seconds) {
    if (state_) state_->setMixDuration(seconds);
}

void SkeletonNode::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    // Changing the pose leaves the world transforms behind, so they are worked out again here for
    // callers that read a bone before the next update.
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setBonesToSetupPose();
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setSlotsToSetupPose() {
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

const skeleton::Bone* SkeletonNode::findBone(std::string_view name) const {
    if (!skeleton_) return nullptr;
    const skeleton::Bone* bone = skeleton_->findBone(name);
    if (!bone) events::reportMissing(fileName_ + ":" + std::string(name), "bone");
    return bone;
}

void SkeletonNode::setFlipX(bool flip) {
    if (!skeleton_) return;
    // The skeleton takes both axes in one call, so the other one is passed back as it stands.
    skeleton_->setFlip(flip, skeleton_->flipY());
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setFlipY(bool flip) {
    if (!skeleton_) return;
    skeleton_->setFlip(skeleton_->flipX(), flip);
    skeleton_->updateWorldTransform();
}

Rect SkeletonNode::localBounds() const { return skeleton_ ? skeleton_->bounds() : Rect(); }

void SkeletonNode::update(float dt) {
    if (!skeleton_) return;
    // The order matters: time moves first, the tracks then pose the bones, and the world
    // transforms follow from that pose.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
    stale_ = false;
}

void SkeletonNode::poseIfStale() {
    // A step of zero seconds poses from the current track times without moving them on.
    if (stale_) update(0);
}

Rect SkeletonNode::boundingBox() const {
    // With a scale of zero the box has no extent, so it is given as an empty one at the node's
    // position.
    if (scaleX() == 0 || scaleY() == 0) return Rect(position(), Size());
    return nodeToParent().applyRect(localBounds());
}

Rect SkeletonNode::worldBox() const { return nodeToWorld().applyRect(localBounds()); }

void SkeletonNode::draw(DrawContext& ctx, const Affine& toWorld) {
    if (!skeleton_) return;
    poseIfStale();
    Color3B c = color();
    // Channels go from 0..255 to 0..1, so an opacity of 51 becomes an alpha of 0.2.
    Color4F tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity() / 255.0f};
    drawer_->draw(ctx.renderer, *skeleton_, pageViews_, toWorld, tint);
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    // Joining the running scene (again, after a move) restarts the per-frame step.
    everyFrame("skeleton animation", [this](float dt) { update(dt); });
}

} // namespace pv
