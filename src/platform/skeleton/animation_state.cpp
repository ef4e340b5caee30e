#include "platform/skeleton/animation_state.h"

#include "platform/base/events.h"
#include "platform/base/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pv::skeleton {
namespace {

constexpr int kMaxTracks = 16;
constexpr size_t kBoneFloats = 5; // x, y, rotation, scaleX, scaleY
constexpr size_t kSlotFloats = 4; // r, g, b, a

/// The signed difference b - a of two angles, the shorter way round (-180..180).
float angleBetween(float a, float b) {
    float diff = b - a;
    return diff - 360.0f * std::floor((diff + 180.0f) / 360.0f);
}

/// The last key at or before `time`, or -1 before the first key.
template <typename K> int keyAt(const std::vector<K>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

/// The keyed values at `time` between key i and the next, following key i's curve.
void interpolate(const Key& from, const Key* to, float time, int count, float* out, bool angles) {
    if (!to) {
        for (int i = 0; i < count; ++i) out[i] = from.values[static_cast<size_t>(i)];
        return;
    }
    float span = to->time - from.time;
    float x = span > 0 ? (time - from.time) / span : 1.0f;
    float p = from.curve.apply(std::clamp(x, 0.0f, 1.0f));
    for (int i = 0; i < count; ++i) {
        float a = from.values[static_cast<size_t>(i)], b = to->values[static_cast<size_t>(i)];
        out[i] = angles ? a + angleBetween(a, b) * p : a + (b - a) * p;
    }
}

} // namespace

void applyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop) {
    float duration = animation.duration;
    if (loop && duration > 0)
        time = std::fmod(time, duration);
    else
        time = std::min(time, duration);

    auto& bones = skeleton.bones();
    auto& slots = skeleton.slots();
    for (const Timeline& tl : animation.timelines) {
        int i = keyAt(tl.keys, time);
        if (i < 0) continue;
        const Key& from = tl.keys[static_cast<size_t>(i)];
        const Key* to = static_cast<size_t>(i + 1) < tl.keys.size() ? &tl.keys[static_cast<size_t>(i + 1)] : nullptr;
        float v[4];
        switch (tl.kind) {
        case Timeline::Kind::Rotate: {
            interpolate(from, to, time, 1, v, true);
            Bone& b = bones[static_cast<size_t>(tl.target)];
            b.rotation = b.data->rotation + v[0];
            break;
        }
        case Timeline::Kind::Translate: {
            interpolate(from, to, time, 2, v, false);
            Bone& b = bones[static_cast<size_t>(tl.target)];
            b.x = b.data->x + v[0];
            b.y = b.data->y + v[1];
            break;
        }
        case Timeline::Kind::Scale: {
            interpolate(from, to, time, 2, v, false);
            Bone& b = bones[static_cast<size_t>(tl.target)];
            b.scaleX = b.data->scaleX * v[0];
            b.scaleY = b.data->scaleY * v[1];
            break;
        }
        case Timeline::Kind::Color: {
            interpolate(from, to, time, 4, v, false);
            slots[static_cast<size_t>(tl.target)].color = {v[0], v[1], v[2], v[3]};
            break;
        }
        case Timeline::Kind::Attachment:
            slots[static_cast<size_t>(tl.target)].attachment = static_cast<int>(from.values[0]);
            break;
        }
    }
    int k = keyAt(animation.drawOrder, time);
    if (k >= 0) {
        const std::vector<int>& order = animation.drawOrder[static_cast<size_t>(k)].order;
        auto& drawOrder = skeleton.drawOrder();
        if (order.empty())
            for (size_t s = 0; s < drawOrder.size(); ++s) drawOrder[s] = static_cast<int>(s);
        else
            std::copy(order.begin(), order.end(), drawOrder.begin());
    }
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    size_t floats = data_->bones().size() * kBoneFloats + data_->slots().size() * kSlotFloats;
    shown_.resize(floats);
    mixFrom_.resize(floats);
}

const Animation* AnimationState::lookUp(std::string_view name) const {
    const Animation* animation = data_->findAnimation(name);
    if (!animation && !data_->bones().empty())
        events::reportMissing(data_->fileName() + ":" + std::string(name), "animation");
    return animation;
}

AnimationState::Track* AnimationState::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) {
        if (create) logf("skeleton %s: track %d is out of range", data_->fileName().c_str(), index);
        return nullptr;
    }
    if (static_cast<size_t>(index) >= tracks_.size()) {
        if (!create) return nullptr;
        tracks_.resize(static_cast<size_t>(index) + 1);
    }
    return &tracks_[static_cast<size_t>(index)];
}

bool AnimationState::setAnimation(int index, std::string_view name, bool loop) {
    const Animation* animation = lookUp(name);
    Track* t = animation ? track(index, true) : nullptr;
    if (!t) return false;
    t->queue.clear();
    t->queue.push_back(Entry{animation, nextId_++, loop, 0, 0});
    t->head = 0;
    t->time = 0;
    return true;
}

