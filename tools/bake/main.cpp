// The bake's command line: `bake build` bakes art/ into the asset folder; `bake sheet` and
// `bake strip` draw pictures of baked assets to look at; `bake stage` places characters as a
// scene does.

#include "looking.h"
#include "runner.h"

#include <CLI/CLI.hpp>

#include <iostream>

// Reads one subcommand with its options and passes them to the function that does the work: the
// bake itself, or one of the four picture writers. Options are parsed straight into local
// variables, and the chosen subcommand then selects the call. The exit code is 0 on success and 1
// when the bake's report is not ok or an exception arrives here.
int main(int argc, char** argv) {
    CLI::App app{"Bakes the game's art into its assets"};
    app.require_subcommand(1);

    pv::bake::Options options;
    auto* build = app.add_subcommand("build", "Bake what changed in the art folder");
    build->add_option("--art", options.art, "The art folder")->required();
    build->add_option("--out", options.assets, "The asset folder")->required();
    build->add_option("--state", options.state, "Where the manifest is kept (default: beside --out)");
    build->add_option("--icons", options.icons, "The icon set's icons JSON file");
    build->add_option("-j,--jobs", options.threads, "Jobs at once (default: one a core)");

    // Shared between subcommands: sheet, strip and stage all store their target in output. This
    // works because exactly one subcommand is accepted per run.
    std::string folder, pattern, output, filter;
    // Zero means not given; writeContactSheet then chooses the columns from the number of pictures
    // and uses cells of 200.
    int columns = 0, cell = 0;
    auto* sheet = app.add_subcommand("sheet", "Write a contact sheet of the pictures in a folder");
    sheet->add_option("folder", folder, "A folder of PNG pictures")->required();
    sheet->add_option("output", output, "The PNG to write")->required();
    sheet->add_option("--match", filter, "Only names that contain this");
    sheet->add_option("--columns", columns, "Pictures a row (default: about square)");
    sheet->add_option("--cell", cell, "The longer side of each picture on the sheet, in pixels (default 200)");

    std::string animation;
    int frames = 8;
    auto* strip = app.add_subcommand("strip", "Write a film strip of a numbered animation, or of a character's");
    strip->add_option("pattern", pattern, "A path with %d where the frame number goes, or a character's .json")
        ->required();
    strip->add_option("output", output, "The PNG to write")->required();
    strip->add_option("--animation", animation, "With a character: the animation to pose");
    strip->add_option("--frames", frames, "With a character: how many poses (default 8)");

    std::string stageTable, assetFolder;
    auto* stage = app.add_subcommand("stage", "Draw characters where a scene puts them, to check sizes and places");
    stage->add_option("table", stageTable, "A table of characters and places")->required();
    stage->add_option("assets", assetFolder, "The asset folder the characters are in")->required();
    stage->add_option("output", output, "The PNG to write")->required();

    // Returns from main by itself, with CLI11's exit code, after a wrong command line or --help.
    CLI11_PARSE(app, argc, argv);

    try {
        if (*build) {
            auto report = pv::bake::bake(options);
            std::cerr << "bake: " << report.made << " made, " << report.upToDate << " up to date";
            if (report.removed) std::cerr << ", " << report.removed << " old outputs removed";
            std::cerr << ", " << report.errors.size() << " failed, " << report.seconds << " s\n";
            // Failures listed in the report do not arrive as exceptions, so they have to be turned
            // into the exit code here.
            return report.ok() ? 0 : 1;
        }
        if (*sheet) {
            pv::bake::writeContactSheet(folder, filter, columns, cell, output);
            return 0;
        }
        // Tested before the plain strip, because --animation alone decides how the pattern is
        // read: as a character's file when given, otherwise as a numbered path, where --frames has
        // no effect.
        if (*strip && !animation.empty()) {
            pv::bake::writeAnimationStrip(pattern, animation, frames, output);
            return 0;
        }
        if (*strip) {
            pv::bake::writeFilmStrip(pattern, output);
            return 0;
        }
        if (*stage) {
            pv::bake::writeStage(stageTable, assetFolder, output);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "bake: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
