/*
 * Fills four patterned RGBA pictures from a seed once, at construction, and then draws them in
 * index order as untinted quads, so repeated frames do the same work.
 */
#include "platform/render/yardstick.h"

namespace pv::render {
namespace {

Image layer(int seed) {
    Image img(Yardstick::kWidth, Yardstick::kHeight);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* p = img.row(y);
        for (int x = 0; x < img.width; ++x, p += 4) {
            // The casts wrap at 256: x = 300 with seed 1 gives 360, stored as 104.
            p[0] = static_cast<uint8_t>(x + seed * 60);
            p[1] = static_cast<uint8_t>(y + seed * 30);
            p[2] = static_cast<uint8_t>((x ^ y) + seed);
            // Alpha stays within 96 to 223, so no pixel is fully clear or fully opaque.
            p[3] = static_cast<uint8_t>(96 + ((x + y + seed * 17) % 128));
        }
    }
    return img;
}

} // namespace

Yardstick::Yardstick(TextureCache& textures) {
    for (int i = 0; i < 4; ++i) layers_[i] = textures.generate("yardstick layer", [i] { return layer(i); });
}

void Yardstick::drawFrame(Renderer& renderer) const {
    renderer.beginFrame(kWidth, kHeight, {kWidth, kHeight});
    renderer.clear({0.9f, 0.8f, 0.6f, 1});
    for (const TextureRef& texture : layers_) {
        if (!texture) continue;
        Vertex q[4];
        quadVertices(q, visibleQuad(*texture), Affine::identity(), {255, 255, 255, 255});
        renderer.drawQuad(texture.get(), q);
    }
    renderer.endFrame();
}

} // namespace pv::render
