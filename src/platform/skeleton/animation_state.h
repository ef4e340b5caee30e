#pragma once
// Plays a character's animations: each track runs one entry at a time from its own queue,
// and the tracks pose the skeleton in order, higher tracks over lower ones.
//
// The rules the scenes rely on:
// - set starts an animation at once and drops what was queued on that track;
// - add queues one; its delay counts from the later of the start of the entry before it and
//   the moment it was queued. After a plain entry, a queued one with a delay starts when the
//   delay has passed (cutting the one before short if need be), one without when the one
//   before ends; a looping entry gives way only at the end of a cycle;
// - when a queue runs out, its last entry holds: a plain one on its last pose, a looping one
//   going round;
// - clearing a track drops what it plays and has queued; the pose stays as it was shown;
// - whenever what plays changes, the difference between the pose shown last and the new one
//   fades out over a short mix, so nothing jumps; animations that join play on unchanged;
// - an unknown animation name is reported as missing and the call does nothing.
// Bones and slots that no playing animation keys stand in their setup pose.

#include "platform/skeleton/skeleton.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace pv::skeleton {

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Plays `name` on track `index` from now, dropping that track's queue. False if unknown.
    bool setAnimation(int index, std::string_view name, bool loop);
    /// Queues `name` on track `index`. False if unknown.
    bool addAnimation(int index, std::string_view name, bool loop, float delay = 0);
    void clearTrack(int index);
    void clearTracks();

    /// The animation that a track plays or holds (or waits to start), or nothing.
    const Animation* current(int index) const;
    /// Entries queued after the current one.
    int queued(int index) const;

    /// Advances every track by `seconds` times the time scale.
    void update(float seconds);
    /// Poses the skeleton for the current times; leaves it alone while nothing plays.
    void apply(Skeleton& skeleton);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }
    /// Seconds over which a change of animation blends in (0 switches at once).
    void setMixDuration(float seconds) { mixDuration_ = seconds; }
    float mixDuration() const { return mixDuration_; }

    static constexpr float kDefaultMix = 0.2f;

private:
    struct Entry {
        const Animation* animation = nullptr;
        uint32_t id = 0;
        bool loop = false;
        float delay = 0;
        float since = 0; // in the previous entry's time: when this one's delay began to count
    };
    struct Track {
        std::vector<Entry> queue; // queue[head] plays; the rest wait in order
        size_t head = 0;
        float time = 0;       // seconds since queue[head] started; negative while it waits
        uint32_t applied = 0; // id of the entry posed last, 0 for none
        // Set when the queue moved on by itself since the last pose: the entry that gave way
        // and the time in it at which it did.
        const Animation* gaveWay = nullptr;
        float gaveWayAt = 0;
        bool active() const { return head < queue.size(); }
    };

    const Animation* lookUp(std::string_view name) const;
    Track* track(int index, bool create);
    static float startOfNext(const Entry& current, const Entry& next);
    /// Writes the pose's numbers into `pose`, or takes them off what is there.
    void capture(const Skeleton& skeleton, std::vector<float>& pose, bool subtract) const;
    /// Adds `weight` times the mix's offset to the pose.
    void addOffset(float weight, Skeleton& skeleton) const;
    /// Poses every track as it plays now.
    void posePlaying(Skeleton& skeleton) const;
    /// Poses every track, those whose queue moved on as at the moment it did: the entry that
    /// gave way (before) or the new one at its start (after).
    void poseAtChange(Skeleton& skeleton, bool before) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    uint32_t nextId_ = 1;
    float timeScale_ = 1;
    float mixDuration_ = kDefaultMix;
    float mixElapsed_ = 0;
    bool mixing_ = false;
    bool shownValid_ = false;
    bool interrupted_ = false;  // set, clear or a start on an empty track since the last pose
    std::vector<float> shown_;  // the pose as last posed, for the next mix
    std::vector<float> offset_; // what the pose shown was off the new one when what plays changed
};

/// Poses the skeleton as `animation` keys it at `time` (wrapped when looping), over what is
/// there. Before a timeline's first key its value is left as it is.
void applyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop);

} // namespace pv::skeleton
