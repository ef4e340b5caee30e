// One character's frame: advancing its tracks, posing 48 bones, and turning 48 slots into
// triangles. A scene shows up to four characters a frame.

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/data_cache.h"
#include "platform/skeleton/skeleton_drawer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace pv;

/// Takes triangles and forgets them, so that only the skeleton's work is measured.
class NullRenderer : public render::Renderer {
public:
    void beginFrame(int, int, Size) override {}
    void clear(Color4F) override {}
    void endFrame() override {}
    void drawQuad(const render::Texture*, const render::Vertex (&)[4], render::Blend) override {}
    void drawTriangles(const render::Texture*, const render::Vertex* v, int n, const uint16_t*, int,
                       render::Blend) override {
        // Marks the last vertex as used, so the compiler can't drop the work that fills the vertex
        // array. The index needs n to be at least 1.
        benchmark::DoNotOptimize(v[n - 1]);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::shared_ptr<render::RenderTarget> createTarget(int, int) override { return nullptr; }
    void pushTarget(render::RenderTarget&, const Rect&) override {}
    void popTarget() override {}
    void flush() override {}
    void contextLost() override {}
    void restore() override {}
    render::DrawStats stats() const override { return {}; }
};

/// A page that is only a size.
class NullTexture : public render::Texture {
public:
    // Width and height match the "size: 64,64" line of the atlas text in character().
    int width() const override { return 64; }
    int height() const override { return 64; }
    bool opaque() const override { return false; }
    Rect contentRect() const override { return {0, 0, 64, 64}; }
    const std::string& name() const override { return name_; }

private:
    std::string name_ = "page";
};

/// A character-sized skeleton: a tree of 48 bones, a picture on each, and a walk step that
/// turns every bone on a curve and moves a few.
std::shared_ptr<const skeleton::SkeletonData> character() {
    constexpr int kBones = 48;
    std::string bones, slots, skin, rotate;
    for (int i = 0; i < kBones; ++i) {
        std::string name = "b" + std::to_string(i);
        // Three children to a bone: b1 to b3 hang from b0, b4 to b6 from b1, and b47 from b15. A
        // parent's index is always below its child's, so each parent stands in the list before its
        // children.
        std::string parent = i == 0 ? "" : ", \"parent\": \"b" + std::to_string((i - 1) / 3) + "\"";
        bones += (i ? "," : "") + std::string("{\"name\": \"") + name + "\"" + parent + ", \"x\": 10, \"rotation\": 5}";
        slots += (i ? "," : "") + std::string("{\"name\": \"") + name + "\", \"bone\": \"" + name +
                 "\", \"attachment\": \"p\"}";
        skin += (i ? "," : "") + std::string("\"") + name + "\": {\"p\": {\"width\": 30, \"height\": 20}}";
        // The last key repeats the first angle, -10 at 0 s and again at 0.8 s, so the looped walk
        // has no jump at its seam. Every fifth bone, b0, b5 and so on to b45, also gets a
        // translate timeline: ten of the 48.
        rotate += (i ? "," : "") + std::string("\"") + name +
                  "\": {\"rotate\": [{\"time\": 0, \"angle\": -10, \"curve\": [0.25, 0, 0.75, 1]}, {\"time\": 0.4, "
                  "\"angle\": 10, \"curve\": [0.25, 0, 0.75, 1]}, {\"time\": 0.8, \"angle\": -10}]" +
                  (i % 5 == 0 ? ", \"translate\": [{\"time\": 0}, {\"time\": 0.4, \"y\": 6}, {\"time\": 0.8}]" : "") +
                  "}";
    }
    std::string json = "{\"bones\": [" + bones + "], \"slots\": [" + slots + "], \"skins\": {\"default\": {" + skin +
                       "}}, \"animations\": {\"Walk\": {\"bones\": {" + rotate + "}}}}";
    // One page with one region, p, as large as the 30 by 20 attachments; all 48 slots name it, so
    // they share a single picture.
    std::string atlas = "c.png\nsize: 64,64\np\n  xy: 0, 0\n  size: 30, 20\n";
    std::string error;
    auto data = skeleton::loadSkeleton("c.json", json, "c.atlas", atlas, 1, &error);
    if (!data) std::fprintf(stderr, "%s\n", error.c_str());
    return data;
}

// Parsing and setup stay outside the loop, so only the four per-frame calls are timed.
void CharacterFrame(benchmark::State& state) {
    auto data = character();
    skeleton::Skeleton sk(data);
    skeleton::AnimationState tracks(data);
    skeleton::SkeletonDrawer drawer(*data);
    // Looped because the walk lasts 0.8 s, which is 48 steps of 1/60 s, and the benchmark may run
    // far more iterations than that.
    tracks.setAnimation(0, "Walk", true);
    NullRenderer renderer;
    NullTexture page;
    std::vector<const render::Texture*> pages{&page};
    for (auto _ : state) {
        // The step is fixed rather than taken from the clock, so the poses don't depend on the
        // machine's speed. The order matters: time moves on, the tracks pose the bones, world
        // transforms follow from that pose, and the drawer reads them.
        tracks.update(1.0f / 60);
        tracks.apply(sk);
        sk.updateWorldTransform();
        drawer.draw(renderer, sk, pages, Affine::identity(), {1, 1, 1, 1});
    }
}
BENCHMARK(CharacterFrame);

} // namespace

BENCHMARK_MAIN();
