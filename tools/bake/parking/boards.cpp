// Trolley-parking boards: one picture a level, "Ph5_LevelMap_N.png", drawn from the game's level
// table, so that a board never disagrees with the cells that the path rules measure. The board
// is the grid around the level's cells: a bay under every cell, and an obstacle from
// art/kit/parking.svg (boxes, a plant, a cone) in every hole of the grid.

#include "chapters/upkeep_parking/trolley_board/parking_levels.h"
#include "drawing.h"
#include "files.h"
#include "job.h"
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

constexpr float kScreenHeight = 768;

/// The distinct values of one coordinate of the cells, nearby ones taken as one.
std::vector<float> lines(std::span<const pv::Vec2> cells, bool x) {
    std::vector<float> values;
    for (auto c : cells) values.push_back(x ? c.x : c.y);
    std::sort(values.begin(), values.end());
    std::vector<float> merged;
    for (float v : values)
        if (merged.empty() || v - merged.back() > 20) merged.push_back(v);
    return merged;
}

bool hasCellNear(std::span<const pv::Vec2> cells, float x, float y) {
    return std::any_of(cells.begin(), cells.end(),
                       [&](pv::Vec2 c) { return std::abs(c.x - x) < 20 && std::abs(c.y - y) < 20; });
}

/// The board of a level as SVG, with its pieces included from the kit.
std::string boardSvg(int level, const fs::path& kit) {
    const auto cells = parking::levelLayout(level).cells;
    const auto xs = lines(cells, true), ys = lines(cells, false);
    const float step = parking::gridStep(level);
    const float pad = 14;
    const float left = xs.front() - step / 2 - pad, right = xs.back() + step / 2 + pad;
    // The frame stays on the picture, however close to the edge the cells come.
    const float top = std::max(2.0f, kScreenHeight - (ys.back() + step / 2 + pad));
    const float bottom = std::min(kScreenHeight - 2, kScreenHeight - (ys.front() - step / 2 - pad));
    const std::string href = kit.string();
    static const char* const obstacles[] = {"boxes", "plant", "cone"};

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1024\" height=\"768\" viewBox=\"0 0 1024 768\">\n";
    svg << "<defs><filter id=\"board-shadow\" x=\"-10%\" y=\"-10%\" width=\"120%\" height=\"120%\">"
           "<feGaussianBlur stdDeviation=\"8\"/></filter></defs>\n";
    auto rect = [&](float inset, float down, const char* rest) {
        svg << "<rect x=\"" << left + inset << "\" y=\"" << top + inset + down << "\" width=\""
            << right - left - 2 * inset << "\" height=\"" << bottom - top - 2 * inset << "\" rx=\"" << 26 - inset / 2
            << "\" " << rest << "/>\n";
    };
    rect(0, 10, "fill=\"{{plum}}\" opacity=\"0.22\" filter=\"url(#board-shadow)\"");
    rect(0, 0, "fill=\"#9DB3C1\"");
    rect(5, 0, "fill=\"#C2D3DD\"");
    const float scale = (step - 6) / 100;
    int hole = 0;
    for (float y : ys) {
        for (float x : xs) {
            const float sy = kScreenHeight - y;
            if (hasCellNear(cells, x, y)) {
                svg << "<use href=\"" << href << "#bay\" transform=\"translate(" << x << " " << sy << ") scale("
                    << scale << ")\"/>\n";
                continue;
            }
            svg << "<rect x=\"" << x - step / 2 + 5 << "\" y=\"" << sy - step / 2 + 5 << "\" width=\"" << step - 10
                << "\" height=\"" << step - 10 << "\" rx=\"12\" fill=\"#A9BECB\"/>\n";
            svg << "<use href=\"" << href << "#" << obstacles[(hole++ + level) % 3] << "\" transform=\"translate(" << x
                << " " << sy << ") scale(" << scale * 0.92f << ")\"/>\n";
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

void planBoards(Plan& plan) {
    const fs::path kit = fs::absolute(plan.art() / "kit" / "parking.svg");
    if (!fs::exists(kit)) return;
    const fs::path palette = paletteOf(plan.art());
    for (int level = 1; level <= parking::kLevelCount; ++level) {
        Job job;
        job.source = kit;
        job.outputs = {"Ph5_LevelMap_" + std::to_string(level) + ".png"};
        if (fs::exists(palette)) job.inputs.push_back(palette);
        job.settings = boardSvg(level, kit); // the table's cells decide the picture
        job.make = [level, kit, palette](JobContext& ctx) {
            const fs::path file = ctx.scratch() / "board.svg";
            if (!writeWhole(file, boardSvg(level, kit))) throw Error("cannot write the board drawing");
            auto expanded = expandDrawing(file, loadPalette(palette), nullptr);
            auto png = encodePng(rasterise(expanded.svg, file));
            if (png.empty()) throw Error("cannot encode the board of level " + std::to_string(level));
            ctx.write(0, png);
        };
        plan.add(std::move(job));
    }
}

const KindRegistration boards{{"parking-boards", 1, planBoards}};

} // namespace

} // namespace pv::bake
