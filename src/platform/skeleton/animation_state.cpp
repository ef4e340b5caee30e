/*
 * Plays animations on numbered tracks, each a queue of entries with its own clock, and writes the
 * result into a skeleton. Setting, adding and clearing change only the queues; update moves the
 * clocks and steps to queued entries, and apply then makes the pose, later tracks writing over
 * earlier ones. When what plays has changed, apply keeps the jump from the old pose to the new as
 * an offset and fades it out. Since update notes which animation gave way and apply uses and
 * clears that note, a frame calls update first.
 */
#include "platform/skeleton/animation_state.h"

#include "platform/base/events.h"
#include "platform/base/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pv::skeleton {
namespace {

constexpr int kMaxTracks = 16;
// capture and addOffset both walk a pose in this layout, all bones first and then all slots, so a
// change here must be made in both.
constexpr size_t kBoneFloats = 5; // x, y, rotation, scaleX, scaleY
constexpr size_t kSlotFloats = 4; // r, g, b, a

/// The signed difference b - a of two angles, the shorter way round (-180..180).
float angleBetween(float a, float b) {
    float diff = b - a;
    // From 170 to -170 the plain difference is -340; the floor gives -1, and adding 360 makes it
    // 20. A half turn comes out as -180.
    return diff - 360.0f * std::floor((diff + 180.0f) / 360.0f);
}

/// The last key at or before `time`, or -1 before the first key.
template <typename K> int keyAt(const std::vector<K>& keys, float time) {
    // The keys must be sorted by time. With keys at 0, 1 and 2, time 1 finds the key at 2 and
    // steps back to index 1; among keys of equal time the last one wins.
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
    // Two keys at the same time would divide by zero, so the later one's values are taken at once.
    float x = span > 0 ? (time - from.time) / span : 1.0f;
    float p = from.curve.apply(std::clamp(x, 0.0f, 1.0f));
    for (int i = 0; i < count; ++i) {
        float a = from.values[static_cast<size_t>(i)], b = to->values[static_cast<size_t>(i)];
        out[i] = angles ? a + angleBetween(a, b) * p : a + (b - a) * p;
    }
}

} // namespace

// Rotation and translation are added to the setup pose, scale is multiplied with it, and colour
// and attachment replace what is there. A timeline whose first key is still to come leaves its
// target alone, so callers reset the skeleton first. A looped time wraps, 2.5 in a cycle of 1
// becoming 0.5, while an unlooped one stops at the last frame.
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
            // Attachments are indices and are not blended: the value holds until the next key.
            slots[static_cast<size_t>(tl.target)].attachment = static_cast<int>(from.values[0]);
            break;
        }
    }
    int k = keyAt(animation.drawOrder, time);
    if (k >= 0) {
        const std::vector<int>& order = animation.drawOrder[static_cast<size_t>(k)].order;
        auto& drawOrder = skeleton.drawOrder();
        // An empty order means the slots' own order. Any other is copied straight over the
        // skeleton's, so it must not be longer.
        if (order.empty())
            for (size_t s = 0; s < drawOrder.size(); ++s) drawOrder[s] = static_cast<int>(s);
        else
            std::copy(order.begin(), order.end(), drawOrder.begin());
    }
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // The buffers fit this data's bones and slots, and capture writes to them without checking, so
    // the skeleton given to apply must have the same numbers of both.
    size_t floats = data_->bones().size() * kBoneFloats + data_->slots().size() * kSlotFloats;
    shown_.resize(floats);
    offset_.resize(floats);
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
        // Growing the list may move the tracks, so a Track pointer must not be kept across a call
        // that can create one.
        tracks_.resize(static_cast<size_t>(index) + 1);
    }
    return &tracks_[static_cast<size_t>(index)];
}

bool AnimationState::setAnimation(int index, std::string_view name, bool loop) {
    const Animation* animation = lookUp(name);
    Track* t = animation ? track(index, true) : nullptr;
    if (!t) return false;
    t->queue.clear();
    // A fresh id is given even when the same animation is set again, so apply sees a restart as a
    // change.
    t->queue.push_back(Entry{animation, nextId_++, loop, 0, 0});
    t->head = 0;
    t->time = 0;
    interrupted_ = true;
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
        // On an idle track the delay is counted as negative time: with a delay of 0.5 the clock
        // starts at -0.5, and apply leaves the entry out until it reaches 0.
        t->time = -entry.delay;
        interrupted_ = true;
    } else if (t->queue.size() == 1) {
        // The delay counts from this call, so the present time is kept: added at 3 with a delay of
        // 2, the entry is ready at 5. Entries further back keep 0, as their delay counts from the
        // start of the one before.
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
        interrupted_ = true;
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

// Gives the time, on the current entry's clock, when the next one takes over. A loop finishes its
// cycle: with a duration of 2 and ready at 3, ceil(1.5) gives 2 cycles, so 4. The small tolerance
// keeps a rounding error from adding a whole cycle. Without a loop, a positive delay may cut the
// current entry short, and no delay waits for its end.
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
    // Written this way round, the test also turns away a NaN, which would spoil the clocks for
    // good.
    if (!(dt > 0)) return;
    for (Track& t : tracks_) {
        if (!t.active()) continue;
        t.time += dt;
        // One long step can pass several entries; only the last to give way is remembered.
        while (t.head + 1 < t.queue.size()) {
            float start = startOfNext(t.queue[t.head], t.queue[t.head + 1]);
            if (t.time < start) break;
            t.time -= start; // time left over carries into the next entry
            t.gaveWay = t.queue[t.head].animation;
            t.gaveWayAt = start;
            ++t.head;
        }
        // A loop with nothing after it keeps its time within one cycle, so that hours of
        // idling lose no precision.
        const Entry& e = t.queue[t.head];
        // With an entry waiting, the clock must run on unwrapped, because startOfNext may count
        // several cycles. One added later takes its time from the wrapped clock, so the two still
        // agree.
        if (t.head + 1 == t.queue.size() && e.loop && e.animation->duration > 0 && t.time >= e.animation->duration)
            t.time = std::fmod(t.time, e.animation->duration);
    }
    mixElapsed_ += dt;
}

