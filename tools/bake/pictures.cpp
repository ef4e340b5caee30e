// Pictures: every drawing under art/pictures/ bakes to PNG pictures.
//
// A drawing NAME.svg alone makes NAME.png. A drawing with a table NAME.variants beside it is a
// family: it makes one picture for each row, named by the row's "name" column, with the row's
// other columns as the drawing's placeholder values. The palette, art/kit/palette.table
// (columns name and value), gives every drawing its colour names: {{plum}}, {{coral}}...

#include "drawing.h"
#include "files.h"
#include "job.h"
#include "raster.h"
#include "table.h"

#include <algorithm>

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

Values paletteFor(Plan& plan, const fs::path& file) {
    try {
        return loadPalette(file);
    } catch (const Error& e) {
        plan.fail(file, e.what());
        return {};
    }
}

void checkName(const std::string& name) {
    if (name.size() < 5 || name.substr(name.size() - 4) != ".png") throw Error("\"" + name + "\" is not a .png name");
    if (name.find('%') != std::string::npos) throw Error("\"" + name + "\" is a pattern; write each name out");
}

Job pictureJob(const fs::path& drawing, std::string name, Values values, const fs::path& palette,
               std::shared_ptr<const IconSet> icons) {
    Job job;
    job.source = drawing;
    job.outputs = {std::move(name)};
    if (fs::exists(palette)) job.inputs.push_back(palette);
    for (const auto& [k, v] : values) job.settings += k + "=" + v + "\n";
    job.make = [drawing, values = std::move(values), icons = std::move(icons)](JobContext& ctx) {
        auto expanded = expandDrawing(drawing, values, icons.get());
        for (const auto& f : expanded.read) ctx.dependOn(f);
        auto image = rasterise(expanded.svg, drawing);
        auto png = encodePng(image);
        if (png.empty()) throw Error("cannot encode the picture");
        ctx.write(0, png);
    };
    return job;
}

void planPictures(Plan& plan) {
    const fs::path root = plan.art() / "pictures";
    if (!fs::is_directory(root)) return;
    const fs::path paletteFile = paletteOf(plan.art());
    const Values palette = paletteFor(plan, paletteFile);
    auto icons = std::make_shared<const IconSet>(plan.icons());

    std::vector<fs::path> drawings, tables;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().extension() == ".svg") drawings.push_back(entry.path());
        if (entry.path().extension() == ".variants") tables.push_back(entry.path());
    }
    std::sort(drawings.begin(), drawings.end());
    for (const auto& t : tables) {
        fs::path drawing = t;
        drawing.replace_extension(".svg");
        if (!fs::exists(drawing)) plan.fail(t, "a variants table without its drawing " + drawing.filename().string());
    }

    for (const auto& drawing : drawings) {
        fs::path variants = drawing;
        variants.replace_extension(".variants");
        if (!fs::exists(variants)) {
            std::string name = drawing.stem().string() + ".png";
            Job job = pictureJob(drawing, name, palette, paletteFile, icons);
            plan.add(std::move(job));
            continue;
        }
        try {
            auto table = readTable(variants);
            requireColumns(table, {"name"});
            for (const auto& row : table.rows) {
                Values values = palette;
                try {
                    checkName(row["name"]);
                    for (const auto& [column, value] : row.cells) {
                        if (column != "name") values[column] = substitute(value, palette);
                    }
                } catch (const Error& e) {
                    plan.fail(variants, "line " + std::to_string(row.line) + ": " + e.what());
                    continue;
                }
                // The row's values are the job's settings, so an edit to one row remakes one picture.
                plan.add(pictureJob(drawing, row["name"], std::move(values), paletteFile, icons));
            }
        } catch (const Error& e) {
            plan.fail(variants, e.what());
        }
    }
}

const KindRegistration pictures{{"pictures", 1, planPictures}};

} // namespace

} // namespace pv::bake
