// check-sounds: checks every sound that art/sound names against the asset folder: baked, a valid
// MP3, not silent, not clipping, inside its scene's time, and looping cleanly where it loops.
// With --list it also prints each sound's length, limit, loudness and peak.
//   check-sounds ART_SOUND_DIR ASSET_DIR [--list]

#include "catalog.h"
#include "check.h"
#include "job.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    bool list = argc == 4 && std::string(argv[3]) == "--list";
    if (argc != 3 && !list) {
        std::cerr << "usage: check-sounds ART_SOUND_DIR ASSET_DIR [--list]\n";
        return 2;
    }
    try {
        auto catalog = pv::bake::sound::SoundCatalog::load(argv[1]);
        int failed = 0;
        for (const auto& source : catalog.sources()) {
            auto faults = pv::bake::sound::checkSound(source, argv[2]);
            for (const auto& f : faults) std::cout << f << '\n';
            failed += faults.empty() ? 0 : 1;
            if (list && faults.empty()) {
                auto pcm = pv::bake::sound::decodeMp3(std::filesystem::path(argv[2]) / source.file);
                std::printf("%-55s %6.2f s  limit %6s  %6.1f dBFS  peak %5.1f\n", source.file.c_str(), pcm.seconds(),
                            source.limit ? std::to_string(*source.limit).substr(0, 4).c_str() : "-",
                            pv::bake::sound::activeRmsDb(pcm), pv::bake::sound::peakDb(pcm));
            }
        }
        int total = static_cast<int>(catalog.sources().size());
        std::cout << (total - failed) << " passed, " << failed << " failed\n";
        return failed == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "check-sounds: " << e.what() << '\n';
        return 1;
    }
}
