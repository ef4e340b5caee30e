// Every scene of the game at 1024 x 768 on the headless GL surface, measured against the
// yardstick drawn on the same context in the same run: yardstick frames and scene frames take
// turns, so a busy machine slows both alike. Per scene: the median drawn frame and game step,
// the worst frame in play and the time to build it, in yardsticks; the textures it keeps; and,
// once, launch to the first frame. Prints a table against the targets and writes it as CSV
// (--csv=FILE, by default scenes.csv in the working folder).
//
// A new scene is one line in the table in scenes().

#include "app/game_application.h"
#include "app/navigation.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "chapters/upkeep_parking/parking_puzzle.h"
#include "checkout/BagPackingView.h"
#include "checkout/MoneyCollection.h"
#include "menus/chapter_map.h"
#include "menus/language_selection.h"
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

struct SceneEntry {
    std::string name;
    std::function<Ref<Scene>()> make; // null when that scene is not in this build
};

// The scenes of the game, in the order a child meets them.
std::vector<SceneEntry> scenes() {
    std::vector<SceneEntry> list = {
        {"title", [] { return openingScene(); }},
        {"chapter map", [] { return chapterMapScene(); }},
        {"language picker", [] { return LanguageSelection::scene(); }},
        {"parking puzzle", [] { return Phase5_TrolyParking::scene(); }},
        {"stall shopping", [] { return Phase2_View2_shoppingView::scene(); }},
        {"weighing", [] { return weighingScene(); }},
        {"scanner", [] { return scannerScene(); }},
        {"bag packing", [] { return BagPackingView::scene(); }},
        {"money", [] { return MoneyCollection::scene(); }},
    };
    for (int chapter = 1; chapter <= 8; ++chapter)
        list.push_back({"chapter " + std::to_string(chapter), [chapter] { return chapterScene(chapter); }});
    return list;
}

// The limits, in yardsticks (textures in bytes).
constexpr double kMedianDraw = 1.0, kStep = 0.05, kBuild = 15, kLaunch = 100, kWorst = 5;

struct Row {
    std::string scene;
    double yardstickMs = 0, drawMs = 0, stepMs = 0, buildMs = 0, worstMs = 0;
    size_t textureBytes = 0;
    int drawCalls = 0;
    double draw() const { return drawMs / yardstickMs; }
    double step() const { return stepMs / yardstickMs; }
    double build() const { return buildMs / yardstickMs; }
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

void measureScene(benchmark::State& state, const SceneEntry& entry) {
    Row row{entry.name};
    std::vector<double> yardsticks, draws, steps;
    double worst = 0;
    auto playFrame = [&] {
        double s = stage->step();
        double d = stage->draw();
        worst = std::max(worst, s + d);
        return std::pair{s, d};
    };

    // An empty scene first, so that the last scene's pictures are gone and the build pays for
    // loading its own.
    director().run(Scene::create());
    stage->step();
    auto t0 = Clock::now();
    Ref<Scene> scene = entry.make();
    row.buildMs = msSince(t0);
    if (!scene) {
        state.SkipWithError("not in this build");
        rows.push_back({entry.name});
        return;
    }
    director().run(std::move(scene));
    for (int i = 0; i < static_cast<int>(kSettleSeconds / kFrame); ++i) playFrame();

    for (auto _ : state) {
        state.PauseTiming();
        yardsticks.push_back(stage->yardstickFrame());
        state.ResumeTiming();
        auto [s, d] = playFrame();
        steps.push_back(s);
        draws.push_back(d);
    }
    row.yardstickMs = median(yardsticks);
    row.drawMs = median(draws);
    row.stepMs = median(steps);
    row.worstMs = worst;
    row.textureBytes = director().stats().textureBytes;
    row.drawCalls = director().stats().drawCalls;
    allYardsticks.insert(allYardsticks.end(), yardsticks.begin(), yardsticks.end());

    state.counters["draw_yardsticks"] = row.draw();
    state.counters["step_yardsticks"] = row.step();
    state.counters["build_yardsticks"] = row.build();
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
    std::printf("%-18s %8s %8s %8s %8s %8s %6s\n", "scene", "draw", "step", "build", "worst", "tex MB", "calls");
    std::printf("%-18s %8.2f %8.2f %8.0f %8.0f %8s\n", "(at most)", kMedianDraw, kStep, kBuild, kWorst,
                mb(render::kTextureBudgetBytes).c_str());
    for (const Row& r : rows)
        if (r.yardstickMs == 0)
            std::printf("%-18s not in this build\n", r.scene.c_str());
        else
            std::printf("%-18s %8.2f %8.3f %8.2f %8.2f %8s %6d%s\n", r.scene.c_str(), r.draw(), r.step(), r.build(),
                        r.worst(), mb(r.textureBytes).c_str(), r.drawCalls, r.meets() ? "" : "  MISSES");

    std::ofstream csv(csvPath);
    // One row a scene; the launch has a row of its own, with only its yardstick and launch columns.
    csv << "scene,yardstick_ms,draw_yardsticks,step_yardsticks,build_yardsticks,worst_yardsticks,texture_bytes,"
           "draw_calls,launch_yardsticks,meets_targets\n";
    csv << "launch," << yardstick << ",,,,,,," << launch << ',' << (launch <= kLaunch ? "yes" : "no") << "\n";
    for (const Row& r : rows)
        if (r.yardstickMs > 0)
            csv << '"' << r.scene << "\"," << r.yardstickMs << ',' << r.draw() << ',' << r.step() << ',' << r.build()
                << ',' << r.worst() << ',' << r.textureBytes << ',' << r.drawCalls << ",," << (r.meets() ? "yes" : "no")
                << "\n";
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
    for (const SceneEntry& entry : scenes()) {
        benchmark::RegisterBenchmark(entry.name.c_str(),
                                     [entry](benchmark::State& state) { measureScene(state, entry); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(300);
    }
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!rows.empty()) report(csvPath);
    stage = nullptr;
    return 0;
}
