#pragma once
// The voice lock and the touch lock of a scene (vocalFlag, touchLock): set when a voice or a
// tap-started animation begins, and cleared by a one-shot timer of the scene after a delay,
// so that praise never starts over another voice and a tap is not repeated while its
// animation runs.
//
//     if (!touchLock.take(0.5s)) return;      // a second tap within 0.5 s does nothing
//     if (vocalFlag) return;                   // a voice is still playing

#include "platform/scene/node.h"

#include <string>

class SceneLock {
public:
    /// A lock of the node `owner`, whose timer (named `name`) clears it. The lock is a member
    /// of its owner, so the timer never outlives it.
    SceneLock(pv::Node& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    SceneLock(const SceneLock&) = delete;
    SceneLock& operator=(const SceneLock&) = delete;
    ~SceneLock() = default;

    bool held() const { return held_; }
    explicit operator bool() const { return held_; }

    /// Sets the lock and clears it after the delay. A clearing that is already pending keeps
    /// its first due time, as a scene's one-shot timer does.
    void hold(pv::Seconds releaseAfter);
    /// Sets the lock with no timer: it stays until released.
    void hold() { held_ = true; }
    /// Takes the lock if it is clear: true when taken (and cleared after the delay).
    bool take(pv::Seconds releaseAfter);
    /// Clears the lock now and drops a pending clearing.
    void release();

private:
    pv::Node& owner_;
    std::string name_;
    bool held_ = false;
};
