// Fonts: art/fonts/fonts.table maps each font name that the game asks for to an installed font
// file. Columns: name (the asset name, "GROBOLD.ttf"), file (a full path), package (the Debian
// package that installs it, named when the file is missing).

#include "files.h"
#include "job.h"
#include "table.h"

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

void planFonts(Plan& plan) {
    const fs::path tableFile = plan.art() / "fonts" / "fonts.table";
    if (!fs::exists(tableFile)) return;
    Table table;
    try {
        table = readTable(tableFile);
        requireColumns(table, {"name", "file", "package"});
    } catch (const Error& e) {
        plan.fail(tableFile, e.what());
        return;
    }
    for (const auto& row : table.rows) {
        fs::path file = row["file"];
        if (!fs::exists(file)) {
            plan.fail(tableFile, "line " + std::to_string(row.line) + ": " + file.string() +
                                     " is not installed (package " + row["package"] + ")");
            continue;
        }
        Job job;
        job.source = tableFile;
        job.inputs = {file};
        job.outputs = {row["name"]};
        job.make = [file](JobContext& ctx) {
            auto bytes = readText(file);
            if (!bytes) throw Error("cannot read " + file.string());
            ctx.write(0, *bytes);
        };
        plan.add(std::move(job));
    }
}

const KindRegistration fonts{{"fonts", 1, planFonts}};

} // namespace

} // namespace pv::bake
