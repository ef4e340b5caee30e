// Rendering a label's text into its picture, for the kinds of label the game shows. A label
// renders only when its text or style changes, so these costs fall on the frame that changes it.

#include "../tests/platform/text/text_test_fonts.h"
#include "platform/text/rasterise.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace pv;
using namespace pv::text;

struct Case {
    const char* name;
    std::string text;
    TextStyle style;
};

TextStyle style(const char* font, float size) {
    TextStyle s;
    s.font = font;
    s.size = size;
    return s;
}

std::vector<Case> cases() {
    TextStyle level = style("Cheeseburger", 50);
    level.stroke = TextStroke{{255, 255, 255, 255}, 4};
    level.shadow = TextShadow{{1, -2}, {0, 0, 0, 255}, 1};
    TextStyle title = style("Cheeseburger", 85);
    title.wrap = false;
    title.fit = {300, 0};
    title.shadow = TextShadow{{4, 4}, {0, 0, 0, 150}, 0};
    TextStyle banner = style("Cheeseburger", 40);
    banner.dimensions = banner.fit = {400, 100};
    std::string long_text;
    for (int i = 0; i < 200; ++i) long_text += "Banner ";
    return {
        {"DisplayDigit", "7", style("digital-7-regular.ttf", 100)},
        {"LevelTitleWithStrokeAndShadow", "Level 12", level},
        {"TitleShrunkToItsWidth", "Supermarkt Stadt", title},
        {"LanguageNamesInTheirScripts", "English Русский العربية हिन्दी ไทย 日本語 한국어 עברית ქართული",
         style("Arial", 30)},
        {"LongBannerShrunkIntoItsBox", long_text, banner},
    };
}

} // namespace

int main(int argc, char** argv) {
    FontRegistry fonts(testing::systemFonts());
    for (const Case& c : cases()) {
        renderText(fonts, c.text, c.style); // loads the fonts it needs once
        benchmark::RegisterBenchmark(c.name, [&fonts, c](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(renderText(fonts, c.text, c.style).image.pixels.data());
        });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
