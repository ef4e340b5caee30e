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

// A busy scene for comparison: an opaque room, forty pictures with transparent margins,
// a dozen labels and two hundred glowing particles. Its time over the yardstick's is the
// share of a frame's budget that drawing such a scene takes.
void BusyScene(benchmark::State& state) {
    Stage stage;
    std::string error;
    if (!stage.open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TextureCache& textures = *stage.textures;
    TextureRef room = textures.generate("room", [] {
        Image img = picture(0);
        for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
        return img;
    });
    auto margined = [](int w, int h, int margin, uint8_t alpha) {
        Image img(w, h);
        for (int y = margin; y < h - margin; ++y)
            for (int x = margin; x < w - margin; ++x) {
                uint8_t* p = img.row(y) + x * 4;
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 90;
                p[3] = alpha;
            }
        return img;
    };
    TextureRef goods = textures.generate("goods", [&] { return margined(256, 256, 48, 255); });
    TextureRef label = textures.generate("label", [&] { return margined(300, 60, 6, 200); });
    TextureRef spark = textures.generate("spark", [&] { return margined(32, 32, 4, 128); });

    auto place = [&](const TextureRef& t, float x, float y, Blend blend = Blend::Premultiplied) {
        Vertex q[4];
        quadVertices(q, visibleQuad(*t), Affine::translation(x, y), {255, 255, 255, 255});
        stage.renderer->drawQuad(t.get(), q, blend);
    };
    auto frame = [&] {
        stage.renderer->beginFrame(kWidth, kHeight, {1024, 768});
        stage.renderer->clear({0, 0, 0, 1});
        place(room, 0, 0);
        for (int i = 0; i < 40; ++i) place(goods, static_cast<float>((i % 8) * 120), static_cast<float>((i / 8) * 140));
        for (int i = 0; i < 12; ++i)
            place(label, static_cast<float>((i % 3) * 340), static_cast<float>(600 + (i / 3) * 40));
        for (int i = 0; i < 200; ++i)
            place(spark, static_cast<float>((i * 37) % 1000), static_cast<float>((i * 53) % 740), Blend::Additive);
        stage.renderer->endFrame();
        stage.context->finish();
    };
    frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = stage.renderer->stats().drawCalls;
}

} // namespace

BENCHMARK(BusyScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Yardstick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
