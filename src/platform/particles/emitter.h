#pragma once
// The simulation of one particle system, apart from drawing: particles are born at the emitter
// as the configuration says, move, change colour, size and spin, and die. Positions are in the
// emitter's own space; each particle also remembers where the emitter stood when it was born,
// so that a moving emitter leaves its particles behind. All chance goes through pv::random.

#include "platform/particles/particle_config.h"

#include <memory>
#include <vector>

namespace pv::particles {

struct Particle {
    Vec2 position;  // in the emitter's space, as if the emitter had not moved
    Vec2 bornAt;    // where the emitter stood, in its parent's space, at birth
    Color4F colour; // not premultiplied
    Color4F colourStep;
    float size = 0, sizeStep = 0;
    float spin = 0, spinStep = 0; // degrees, clockwise
    float timeLeft = 0;
    // gravity mode
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode: circles about its birth place
    Vec2 centre;
    float angle = 0, angleStep = 0; // degrees, counter-clockwise
    float radius = 0, radiusStep = 0;
};

class Emitter {
public:
    explicit Emitter(std::shared_ptr<const ParticleConfig> config);

    /// Advances by `seconds`; new particles are marked as born at `emitterPosition`.
    void update(float seconds, Vec2 emitterPosition);

    /// Starts over: no particles, emitting from the beginning of its duration.
    void reset();
    /// Emits no more; particles alive live out their lives.
    void stop();

    /// Emitting still, or particles still alive.
    bool running() const { return emitting_ || !particles_.empty(); }
    bool emitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleConfig& config() const { return *config_; }

    /// The spread of birth places, changeable after loading.
    void setPositionVariance(Vec2 variance) { positionVar_ = variance; }
    Vec2 positionVariance() const { return positionVar_; }

private:
    void emit(Vec2 emitterPosition);
    void step(Particle& p, float seconds) const;

    std::shared_ptr<const ParticleConfig> config_;
    Vec2 positionVar_;
    std::vector<Particle> particles_;
    bool emitting_ = true;
    float elapsed_ = 0;
    float emitDebt_ = 0;
};

} // namespace pv::particles
