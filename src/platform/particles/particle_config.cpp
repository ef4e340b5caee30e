#include "platform/particles/particle_config.h"

#include "platform/base/events.h"

#include <cmath>
#include <map>
#include <mutex>

namespace pv::particles {
namespace {

constexpr int kMostParticles = 10000;
constexpr int kGlOne = 1;

float number(const plist::Value& list, const char* key, float fallback = 0) {
    double v = list[key].asReal(fallback);
    return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

Color4F colour(const plist::Value& list, const std::string& prefix) {
    return {number(list, (prefix + "Red").c_str()), number(list, (prefix + "Green").c_str()),
            number(list, (prefix + "Blue").c_str()), number(list, (prefix + "Alpha").c_str())};
}

} // namespace

std::optional<ParticleConfig> ParticleConfig::fromPlist(const plist::Value& list, std::string* error) {
    auto refuse = [&](std::string why) -> std::optional<ParticleConfig> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!list.isDict()) return refuse("a particle list is a dictionary");
    if (!list["maxParticles"].isNumber()) return refuse("maxParticles is missing");
    if (!list["particleLifespan"].isNumber()) return refuse("particleLifespan is missing");

    ParticleConfig c;
    double most = list["maxParticles"].asReal();
    if (!(most >= 1 && most <= kMostParticles)) return refuse("maxParticles must be 1 to 10000");
    c.maxParticles = static_cast<int>(most);
    c.duration = number(list, "duration", -1);
    c.life = number(list, "particleLifespan");
    c.lifeVar = number(list, "particleLifespanVariance");
    if (c.life < 0) return refuse("particleLifespan is negative");
    c.emissionRate = list.contains("emissionRate") ? number(list, "emissionRate")
                                                   : (c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : 0);
    c.angle = number(list, "angle");
    c.angleVar = number(list, "angleVariance");
    c.positionVar = {number(list, "sourcePositionVariancex"), number(list, "sourcePositionVariancey")};

    c.startColor = colour(list, "startColor");
    c.startColorVar = colour(list, "startColorVariance");
    c.endColor = colour(list, "finishColor");
    c.endColorVar = colour(list, "finishColorVariance");
    c.startSize = number(list, "startParticleSize");
    c.startSizeVar = number(list, "startParticleSizeVariance");
    c.endSize = number(list, "finishParticleSize", -1);
    c.endSizeVar = number(list, "finishParticleSizeVariance");
    c.startSpin = number(list, "rotationStart");
    c.startSpinVar = number(list, "rotationStartVariance");
    c.endSpin = number(list, "rotationEnd");
    c.endSpinVar = number(list, "rotationEndVariance");

    int64_t type = list["emitterType"].asInteger(0);
    if (type != 0 && type != 1) return refuse("emitterType must be 0 (gravity) or 1 (radius)");
    c.mode = type == 0 ? Mode::Gravity : Mode::Radius;
    c.gravity = {number(list, "gravityx"), number(list, "gravityy")};
    c.speed = number(list, "speed");
    c.speedVar = number(list, "speedVariance");
    c.radialAccel = number(list, "radialAcceleration");
    c.radialAccelVar = number(list, "radialAccelVariance");
    c.tangentialAccel = number(list, "tangentialAcceleration");
    c.tangentialAccelVar = number(list, "tangentialAccelVariance");
    c.startRadius = number(list, "maxRadius");
    c.startRadiusVar = number(list, "maxRadiusVariance");
    c.endRadius = number(list, "minRadius");
    c.endRadiusVar = number(list, "minRadiusVariance");
    c.rotatePerSecond = number(list, "rotatePerSecond");
    c.rotatePerSecondVar = number(list, "rotatePerSecondVariance");

    c.blend =
        list["blendFuncDestination"].asInteger(771) == kGlOne ? render::Blend::Additive : render::Blend::Premultiplied;
    c.texture = list["textureFileName"].asString();
    return c;
}

std::shared_ptr<const ParticleConfig> loadConfig(std::string_view assetName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const ParticleConfig>, std::less<>> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(assetName); it != loaded.end()) return it->second;

    std::shared_ptr<const ParticleConfig> config;
    if (auto list = plist::load(assetName)) {
        std::string error;
        if (auto parsed = ParticleConfig::fromPlist(*list, &error))
            config = std::make_shared<const ParticleConfig>(std::move(*parsed));
        else
            events::reportMissing(assetName, "not a particle list: " + error);
    }
    // A bad list is tried again next time, so that it is reported again after the reports
    // are reset; the report itself says it once.
    if (config) loaded.emplace(std::string(assetName), config);
    return config;
}

} // namespace pv::particles
