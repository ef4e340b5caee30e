// Every scene of the game at 1024 x 768 on the headless GL surface, measured against the
// yardstick drawn on the same context in the same run: yardstick frames and scene frames take
// turns, so a busy machine slows both alike. Every scene is opened as the game opens it, from
// the hand-over globals the scene before leaves. Per scene: the median drawn frame and game
// step, the worst frame while its timeline runs, the time to build it (the first time, and
// again), in yardsticks; the most textures it holds; and, once, launch to the first frame. Prints a table against the
// targets and writes it as CSV
// (--csv=FILE, by default scenes.csv in the working folder).
//
// A new scene is one line in the table of game_scenes.cpp.

#include "app/game_application.h"
#include "bench/game_scenes.h"
#include "platform/audio/audio.h"
#include "platform/audio/silent/silent_output.h"
#include "platform/base/assets.h"
#include "platform/base/random.h"
#include "platform/host/engine.h"
#include "platform/render/headless_context.h"
#include "platform/render/texture.h"
#include "platform/render/yardstick.h"
#include "platform/scene/director.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace pv;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

// The limits, in yardsticks (textures in bytes).
constexpr double kMedianDraw = 1.0, kStep = 0.05, kBuild = 15, kLaunch = 100, kWorst = 5;

struct Row {
    std::string scene;
    double yardstickMs = 0, drawMs = 0, stepMs = 0, buildMs = 0, rebuildMs = 0, worstMs = 0;
    size_t textureBytes = 0;
    int drawCalls = 0;
    double draw() const { return drawMs / yardstickMs; }
    double step() const { return stepMs / yardstickMs; }
    double build() const { return buildMs / yardstickMs; }
    double rebuild() const { return rebuildMs / yardstickMs; }
    double worst() const { return worstMs / yardstickMs; }
    bool meets() const {
        return draw() <= kMedianDraw && step() <= kStep && build() <= kBuild && worst() <= kWorst &&
               textureBytes < render::kTextureBudgetBytes;
    }
};

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

/// The game on a headless surface, launched as a host launches it, and a yardstick with its
/// own texture cache so that its pictures do not count as the scene's.
class Stage {
public:
    bool open(std::string* error) {
        namespace fs = std::filesystem;
        data_ = fs::temp_directory_path() / ("plumvale-scene-bench-" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_);
        if (!assets::setRoot(PLUMVALE_ASSETS)) {
            *error = "no assets in " PLUMVALE_ASSETS;
            return false;
        }
        assets::setWritableFolder(data_.string());
        context_ = render::HeadlessContext::create(render::Yardstick::kWidth, render::Yardstick::kHeight, error);
        if (!context_) return false;
        audio::install(std::make_unique<audio::Audio>(std::make_unique<audio::SilentOutput>()));
        random::seed(7);

        auto t0 = Clock::now();
        engine::surfaceCreated(render::Yardstick::kWidth, render::Yardstick::kHeight, makeGameApplication);
        director().frame(kFrame);
        context_->finish();
        launchMs_ = msSince(t0);

        yardstickTextures_ = std::make_unique<render::TextureCache>();
        yardstick_ = std::make_unique<render::Yardstick>(*yardstickTextures_);
        yardstickFrame(); // uploads its pictures
        return true;
    }
    ~Stage() {
        yardstick_.reset();
        yardstickTextures_.reset();
        director().reset();
        audio::shutdown();
        std::filesystem::remove_all(data_);
    }

    double launchMs() const { return launchMs_; }
    std::string description() const { return context_->description(); }

    double yardstickFrame() {
        auto t0 = Clock::now();
        yardstick_->drawFrame(*director().renderer());
        context_->finish();
        return msSince(t0);
    }
    double step() {
        auto t0 = Clock::now();
        director().step(kFrame);
        return msSince(t0);
    }
    double draw() {
        auto t0 = Clock::now();
        director().draw();
        context_->finish();
        return msSince(t0);
    }

private:
    std::filesystem::path data_;
    std::unique_ptr<render::HeadlessContext> context_;
    std::unique_ptr<render::TextureCache> yardstickTextures_;
    std::unique_ptr<render::Yardstick> yardstick_;
    double launchMs_ = 0;
};

Stage* stage = nullptr;
std::vector<Row> rows;
std::vector<double> allYardsticks;

// Seconds of play before measuring: entrances and the first idle steps are over by then.
constexpr double kSettleSeconds = 6;
// Builds of each scene: the first, which counts, then the same again with what outlives a
// scene (characters' files read, fonts opened) already there.
constexpr int kBuilds = 3;
// Frames measured in a scene that waits for the child.
constexpr int kMeasuredFrames = 300;

// Frames to measure of a scene that leaves by itself after `lifetime` seconds: all but the last.
int measuredFrames(const bench::GameScene& entry) {
    return entry.lifetime > 0 ? std::max(1, static_cast<int>(entry.lifetime / kFrame) - 2) : kMeasuredFrames;
}

