#pragma once
// What a particle system does, as its property list describes it. The lists are a dictionary
// with these keys (numbers are <real> or <integer>; every key but maxParticles and
// particleLifespan may be left out and reads as 0):
//
//   maxParticles                        most particles alive at once (1 to 10000)
//   duration                            seconds of emission; -1 emits until stopped
//   emissionRate                        particles a second; absent: maxParticles / particleLifespan
//   particleLifespan, ...Variance       seconds a particle lives
//   angle, angleVariance                direction of emission in degrees, counter-clockwise
//                                       from the right: 90 is straight up
//   sourcePositionVariancex, ...y       particles are born that far around the emitter
//   startParticleSize, ...Variance      side of a particle's square in design units
//   finishParticleSize, ...Variance     -1: keeps its start size
//   rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance
//                                       spin of a particle in degrees, clockwise
//   startColorRed, ...Green, ...Blue, ...Alpha, and startColorVariance{Red,Green,Blue,Alpha},
//   finishColorRed, ... and finishColorVariance{Red,Green,Blue,Alpha}     0 to 1 each
//   emitterType                         0 gravity, 1 radius
//   gravity mode:  gravityx, gravityy (design units/s²), speed, speedVariance,
//                  radialAcceleration, radialAccelVariance,
//                  tangentialAcceleration, tangentialAccelVariance
//   radius mode:   maxRadius, maxRadiusVariance (where a particle starts), minRadius,
//                  minRadiusVariance (where it ends), rotatePerSecond, rotatePerSecondVariance
//                  (degrees a second, counter-clockwise)
//   blendFuncSource, blendFuncDestination   GL blend factors; a destination of 1 (GL_ONE)
//                                       adds light, anything else blends normally
//   textureFileName                     the PNG asset each particle shows; none: plain squares

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/render/renderer.h"
#include "platform/storage/plist.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pv::particles {

struct ParticleConfig {
    enum class Mode { Gravity, Radius };

    int maxParticles = 0;
    float duration = -1;
    float emissionRate = 0;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 positionVar;

    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;

    Mode mode = Mode::Gravity;
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    render::Blend blend = render::Blend::Premultiplied;
    std::string texture;

    /// Reads a parsed list; a list that cannot make a working system answers nothing and why.
    static std::optional<ParticleConfig> fromPlist(const plist::Value& list, std::string* error = nullptr);
};

/// The configuration of a particle list asset, read once and shared by every system made from
/// it. A missing or malformed list is reported (once by name) and answers null.
std::shared_ptr<const ParticleConfig> loadConfig(std::string_view assetName);

} // namespace pv::particles
