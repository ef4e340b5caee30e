/*
 * Simulates a particle system: update() gives birth to the particles due, moves all of them on and
 * removes those whose life has run out. A particle draws its random values once, at birth, along
 * with the rates of change that step() applies afterwards. Positions are offsets from the emitter,
 * whose place at the moment of birth is kept in each particle. The configuration's mode selects
 * one of two motions: velocity under acceleration, or a circle of changing radius and angle.
 */
#include "platform/particles/emitter.h"

#include "platform/base/random.h"

#include <algorithm>
#include <cmath>

namespace pv::particles {
namespace {

// A value spread evenly over [-1, 1).
float spread() { return random::unit() * 2.0f - 1.0f; }
// A value of 5 with a variance of 2 falls in [3, 7).
float varied(float value, float variance) { return value + variance * spread(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F variedColour(const Color4F& c, const Color4F& var) {
    return {clamp01(varied(c.r, var.r)), clamp01(varied(c.g, var.g)), clamp01(varied(c.b, var.b)),
            clamp01(varied(c.a, var.a))};
}

} // namespace

Emitter::Emitter(std::shared_ptr<const ParticleConfig> config)
    : config_(std::move(config)), positionVar_(config_->positionVar) {
    // Reserves for at most 512 particles; the list grows beyond that only if so many are alive.
    particles_.reserve(static_cast<size_t>(std::min(config_->maxParticles, 512)));
}

void Emitter::reset() {
    particles_.clear();
    emitting_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

// Ends births only: living particles go on until their time is up.
void Emitter::stop() {
    emitting_ = false;
    emitDebt_ = 0;
}

void Emitter::update(float seconds, Vec2 emitterPosition) {
    // Also keeps the bounds of the clamp below in order.
    if (seconds < 0) seconds = 0;
    const ParticleConfig& c = *config_;
    if (emitting_ && c.emissionRate > 0) {
        const float interval = 1.0f / c.emissionRate;
        // Emission stops at the end of its duration, and only particles due by then are born.
        float window = seconds;
        // With a duration of 1 s, 0.9 s elapsed and a step of 0.25 s, the window is 0.1 s. A
        // negative duration has no end.
        if (c.duration >= 0) window = std::clamp(c.duration - elapsed_, 0.0f, seconds);
        emitDebt_ += window;
        // At 10 a second the interval is 0.1 s: a step of 0.25 s yields two births and carries
        // about 0.05 s over.
        while (emitDebt_ >= interval) {
            emitDebt_ -= interval;
            // A birth refused at the limit is still paid for, so no burst follows when room
            // appears.
            if (static_cast<int>(particles_.size()) < c.maxParticles) emit(emitterPosition);
        }
    }
    elapsed_ += seconds;
    if (emitting_ && c.duration >= 0 && elapsed_ >= c.duration) stop();

    // Includes the particles just born, which are moved on by the whole step.
    for (Particle& p : particles_) step(p, seconds);
    std::erase_if(particles_, [](const Particle& p) { return p.timeLeft <= 0; });
}

void Emitter::emit(Vec2 emitterPosition) {
    const ParticleConfig& c = *config_;
    Particle p;
    p.timeLeft = std::max(0.0f, varied(c.life, c.lifeVar));
    // Leaving here keeps the divisions by the lifetime below from dividing by zero.
    if (p.timeLeft <= 0) return;
    p.bornAt = emitterPosition;
    p.position = {positionVar_.x * spread(), positionVar_.y * spread()};

    p.colour = variedColour(c.startColor, c.startColorVar);
    Color4F end = variedColour(c.endColor, c.endColorVar);
    const float t = p.timeLeft;
    p.colourStep = {(end.r - p.colour.r) / t, (end.g - p.colour.g) / t, (end.b - p.colour.b) / t,
                    (end.a - p.colour.a) / t};

    p.size = std::max(0.0f, varied(c.startSize, c.startSizeVar));
    // An end size of -1 means the size at birth, which makes the size step 0.
    float endSize = c.endSize == -1 ? p.size : std::max(0.0f, varied(c.endSize, c.endSizeVar));
    // From 10 to 4 over 2 s is -3 a second.
    p.sizeStep = (endSize - p.size) / t;
    p.spin = varied(c.startSpin, c.startSpinVar);
    p.spinStep = (varied(c.endSpin, c.endSpinVar) - p.spin) / t;

    float angle = varied(c.angle, c.angleVar);
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = varied(c.speed, c.speedVar);
        float radians = degreesToRadians(angle);
        p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
        p.radialAccel = varied(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = varied(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        p.angle = angle;
        p.radius = std::max(0.0f, varied(c.startRadius, c.startRadiusVar));
        float endRadius = std::max(0.0f, varied(c.endRadius, c.endRadiusVar));
        p.radiusStep = (endRadius - p.radius) / t;
        p.angleStep = varied(c.rotatePerSecond, c.rotatePerSecondVar);
        // Taken before the radius is added: step() rebuilds the position from this centre each
        // time.
        p.centre = p.position;
        float radians = degreesToRadians(p.angle);
        p.position += Vec2(std::cos(radians), std::sin(radians)) * p.radius;
    }
    particles_.push_back(p);
}

void Emitter::step(Particle& p, float seconds) const {
    // Capped so that a particle in its last step ends at exactly 0; it is then left unmoved for
    // update() to erase.
    seconds = std::min(seconds, p.timeLeft);
    p.timeLeft -= seconds;
    if (p.timeLeft <= 0) return;
    const ParticleConfig& c = *config_;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        // Radial acceleration pushes away from the emitter, tangential turns about it.
        Vec2 radial;
        // Right at the emitter there is no outward direction, and dividing by the length would
        // divide by zero.
        if (float length = p.position.length(); length > 0) radial = p.position / length;
        // The outward direction turned by a quarter: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        // Velocity changes first, so this step's acceleration already counts in the movement
        // below.
        p.velocity += accel * seconds;
        p.position += p.velocity * seconds;
    } else {
        p.angle += p.angleStep * seconds;
        p.radius = std::max(0.0f, p.radius + p.radiusStep * seconds);
        float radians = degreesToRadians(p.angle);
        p.position = p.centre + Vec2(std::cos(radians), std::sin(radians)) * p.radius;
    }
    p.colour = {clamp01(p.colour.r + p.colourStep.r * seconds), clamp01(p.colour.g + p.colourStep.g * seconds),
                clamp01(p.colour.b + p.colourStep.b * seconds), clamp01(p.colour.a + p.colourStep.a * seconds)};
    p.size = std::max(0.0f, p.size + p.sizeStep * seconds);
    p.spin += p.spinStep * seconds;
}

} // namespace pv::particles
