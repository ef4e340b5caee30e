// What stepping a busy scene costs on the frame thread: 400 pictures that each drive and bounce
// (two moves at once, a repeat inside a repeat), 100 nodes with a timer every frame and 100 with
// one-shots that schedule themselves again, and the finger's move handed to a touch layer.

#include "platform/actions/actions.h"
#include "platform/scene/director.h"
#include "platform/scene/sprite.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pv;
using namespace std::chrono_literals;

class Busy : public Layer {
public:
    int ticks = 0;
    bool init() override {
        setTouchEnabled(true);
        return true;
    }
    void tick() { ++ticks; }
    void again() { after(0.1s, &Busy::again); }
    void touchMoved(Vec2 p) override { last = p; }
    Vec2 last;
};

void SceneStep(benchmark::State& state) {
    director().reset();
    auto root = pv::create<Busy>();
    for (int i = 0; i < 400; ++i) {
        auto s = Sprite::create();
        s->setPosition(static_cast<float>(i % 40) * 25, static_cast<float>(i / 40) * 70);
        s->run(forever(sequence(moveBy(1s, {100, 0}), moveBy(1s, {-100, 0}))));
        s->run(forever(sequence(jumpBy(0.25s, {0, -2}, 2, 1), jumpBy(0.25s, {0, 2}, 2, 1))));
        root->add(s, i % 7);
    }
    for (int i = 0; i < 100; ++i) {
        auto n = pv::create<Busy>();
        n->everyFrame(&Busy::tick);
        root->add(n);
        auto m = pv::create<Busy>();
        m->after(0.1s, &Busy::again);
        root->add(m);
    }
    director().run(Scene::with(root));
    director().touch(TouchPhase::Began, 0, {0, 100});
    float x = 0;
    for (auto _ : state) {
        director().touch(TouchPhase::Moved, 0, {x, 100});
        director().step(1.0 / 60);
        x += 1;
    }
    director().reset();
}
BENCHMARK(SceneStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