bool AnimationState::addAnimation(int index, std::string_view name, bool loop, float delay) {
    const Animation* animation = lookUp(name);
    Track* t = animation ? track(index, true) : nullptr;
    if (!t) return false;
    if (t->head > 0) { // drop the entries that have played
        t->queue.erase(t->queue.begin(), t->queue.begin() + static_cast<std::ptrdiff_t>(t->head));
        t->head = 0;
    }
    Entry entry{animation, nextId_++, loop, std::max(delay, 0.0f), 0};
    if (!t->active()) {
        t->time = -entry.delay;
    } else if (t->queue.size() == 1) {
        entry.since = std::max(t->time, 0.0f); // the one before is already under way
    }
    t->queue.push_back(entry);
    return true;
}

void AnimationState::clearTrack(int index) {
    if (Track* t = track(index, false)) {
        t->queue.clear();
        t->head = 0;
        t->time = 0;
    }
}

void AnimationState::clearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) clearTrack(i);
}

const Animation* AnimationState::current(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(index)];
    return t.active() ? t.queue[t.head].animation : nullptr;
}

int AnimationState::queued(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return 0;
    const Track& t = tracks_[static_cast<size_t>(index)];
    return t.active() ? static_cast<int>(t.queue.size() - t.head - 1) : 0;
}

float AnimationState::startOfNext(const Entry& current, const Entry& next) {
    float duration = current.animation->duration;
    float ready = next.since + next.delay;
    if (current.loop && duration > 0) {
        // The end of the first cycle that ends when the next one may start, or after.
        float cycles = std::max(1.0f, std::ceil(ready / duration - 1e-4f));
        return cycles * duration;
    }
    return next.delay > 0 ? ready : std::max(duration, ready);
}

void AnimationState::update(float seconds) {
    float dt = seconds * timeScale_;
    if (!(dt > 0)) return;
    for (Track& t : tracks_) {
        if (!t.active()) continue;
        t.time += dt;
        while (t.head + 1 < t.queue.size()) {
            float start = startOfNext(t.queue[t.head], t.queue[t.head + 1]);
            if (t.time < start) break;
            t.time -= start; // time left over carries into the next entry
            ++t.head;
        }
    }
    mixElapsed_ += dt;
}

void AnimationState::capture(const Skeleton& skeleton, std::vector<float>& pose) const {
    size_t i = 0;
    for (const Bone& b : skeleton.bones()) {
        pose[i++] = b.x;
        pose[i++] = b.y;
        pose[i++] = b.rotation;
        pose[i++] = b.scaleX;
        pose[i++] = b.scaleY;
    }
    for (const Slot& s : skeleton.slots()) {
        pose[i++] = s.color.r;
        pose[i++] = s.color.g;
        pose[i++] = s.color.b;
        pose[i++] = s.color.a;
    }
}

void AnimationState::blendFrom(const std::vector<float>& pose, float alpha, Skeleton& skeleton) const {
    auto mix = [alpha](float from, float to) { return from + (to - from) * alpha; };
    size_t i = 0;
    for (Bone& b : skeleton.bones()) {
        b.x = mix(pose[i], b.x);
        b.y = mix(pose[i + 1], b.y);
        b.rotation = pose[i + 2] + angleBetween(pose[i + 2], b.rotation) * alpha;
        b.scaleX = mix(pose[i + 3], b.scaleX);
        b.scaleY = mix(pose[i + 4], b.scaleY);
        i += kBoneFloats;
    }
    for (Slot& s : skeleton.slots()) {
        s.color = {mix(pose[i], s.color.r), mix(pose[i + 1], s.color.g), mix(pose[i + 2], s.color.b),
                   mix(pose[i + 3], s.color.a)};
        i += kSlotFloats;
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    bool any = false, changed = false;
    for (Track& t : tracks_) {
        uint32_t id = t.active() && t.time >= 0 ? t.queue[t.head].id : 0;
        if (id != t.applied) changed = true;
        t.applied = id;
        any = any || id != 0;
    }
    if (!any) {
        // Nothing plays: the pose holds as the last animation or the caller left it.
        mixing_ = false;
        capture(skeleton, shown_);
        shownValid_ = true;
        return;
    }
    if (changed && shownValid_ && mixDuration_ > 0) {
        mixFrom_ = shown_;
        mixElapsed_ = 0;
        mixing_ = true;
    }
    skeleton.setToSetupPose();
    for (const Track& t : tracks_) {
        if (t.applied == 0) continue;
        const Entry& e = t.queue[t.head];
        applyAnimation(*e.animation, skeleton, t.time, e.loop);
    }
    if (mixing_) {
        float alpha = mixElapsed_ / mixDuration_;
        if (alpha >= 1)
            mixing_ = false;
        else
            blendFrom(mixFrom_, alpha, skeleton);
    }
    capture(skeleton, shown_);
    shownValid_ = true;
}

} // namespace pv::skeleton