void AnimationState::capture(const Skeleton& skeleton, std::vector<float>& pose, bool subtract) const {
    size_t i = 0;
    auto put = [&](float v) {
        // Subtracting turns a stored old pose into old minus new, which is what must be added to
        // the new pose to get the old one back.
        pose[i] = subtract ? pose[i] - v : v;
        ++i;
    };
    for (const Bone& b : skeleton.bones()) {
        put(b.x);
        put(b.y);
        put(b.rotation);
        put(b.scaleX);
        put(b.scaleY);
    }
    for (const Slot& s : skeleton.slots()) {
        put(s.color.r);
        put(s.color.g);
        put(s.color.b);
        put(s.color.a);
    }
}

void AnimationState::addOffset(float weight, Skeleton& skeleton) const {
    size_t i = 0;
    for (Bone& b : skeleton.bones()) {
        b.x += offset_[i] * weight;
        b.y += offset_[i + 1] * weight;
        b.rotation += offset_[i + 2] * weight;
        b.scaleX += offset_[i + 3] * weight;
        b.scaleY += offset_[i + 4] * weight;
        i += kBoneFloats;
    }
    for (Slot& s : skeleton.slots()) {
        s.color.r += offset_[i] * weight;
        s.color.g += offset_[i + 1] * weight;
        s.color.b += offset_[i + 2] * weight;
        s.color.a += offset_[i + 3] * weight;
        i += kSlotFloats;
    }
}

void AnimationState::posePlaying(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    for (const Track& t : tracks_) {
        // Relies on apply having just set applied; 0 marks a track that is empty or still waiting
        // out its delay.
        if (t.applied == 0) continue;
        const Entry& e = t.queue[t.head];
        applyAnimation(*e.animation, skeleton, t.time, e.loop);
    }
}

// Makes the pose on either side of a queue's step. Tracks that did not step are posed alike both
// times, so they add nothing to the jump. The loop flag is off for the entry that gave way, so
// that a time at the end of a cycle shows its last frame and not its first.
void AnimationState::poseAtChange(Skeleton& skeleton, bool before) const {
    skeleton.setToSetupPose();
    for (const Track& t : tracks_) {
        if (t.gaveWay) {
            if (before)
                applyAnimation(*t.gaveWay, skeleton, t.gaveWayAt, false);
            else if (t.applied != 0)
                applyAnimation(*t.queue[t.head].animation, skeleton, 0, false);
        } else if (t.applied != 0) {
            const Entry& e = t.queue[t.head];
            applyAnimation(*e.animation, skeleton, t.time, e.loop);
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    bool any = false, changed = false, natural = !interrupted_;
    for (Track& t : tracks_) {
        uint32_t id = t.active() && t.time >= 0 ? t.queue[t.head].id : 0;
        if (id != t.applied) {
            changed = true;
            // One changed track that did not step by itself is enough to fade from the shown pose
            // instead.
            natural = natural && t.gaveWay;
        }
        t.applied = id;
        any = any || id != 0;
    }
    interrupted_ = false;
    if (!any) {
        // Nothing plays: the pose holds as the last animation or the caller left it.
        mixing_ = false;
    } else {
        // The first call has no earlier pose to fade from, and a mix duration of 0 switches at
        // once.
        if (changed && shownValid_ && mixDuration_ > 0) {
            // Only the jump to the new pose fades out, while the new pose moves on as it is
            // made to. When queues moved on by themselves the jump is between the entry that
            // gave way, where it did, and the new one at its start, so animations that join
            // play on untouched; otherwise it is from the pose shown last.
            if (natural) {
                poseAtChange(skeleton, true);
                capture(skeleton, offset_, false);
                poseAtChange(skeleton, false);
            } else {
                // The shown pose includes what was left of a running fade, so interrupting one
                // starts from what was last on screen.
                offset_ = shown_;
                posePlaying(skeleton);
            }
            capture(skeleton, offset_, true);
            size_t bonesEnd = skeleton.bones().size() * kBoneFloats;
            // Brings the rotation differences, third in each bone's five floats, to the shorter
            // way round: 350 becomes -10, so a bone does not spin while fading.
            for (size_t i = 2; i < bonesEnd; i += kBoneFloats) offset_[i] = angleBetween(0.0f, offset_[i]);
            mixElapsed_ = 0;
            mixing_ = true;
        }
        posePlaying(skeleton);
        if (mixing_) {
            // At 0.05 into a mix of 0.2, alpha is 0.25 and three quarters of the jump are still
            // added. At 0 the whole jump is, so the change starts without a visible step.
            float alpha = mixElapsed_ / mixDuration_;
            if (alpha >= 1)
                mixing_ = false;
            else
                addOffset(1 - alpha, skeleton);
        }
    }
    // Cleared on each call, so that a note tells of a step since the last apply and is not used
    // twice.
    for (Track& t : tracks_) t.gaveWay = nullptr;
    // Taken after the offset is added, and also when nothing plays, so that the next fade can
    // start from the pose as it was left.
    capture(skeleton, shown_, false);
    shownValid_ = true;
}

} // namespace pv::skeleton
