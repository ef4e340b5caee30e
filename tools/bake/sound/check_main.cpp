// check-sounds: checks every sound that art/sound names against the asset folder: baked, a valid
// MP3, not silent, not clipping, inside its scene's time, and looping cleanly where it loops.
//   check-sounds ART_SOUND_DIR ASSET_DIR

#include "catalog.h"
#include "check.h"
#include "job.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: check-sounds ART_SOUND_DIR ASSET_DIR\n";
        return 2;
    }
    try {
        auto catalog = pv::bake::sound::SoundCatalog::load(argv[1]);
        int failed = 0;
        for (const auto& source : catalog.sources()) {
            auto faults = pv::bake::sound::checkSound(source, argv[2]);
            for (const auto& f : faults) std::cout << f << '\n';
            failed += faults.empty() ? 0 : 1;
        }
        int total = static_cast<int>(catalog.sources().size());
        std::cout << (total - failed) << " passed, " << failed << " failed\n";
        return failed == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "check-sounds: " << e.what() << '\n';
        return 1;
    }
}
