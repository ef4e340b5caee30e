/*
 * Sets up layers and scenes alike: design-sized, with a centred pivot that does not shift them.
 * LayerColor keeps its fill in the node's own colour and opacity, so a change to either shows at
 * the next draw.
 */
#include "platform/scene/layer.h"

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace pv {

Layer::Layer() {
    setContentSize(kDesignSize);
    setAnchor(0.5f, 0.5f);
    setAnchorMovesNode(false);
}

LayerColor::LayerColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(DrawContext& ctx, const Affine& toWorld) {
    if (opacity() == 0) return;
    Size s = contentSize();
    Color3B c = color();
    uint8_t a = opacity();
    // Premultiplies with rounding: a channel of 200 at alpha 128 gives 25727 / 255, so 100.
    auto mul = [a](uint8_t v) { return static_cast<uint8_t>((v * a + 127) / 255); };
    Vec2 p[4] = {toWorld.apply({0, 0}), toWorld.apply({s.width, 0}), toWorld.apply({0, s.height}),
                 toWorld.apply({s.width, s.height})};
    render::Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {p[i].x, p[i].y, 0, 0, mul(c.r), mul(c.g), mul(c.b), a};
    // At full alpha nothing behind shows through, so blending is skipped.
    ctx.renderer.drawQuad(nullptr, quad, a == 255 ? render::Blend::Opaque : render::Blend::Premultiplied);
}

Scene::Scene() {
    setContentSize(kDesignSize);
    setAnchor(0.5f, 0.5f);
    setAnchorMovesNode(false);
}

Ref<Scene> Scene::with(const Ref<Node>& layer) {
    auto s = create();
    s->add(layer);
    return s;
}

// The first child that is a Layer names the scene; without one the scene's own class does.
std::string Scene::title() const {
    for (auto& c : children())
        if (dynamic_cast<Layer*>(c.get())) return c->className();
    return className();
}

} // namespace pv
