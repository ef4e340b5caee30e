// Rendering a label's text into its picture, for the kinds of label the game shows. A label
// renders only when its text or style changes, so these costs fall on the frame that changes it.

#include "../tests/platform/text/text_test_fonts.h"
#include "platform/text/rasterise.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pv;
using namespace pv::text;

FontRegistry& fonts() {
    static FontRegistry registry(testing::systemFonts());
    return registry;
}

void render(benchmark::State& state, const std::string& text, const TextStyle& style) {
    renderText(fonts(), text, style); // loads the fonts it needs once
    for (auto _ : state) benchmark::DoNotOptimize(renderText(fonts(), text, style).image.pixels.data());
}

void DisplayDigit(benchmark::State& state) {
    TextStyle s;
    s.font = "digital-7-regular.ttf";
    s.size = 100;
    render(state, "7", s);
}
BENCHMARK(DisplayDigit);

void LevelTitleWithStrokeAndShadow(benchmark::State& state) {
    TextStyle s;
    s.font = "Cheeseburger";
    s.size = 50;
    s.color = {255, 0, 0, 255};
    s.stroke = TextStroke{{255, 255, 255, 255}, 4};
    s.shadow = TextShadow{{1, -2}, {0, 0, 0, 255}, 1};
    render(state, "Level 12", s);
}
BENCHMARK(LevelTitleWithStrokeAndShadow);

void TitleShrunkToItsWidth(benchmark::State& state) {
    TextStyle s;
    s.font = "Cheeseburger";
    s.size = 85;
    s.wrap = false;
    s.fit = {300, 0};
    s.shadow = TextShadow{{4, 4}, {0, 0, 0, 150}, 0};
    render(state, "Supermarkt Stadt", s);
}
BENCHMARK(TitleShrunkToItsWidth);

void LanguageNamesInTheirScripts(benchmark::State& state) {
    TextStyle s;
    s.font = "Arial";
    s.size = 30;
    render(state, "English Русский العربية हिन्दी ไทย 日本語 한국어 עברית ქართული", s);
}
BENCHMARK(LanguageNamesInTheirScripts);

void LongBannerShrunkIntoItsBox(benchmark::State& state) {
    TextStyle s;
    s.font = "Cheeseburger";
    s.size = 40;
    s.dimensions = {400, 100};
    s.fit = {400, 100};
    std::string text;
    for (int i = 0; i < 200; ++i) text += "Banner ";
    render(state, text, s);
}
BENCHMARK(LongBannerShrunkIntoItsBox);

} // namespace

BENCHMARK_MAIN();
