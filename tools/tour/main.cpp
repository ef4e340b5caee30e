// build/plumvale-tour: a screenshot of every screen of the game, for the contact sheet.
//
//   plumvale-tour --out DIR [--size 1024x768] [--settle 4] [--assets DIR]
//
// On one screen size (one game a process) it brings the game into every scene that has a
// player, as the scene's play test does, lets it settle and saves NN-SCENE-WxH-a.png. Its player
// then plays it, and the tour saves a few moments of handling as ...-h1.png to ...-h3.png: the
// first thing carried, and each later one carried a while after the last picture (a scene's
// later stages). Where the scene is the end of its chapter, it also saves the end as ...-z.png. A scene that cannot be
// reached is reported and skipped, and the tour goes on from wherever the game stands. Exits 1 when any scene was
// skipped.

#include "hosts/common/cli.h"
#include "hosts/common/host_options.h"
#include "tools/play/scene_plays.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using pv::play::DrivenGame;
using pv::play::Play;

struct Tour {
    std::string assets;
    fs::path out;
    double settle = 4;
    int skipped = 0;

    // A picture of handling halfway along a carry: the second look the in-sight check takes at
    // it, after the one at its start.
    static constexpr int kLookOfTheShot = 2;
    static constexpr int kHandlingShots = 3;
    static constexpr double kBetweenHandlingShots = 15;

    /// Takes the pictures of handling in scene `index` while its player plays it.
    void watchHandling(Play& play, size_t index, const std::string& scene) {
        play.watchHandling([this, &play, index, scene, taken = 0, last = 0.0, looks = 0](pv::play::Moment moment,
                                                                                         const std::string&) mutable {
            if (moment != pv::play::Moment::Carry) {
                looks = 0;
                return;
            }
            if (++looks != kLookOfTheShot || taken >= kHandlingShots) return;
            if (taken > 0 && play.time() - last < kBetweenHandlingShots) return;
            last = play.time();
            shot(play, index, scene, ("h" + std::to_string(++taken)).c_str());
        });
    }

    void shot(Play& play, size_t index, const std::string& scene, const char* part) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu", index + 1);
        fs::path file = out / (std::string(number) + "-" + scene + "-" + play.screen().text() + "-" + part + ".png");
        play.run("shot " + file.string());
    }

    /// Every scene, in the order a child meets them.
    void visit(Play& play) {
        const auto& plays = pv::play::scenePlays();
        for (size_t i = 0; i < plays.size(); ++i) {
            const auto& scene = plays[i];
            try {
                scene.enter(play);
                play.wait(settle);
                shot(play, i, scene.name, "a");
                if (scene.standIn) continue;
                watchHandling(play, i, scene.name);
                scene.finish(play);
                play.watchHandling({});
                if (play.scene() == scene.name) shot(play, i, scene.name, "z");
            } catch (const std::exception& e) {
                play.watchHandling({});
                std::fprintf(stderr, "tour: %s on %s skipped: %s\n", scene.name.c_str(), play.screen().text().c_str(),
                             e.what());
                ++skipped;
            }
        }
    }
};

bool parseSize(const std::string& text, pv::play::ScreenSize& size) {
    return std::sscanf(text.c_str(), "%dx%d", &size.width, &size.height) == 2 && size.width > 0 && size.height > 0;
}

} // namespace

int main(int argc, char** argv) {
    Tour tour;
    tour.assets = pv::hosts::defaultAssetFolder();
    std::string out, sizeText = "1024x768";
    CLI::App cli{"A screenshot of every screen of the game"};
    cli.add_option("--out", out, "Folder for the screenshots")->required();
    cli.add_option("--size", sizeText, "The screen size, WxH")->capture_default_str();
    cli.add_option("--settle", tour.settle, "Seconds a scene plays before its shot")->capture_default_str();
    cli.add_option("--assets", tour.assets, "Folder of the built assets")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    pv::play::GameOptions options;
    if (!parseSize(sizeText, options.screen)) {
        std::fprintf(stderr, "tour: not a screen size: %s\n", sizeText.c_str());
        return 2;
    }
    options.assets = tour.assets;
    std::string error;
    auto game = DrivenGame::start(options, nullptr, &error);
    if (!game) {
        std::fprintf(stderr, "tour: the game does not start: %s\n", error.c_str());
        return 2;
    }
    tour.out = out;
    fs::create_directories(tour.out);
    tour.visit(game->play());
    return tour.skipped == 0 ? 0 : 1;
}
