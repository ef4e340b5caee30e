/*
 * Plays a burst and its sound together, either after a delay through the layer or at once through
 * addPutSparkle. ShowParticle stores the request in members and schedules ResetTimer, which takes
 * no arguments and reads them when the delay has passed.
 */
#include "shell/particle_setup.h"

#include "app/globals.h"
#include "platform/actions/actions.h"
#include "platform/particles/particle_system.h"

namespace {
constexpr int kBurstZ = 10000;
}

bool ParticleSetup::init() {
    setBackKeyEnabled(false);
    setTouchEnabled(true);
    return true;
}

pv::Vec2 ParticleSetup::phaseCompletePoint() {
    // I5_Height is added after the scaling, so it counts in screen units and not in design units.
    return {384 * RatioX(), 512 * RatioY() + static_cast<float>(I5_Height)};
}

void ParticleSetup::ShowParticle(bool phaseComplete, pv::Vec2 point, float delay) {
    phaseComplete_ = phaseComplete;
    point_ = point;
    run(pv::sequence(pv::delay(delay), pv::call(this, &ParticleSetup::ResetTimer)));
}

void ParticleSetup::ResetTimer() {
    pv::Ref<pv::particles::ParticleSystem> burst;
    if (phaseComplete_) {
        soundId_ = sound::effect("particle 2.mp3");
        burst = pv::particles::ParticleSystem::create("PhaseCompleteParticle.plist");
        if (burst) burst->setPosition(phaseCompletePoint());
    } else {
        soundId_ = sound::effect("particle 1.mp3");
        burst = pv::particles::ParticleSystem::create("Tool_Completion_Particle.plist");
        if (burst) burst->setPosition(point_);
    }
    // The sound has already started here, so a burst that cannot be created still leaves its sound
    // playing.
    if (!burst) return;
    burst->setScale(RatioX(), RatioY());
    add(burst, kBurstZ);
    burst->resetSystem();
}

void ParticleSetup::backKeyPressed() { sound::stopAll(); }

pv::Ref<pv::particles::ParticleSystem> addPutSparkle(pv::Node& parent, pv::Vec2 at, Fit fit, int z) {
    sound::effect("dress up sparkle.mp3");
    auto sparkle = pv::particles::ParticleSystem::create("Dressup_sparkle.plist");
    fitScale(*sparkle, fit);
    sparkle->setPosition(at);
    return parent.add(sparkle, z);
}
