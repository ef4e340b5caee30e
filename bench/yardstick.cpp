// The yardstick, and a busy scene measured against it. Run both at the same time: the busy
// scene's time over the yardstick's is the share of a frame's budget that drawing it takes.

#include "platform/render/yardstick.h"
#include "platform/render/headless_context.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pv;
using namespace pv::render;

// A headless 1024 x 768 surface with a renderer and a texture cache.
struct Stage {
    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextureCache> textures;

    bool open(benchmark::State& state) {
        std::string error;
        context = HeadlessContext::create(Yardstick::kWidth, Yardstick::kHeight, &error);
        if (!context) {
            state.SkipWithError(error.c_str());
            return false;
        }
        renderer = createGlRenderer();
        textures = std::make_unique<TextureCache>();
        state.SetLabel(context->description());
        return true;
    }

    // Times `frame`, waiting for every frame to reach the surface. Unless this is the yardstick
    // itself, a yardstick frame runs before each frame, off the clock, and the counter
    // "yardsticks" gives the median frame over the median yardstick frame.
    void run(benchmark::State& state, const std::function<void()>& frame, bool measureAgainstYardstick = true) {
        std::unique_ptr<Yardstick> yardstick;
        if (measureAgainstYardstick) yardstick = std::make_unique<Yardstick>(*textures);
        std::vector<double> frameTimes, yardstickTimes;
        auto timed = [&](const std::function<void()>& draw) {
            auto start = std::chrono::steady_clock::now();
            draw();
            context->finish();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        timed(frame); // the first frame builds the driver's shader variants
        for (auto _ : state) {
            if (yardstick) {
                state.PauseTiming();
                yardstickTimes.push_back(timed([&] { yardstick->drawFrame(*renderer); }));
                state.ResumeTiming();
            }
            frameTimes.push_back(timed(frame));
        }
        state.counters["draw_calls"] = renderer->stats().drawCalls;
        if (yardstick && !frameTimes.empty())
            state.counters["yardsticks"] = median(frameTimes) / median(yardstickTimes);
    }

    static double median(std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }
};

void YardstickFrame(benchmark::State& state) {
    Stage stage;
    if (!stage.open(state)) return;
    Yardstick yardstick(*stage.textures);
    stage.run(
        state, [&] { yardstick.drawFrame(*stage.renderer); }, false);
}

Image margined(int w, int h, int margin, uint8_t alpha) {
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
}

// An opaque room, forty pictures with transparent margins, a dozen labels and two hundred
// glowing particles.
void BusyScene(benchmark::State& state) {
    Stage stage;
    if (!stage.open(state)) return;
    TextureCache& textures = *stage.textures;
    TextureRef room = textures.generate("room", [] {
        Image img = margined(1024, 768, 0, 255);
        return img;
    });
    TextureRef goods = textures.generate("goods", [] { return margined(256, 256, 48, 255); });
    TextureRef label = textures.generate("label", [] { return margined(300, 60, 6, 200); });
    TextureRef spark = textures.generate("spark", [] { return margined(32, 32, 4, 128); });

    Renderer& renderer = *stage.renderer;
    auto place = [&](const TextureRef& t, int x, int y, Blend blend = Blend::Premultiplied) {
        Vertex q[4];
        quadVertices(q, visibleQuad(*t), Affine::translation(static_cast<float>(x), static_cast<float>(y)),
                     {255, 255, 255, 255});
        renderer.drawQuad(t.get(), q, blend);
    };
    stage.run(state, [&] {
        renderer.beginFrame(1024, 768, {1024, 768});
        renderer.clear({0, 0, 0, 1});
        place(room, 0, 0);
        for (int i = 0; i < 40; ++i) place(goods, (i % 8) * 120, (i / 8) * 140);
        for (int i = 0; i < 12; ++i) place(label, (i % 3) * 340, 600 + (i / 3) * 40);
        for (int i = 0; i < 200; ++i) place(spark, (i * 37) % 1000, (i * 53) % 740, Blend::Additive);
        renderer.endFrame();
    });
}

} // namespace

BENCHMARK(YardstickFrame)->Name("Yardstick")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BusyScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
