#pragma once
// A particle system in the scene: sparkles, dust and water made from a particle list. It steps
// its particles every frame while it is in the running scene and draws them in one batch.
// Particles stay where they were born when the system moves, so a system that follows a
// finger leaves a trail. A missing or malformed list gives a system that shows nothing and is
// finished at once, so scene code needs no special case.

#include "platform/particles/emitter.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"

#include <optional>
#include <string>
#include <vector>

namespace pv::particles {

class ParticleSystem : public Node {
public:
    explicit ParticleSystem(std::shared_ptr<const ParticleConfig> config);

    /// A system from a particle list asset, emitting from its first frame in the running scene.
    static Ref<ParticleSystem> create(const std::string& listFile);
    static Ref<ParticleSystem> create(std::shared_ptr<const ParticleConfig> config);
    bool init() override;

    /// Starts over: no particles, and emission from the beginning of its duration.
    void resetSystem();
    /// Emits no more; the particles alive live out their lives.
    void stopSystem();
    /// Still emitting.
    bool isActive() const { return emitter_ && emitter_->emitting(); }
    /// Emission is over and no particle is left.
    bool finished() const { return !emitter_ || !emitter_->running(); }
    size_t particleCount() const { return emitter_ ? emitter_->particles().size() : 0; }

    /// Takes the system out of its parent once it has finished. Off unless asked for.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool autoRemoveOnFinish() const { return autoRemove_; }

    /// How far around the system particles are born (from the list, changeable).
    void setPositionVariance(Vec2 variance);
    Vec2 positionVariance() const;

    void draw(DrawContext& ctx, const Affine& toWorld) override;

private:
    void step(float dt);

    std::optional<Emitter> emitter_;
    render::TextureRef texture_;
    bool textureMissing_ = false;
    bool autoRemove_ = false;
    std::vector<render::Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

} // namespace pv::particles
