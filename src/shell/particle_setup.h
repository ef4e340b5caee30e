#pragma once
// The particle burst: a transparent layer that a scene adds once and asks, after a delay, for
// a sparkle with its sound, either the small success burst at a point (a right move) or the
// big phase-complete burst high on the screen (a scene or a chapter done).

#include "platform/base/geometry.h"
#include "platform/scene/layer.h"
#include "shell/scene_kit.h"

namespace pv::particles {
class ParticleSystem;
}

class ParticleSetup : public pv::Layer {
public:
    static pv::Ref<ParticleSetup> create() { return pv::create<ParticleSetup>(); }
    bool init() override;

    /// After `delay` seconds: the phase-complete burst ("PhaseCompleteParticle.plist" with
    /// "particle 2.mp3") at the fixed design point (384, 512 + I5_Height), whatever point is
    /// given; or the success burst ("Tool_Completion_Particle.plist" with "particle 1.mp3") at
    /// `point`. Two calls inside one delay share the kind and point of the later call.
    void ShowParticle(bool phaseComplete, pv::Vec2 point, float delay);
    /// Makes the burst now, with the kind and point last given.
    void ResetTimer();
    /// Stops all sound effects; the layer's back key is off, so the platform never calls it.
    void backKeyPressed() override;

    /// The design point where the phase-complete burst stands.
    static pv::Vec2 phaseCompletePoint();

private:
    bool phaseComplete_ = false;
    pv::Vec2 point_;
    sound::Id soundId_ = 0;
};

/// The glitter of a thing put where it belongs ("Dressup_sparkle.plist" with "dress up
/// sparkle.mp3"): added to `parent` at `at` in its space, fitted by `fit`, at z `z`.
pv::Ref<pv::particles::ParticleSystem> addPutSparkle(pv::Node& parent, pv::Vec2 at, Fit fit, int z);
