#include "platform/particles/particle_system.h"

#include "platform/render/renderer.h"
#include "platform/scene/sprite.h"

#include <algorithm>
#include <cmath>

namespace pv::particles {
namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleConfig> config) {
    if (config) emitter_.emplace(std::move(config));
}

Ref<ParticleSystem> ParticleSystem::create(const std::string& listFile) { return create(loadConfig(listFile)); }

Ref<ParticleSystem> ParticleSystem::create(std::shared_ptr<const ParticleConfig> config) {
    return pv::create<ParticleSystem>(std::move(config));
}

bool ParticleSystem::init() {
    if (emitter_ && !emitter_->config().texture.empty()) {
        texture_ = loadTexture(emitter_->config().texture);
        textureMissing_ = !texture_; // reported by the loader; such a system draws nothing
    }
    everyFrame(&ParticleSystem::step);
    return true;
}

void ParticleSystem::resetSystem() {
    if (emitter_) emitter_->reset();
}

void ParticleSystem::stopSystem() {
    if (emitter_) emitter_->stop();
}

void ParticleSystem::setPositionVariance(Vec2 variance) {
    if (emitter_) emitter_->setPositionVariance(variance);
}

Vec2 ParticleSystem::positionVariance() const { return emitter_ ? emitter_->positionVariance() : Vec2(); }

void ParticleSystem::step(float dt) {
    if (emitter_) emitter_->update(dt, toWorld({0, 0}));
    if (autoRemove_ && finished()) removeFromParent();
}

void ParticleSystem::draw(DrawContext& ctx, const Affine& toWorld) {
    if (!emitter_ || textureMissing_ || emitter_->particles().empty() || opacity() == 0) return;

    // Each particle is its picture scaled to its size, spun about its centre, placed where it
    // was born plus how far it moved, and turned with the system's own scale and rotation.
    render::TexturedQuad picture;
    float width = 1, height = 1;
    if (texture_) {
        picture = render::visibleQuad(*texture_);
        if (picture.empty()) return;
        width = static_cast<float>(texture_->width());
        height = static_cast<float>(texture_->height());
    } else {
        picture.rect = Rect(0, 0, 1, 1);
        picture.uv[0] = {0, 0};
        picture.uv[1] = {1, 0};
        picture.uv[2] = {0, 1};
        picture.uv[3] = {1, 1};
    }
    const float fade = opacity() / 255.0f;
    const Color4F tint = Color4F::from(color(), 255);

    const auto& particles = emitter_->particles();
    vertices_.resize(particles.size() * 4);
    indices_.clear();
    size_t used = 0;
    for (const Particle& p : particles) {
        float alpha = std::clamp(p.colour.a, 0.0f, 1.0f) * fade;
        if (alpha <= 0 || p.size <= 0) continue;
        Color4B colour{toByte(p.colour.r * tint.r * alpha), toByte(p.colour.g * tint.g * alpha),
                       toByte(p.colour.b * tint.b * alpha), toByte(alpha)};
        float radians = degreesToRadians(p.spin);
        float cosine = std::cos(radians), sine = std::sin(radians);
        Affine born{toWorld.a, toWorld.b, toWorld.c, toWorld.d, p.bornAt.x, p.bornAt.y};
        Affine spun{cosine, -sine, sine, cosine, p.position.x, p.position.y}; // clockwise
        Affine sized{p.size / width, 0, 0, p.size / height, -p.size / 2, -p.size / 2};
        render::Vertex quad[4];
        render::quadVertices(quad, picture, born * spun * sized, colour);
        std::copy(std::begin(quad), std::end(quad), vertices_.begin() + static_cast<std::ptrdiff_t>(used * 4));
        const auto first = static_cast<uint16_t>(used * 4);
        for (uint16_t corner : {0, 1, 2, 2, 1, 3}) indices_.push_back(static_cast<uint16_t>(first + corner));
        ++used;
    }
    if (used == 0) return;
    ctx.renderer.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(used * 4), indices_.data(),
                               static_cast<int>(indices_.size()), emitter_->config().blend);
}

} // namespace pv::particles
