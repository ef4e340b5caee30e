#pragma once
// The yardstick that performance figures are measured in: clearing a 1024 x 768 surface and
// blending four full-screen pictures over it. On the software GL driver a scene's median
// frame must take at most one yardstick. Timing yardstick frames beside a scene's frames, on
// the same context and at the same time, gives a ratio that a busy machine does not skew.

#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace pv::render {

class Yardstick {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    /// Makes the four pictures (each transparent in places, so every pixel blends).
    explicit Yardstick(TextureCache& textures);

    /// One yardstick frame onto the framebuffer bound now, which is kWidth x kHeight pixels.
    /// The caller waits for the GPU to finish before reading the clock.
    void drawFrame(Renderer& renderer) const;

private:
    TextureRef layers_[4];
};

} // namespace pv::render