void measureScene(benchmark::State& state, const bench::GameScene& entry) {
    Row row{entry.name};
    std::vector<double> yardsticks, draws, steps;
    double worst = 0;
    size_t textures = 0;
    auto playFrame = [&] {
        double s = stage->step();
        double d = stage->draw();
        worst = std::max(worst, s + d);
        textures = std::max(textures, director().stats().textureBytes);
        return std::pair{s, d};
    };

    // The build: the scene made and its first frame drawn, which uploads what it did not
    // load in its build. Each time from an empty scene whose step let the last scene's
    // pictures go, so that the build pays for loading its own.
    std::vector<double> builds;
    for (int i = 0; i < kBuilds; ++i) {
        director().run(Scene::create());
        stage->step();
        entry.handOver();
        auto t0 = Clock::now();
        Ref<Scene> scene = entry.make();
        if (!scene) {
            state.SkipWithError("not in this build");
            rows.push_back({entry.name});
            return;
        }
        director().run(std::move(scene));
        stage->step();
        stage->draw();
        builds.push_back(msSince(t0));
    }
    row.buildMs = builds.front();
    row.rebuildMs = median({builds.begin() + 1, builds.end()});
    if (entry.lifetime == 0)
        for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) playFrame();

    for (auto _ : state) {
        state.PauseTiming();
        yardsticks.push_back(stage->yardstickFrame());
        state.ResumeTiming();
        auto [s, d] = playFrame();
        steps.push_back(s);
        draws.push_back(d);
    }
    std::string onShow = director().runningScene()->title();
    if (onShow != entry.className) {
        state.SkipWithError(("the scene changed to " + onShow).c_str());
        rows.push_back({entry.name});
        return;
    }
    row.yardstickMs = median(yardsticks);
    row.drawMs = median(draws);
    row.stepMs = median(steps);
    row.worstMs = worst;
    row.textureBytes = textures;
    row.drawCalls = director().stats().drawCalls;
    allYardsticks.insert(allYardsticks.end(), yardsticks.begin(), yardsticks.end());

    state.counters["draw_yardsticks"] = row.draw();
    state.counters["step_yardsticks"] = row.step();
    state.counters["build_yardsticks"] = row.build();
    state.counters["rebuild_yardsticks"] = row.rebuild();
    state.counters["worst_yardsticks"] = row.worst();
    state.counters["texture_MB"] = static_cast<double>(row.textureBytes) / (1 << 20);
    state.counters["draw_calls"] = row.drawCalls;
    rows.push_back(row);
}

std::string mb(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1 << 20));
    return text;
}

void report(const std::string& csvPath) {
    double yardstick = median(allYardsticks);
    double launch = stage->launchMs() / yardstick;
    std::printf("\nyardstick %.2f ms (%s)\n", yardstick, stage->description().c_str());
    std::printf("launch to first frame %.1f yardsticks (at most %.0f)%s\n\n", launch, kLaunch,
                launch <= kLaunch ? "" : "  MISSES");
    std::printf("%-26s %8s %8s %8s %8s %8s %8s %6s\n", "scene", "draw", "step", "build", "again", "worst", "tex MB",
                "calls");
    std::printf("%-26s %8.2f %8.2f %8.0f %8s %8.0f %8s\n", "(at most)", kMedianDraw, kStep, kBuild, "", kWorst,
                mb(render::kTextureBudgetBytes).c_str());
    for (const Row& r : rows)
        if (r.yardstickMs == 0)
            std::printf("%-26s not measured\n", r.scene.c_str());
        else
            std::printf("%-26s %8.2f %8.3f %8.2f %8.2f %8.2f %8s %6d%s\n", r.scene.c_str(), r.draw(), r.step(),
                        r.build(), r.rebuild(), r.worst(), mb(r.textureBytes).c_str(), r.drawCalls,
                        r.meets() ? "" : "  MISSES");

    std::ofstream csv(csvPath);
    // One row a scene; the launch has a row of its own, with only its yardstick and launch columns.
    csv << "scene,yardstick_ms,draw_yardsticks,step_yardsticks,build_yardsticks,rebuild_yardsticks,worst_yardsticks,"
           "texture_bytes,draw_calls,launch_yardsticks,meets_targets\n";
    csv << "launch," << yardstick << ",,,,,,,," << launch << ',' << (launch <= kLaunch ? "yes" : "no") << "\n";
    for (const Row& r : rows)
        if (r.yardstickMs > 0)
            csv << '"' << r.scene << "\"," << r.yardstickMs << ',' << r.draw() << ',' << r.step() << ',' << r.build()
                << ',' << r.rebuild() << ',' << r.worst() << ',' << r.textureBytes << ',' << r.drawCalls << ",,"
                << (r.meets() ? "yes" : "no") << "\n";
    std::printf("\nwritten to %s\n", csvPath.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::string csvPath = "scenes.csv";
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--csv="))
            csvPath = std::string(arg.substr(6));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());

    Stage theStage;
    std::string error;
    if (!theStage.open(&error)) {
        std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
        return 1;
    }
    stage = &theStage;
    for (const bench::GameScene& entry : bench::gameScenes()) {
        benchmark::RegisterBenchmark(entry.name.c_str(),
                                     [&entry](benchmark::State& state) { measureScene(state, entry); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(measuredFrames(entry));
    }
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!rows.empty()) report(csvPath);
    stage = nullptr;
    return 0;
}
