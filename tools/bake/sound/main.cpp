// bake-sound: bakes art/sound/ (voice lines, effect recipes, tunes) into MP3s in the asset folder.
// Only sounds whose sources changed are baked again.
//   bake-sound --art DIR --out DIR --work DIR [-j N] [-v]

#include "catalog.h"
#include "process.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-v" || arg == "--verbose") {
            verbose = true;
        } else if ((arg == "--art" || arg == "--out" || arg == "--work" || arg == "-j") && i + 1 < argc) {
            options[arg] = argv[++i];
        } else {
            std::cerr << "usage: bake-sound --art DIR --out DIR --work DIR [-j JOBS] [-v]\n";
            return 2;
        }
    }
    if (!options.count("--art") || !options.count("--out") || !options.count("--work")) {
        std::cerr << "usage: bake-sound --art DIR --out DIR --work DIR [-j JOBS] [-v]\n";
        return 2;
    }
    int jobs =
        options.count("-j") ? std::atoi(options["-j"].c_str()) : static_cast<int>(std::thread::hardware_concurrency());
    try {
        auto catalog = pv::bake::sound::SoundCatalog::load(options["--art"]);
        int baked = pv::bake::sound::bakeChanged(catalog, {options["--out"], options["--work"]}, jobs, verbose);
        std::cout << "bake-sound: " << baked << " of " << catalog.sources().size() << " sounds baked\n";
    } catch (const std::exception& e) {
        std::cerr << "bake-sound: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
