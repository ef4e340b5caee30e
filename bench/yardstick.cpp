// The yardstick that every performance figure of the game is measured in: the time to clear
// a 1024 x 768 surface and blend four full-screen textured quads over it, on one headless
// context, waiting until the pixels are there. On the software GL driver a scene's median
// frame must take at most one yardstick.

#include "platform/render/headless_context.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace pv;
using namespace pv::render;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A full-screen picture that is transparent in places, so that every pixel blends.
Image picture(int seed) {
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* p = img.row(y);
        for (int x = 0; x < kWidth; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(x + seed * 60);
            p[1] = static_cast<uint8_t>(y + seed * 30);
            p[2] = static_cast<uint8_t>((x ^ y) + seed);
            p[3] = static_cast<uint8_t>(96 + ((x + y + seed * 17) % 128));
        }
    }
    return img;
}

struct Stage {
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
    TextureRef layers[4];

    bool open(std::string* error) {
        context = HeadlessContext::create(kWidth, kHeight, error);
        if (!context) return false;
        renderer = createGlRenderer();
        textures = std::make_unique<TextureCache>();
        for (int i = 0; i < 4; ++i) layers[i] = textures->generate("layer", [i] { return picture(i); });
        return true;
    }

    void frame() {
        renderer->beginFrame(kWidth, kHeight, {1024, 768});
        renderer->clear({0.9f, 0.8f, 0.6f, 1});
        for (const TextureRef& layer : layers) {
            Vertex q[4];
            quadVertices(q, visibleQuad(*layer), Affine::identity(), {255, 255, 255, 255});
            renderer->drawQuad(layer.get(), q);
        }
        renderer->endFrame();
        context->finish();
    }
};

void Yardstick(benchmark::State& state) {
    Stage stage;
    std::string error;
    if (!stage.open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    stage.frame(); // the first frame compiles the shader variants
    for (auto _ : state) stage.frame();
    state.SetLabel(stage.context->description());
    state.counters["draw_calls"] = stage.renderer->stats().drawCalls;
}

} // namespace

BENCHMARK(Yardstick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
