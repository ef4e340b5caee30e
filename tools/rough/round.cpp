/*
 * Plays one scene with random inputs and records it, or plays such a recording again. playRound
 * writes a header, has the scene's own player enter the scene, sends bursts from RoughPlayer and
 * lets the scene's player finish; playReplay walks the recorded lines through the same helpers.
 * Rough inputs are stored as commands, but the scene player's parts only as the markers @enter and
 * @finish, and that player works them out afresh on replay.
 */
#include "tools/rough/round.h"

#include "hosts/common/host_options.h"
#include "hosts/common/linked_game.h"
#include "tools/play/scene_plays.h"
#include "tools/rough/rough_player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace pv::rough {
namespace fs = std::filesystem;
using play::DrivenGame;
using play::findScenePlay;
using play::ScenePlay;
namespace {

// Rough play that left its scene goes back into it after this many inputs elsewhere.
constexpr uint64_t kAwayInputs = 80;
// An ordinary player that needs more commands than this to finish its scene is stuck.
constexpr uint64_t kFinishBudget = 20000;

// Runs a scene player's part unrecorded (its marker brings it back), with a budget of commands.
void unrecorded(Play& play, const std::function<void(Play&)>& part, uint64_t budget) {
    // The marker already stands for this part, so recording its commands as well would make a
    // replay play it twice. The budget is compared once the part has returned.
    bool was = play.recording();
    play.setRecording(false);
    uint64_t start = play.commands();
    // Whatever rough play left behind, the player starts as a host would hand it the game: no
    // finger down, in the foreground, the whole height without a banner.
    play.run("cancel");
    play.run("foreground");
    play.run("banner 99");
    play.wait(1.0);
    part(play);
    play.setRecording(was);
    if (play.commands() - start > budget) play.fail("the scene's player needed more than its budget of commands");
}

// The scene's finish, from the scene itself: a touch that rough play left under way may
// still have led elsewhere, and then the scene is entered again first.
std::function<void(Play&)> finishing(const ScenePlay& scene) {
    // The returned function keeps a reference, so the ScenePlay has to outlive it.
    return [&scene](Play& play) {
        if (play.scene() != scene.name) scene.enter(play);
        scene.finish(play);
    };
}

play::GameOptions gameOptions(const Setup& setup, const std::string& assets) {
    // assets is a parameter of its own because a setup read from a replay has none: the text holds
    // only scene, seed and size.
    play::GameOptions options;
    options.screen = {setup.width, setup.height};
    options.seed = setup.seed;
    options.assets = assets;
    options.data = setup.data;
    return options;
}

Outcome failed(std::string why) { return {false, std::move(why), 0, 0}; }

} // namespace

Outcome playRound(const Setup& setup, uint64_t inputs, std::ostream& replay) {
    const ScenePlay* scene = findScenePlay(setup.scene);
    if (!scene) return failed("no player knows the scene " + setup.scene);
    // endl flushes the header before the game starts, so a crash during the start still leaves a
    // replay that names its scene, seed and size.
    replay << "# rough play\n@scene " << setup.scene << "\n@seed " << setup.seed << "\n@size " << setup.width << "x"
           << setup.height << std::endl;
    std::string error;
    auto game = DrivenGame::start(gameOptions(setup, setup.assets), &replay, &error);
    if (!game) return failed(error);
    Play* play = &game->play();
    Outcome outcome;
    try {
        play->mark("@enter");
        unrecorded(*play, scene->enter, kFinishBudget);
        // Derived from the setup's seed, so one number fixes both the game and the rough inputs.
        // The product wraps at 64 bits; seed 0 gives 1.
        RoughPlayer rough(*play, setup.seed * 0x9e3779b97f4a7c15ULL + 1);
        uint64_t away = 0;
        // A step is not cut short, so the count can pass the limit: at 299 of 300, a mash of 14
        // taps sends 28 inputs and ends at 327.
        while (outcome.inputs < inputs) {
            outcome.inputs += static_cast<uint64_t>(rough.step());
            // Counts steps in a row that ended elsewhere, however many inputs each sent. The 81st
            // brings the scene back; a step that ends inside it resets the count.
            away = play->scene() == setup.scene ? 0 : away + 1;
            if (away > kAwayInputs) {
                // settle comes first because unrecorded sends its own cancel and foreground
                // without telling RoughPlayer, whose next step would otherwise go by outdated
                // notes of fingers down and of the background.
                rough.settle();
                play->mark("@enter");
                unrecorded(*play, scene->enter, kFinishBudget);
                away = 0;
            }
        }
        rough.settle();
        if (play->scene() != setup.scene) {
            play->mark("@enter");
            unrecorded(*play, scene->enter, kFinishBudget);
        }
        play->mark("@finish");
        unrecorded(*play, finishing(*scene), kFinishBudget);
    } catch (const PlayFailure& f) {
        outcome.ok = false;
        outcome.failure = f.what();
    }
    outcome.seconds = play->time();
    return outcome;
}

std::optional<Replay> readReplay(const fs::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    Replay replay;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        // The three header words fill the setup; other lines, @enter and @finish among them, are
        // kept whole and in order for playReplay.
        if (word == "@scene")
            words >> replay.setup.scene;
        else if (word == "@seed")
            words >> replay.setup.seed;
        else if (word == "@size") {
            std::string size;
            words >> size;
            auto parsed = hosts::parsePixelSize(size);
            if (!parsed) {
                if (error) *error = "bad size " + size;
                return std::nullopt;
            }
            replay.setup.width = parsed->width;
            replay.setup.height = parsed->height;
        } else
            replay.lines.push_back(line);
    }
    if (replay.setup.scene.empty()) {
        if (error) *error = file.string() + " names no scene";
        return std::nullopt;
    }
    return replay;
}

std::string replayText(const Replay& replay) {
    std::ostringstream out;
    out << "# rough play\n@scene " << replay.setup.scene << "\n@seed " << replay.setup.seed << "\n@size "
        << replay.setup.width << "x" << replay.setup.height << "\n";
    for (const auto& line : replay.lines) out << line << "\n";
    return out.str();
}

Outcome playReplay(const Replay& replay, const std::string& assets) {
    const ScenePlay* scene = findScenePlay(replay.setup.scene);
    if (!scene) return failed("no player knows the scene " + replay.setup.scene);
    std::string error;
    auto game = DrivenGame::start(gameOptions(replay.setup, assets), nullptr, &error);
    if (!game) return failed(error);
    Play* play = &game->play();
    Outcome outcome;
    try {
        for (const std::string& line : replay.lines) {
            if (line == "@enter")
                unrecorded(*play, scene->enter, kFinishBudget);
            else if (line == "@finish")
                unrecorded(*play, finishing(*scene), kFinishBudget);
            else {
                play->run(line);
                if (line != "nodes") ++outcome.inputs;
            }
        }
    } catch (const PlayFailure& f) {
        outcome.ok = false;
        outcome.failure = f.what();
    }
    outcome.seconds = play->time();
    return outcome;
}

void startWatchdog(double seconds) {
    auto limit = static_cast<int64_t>(seconds * 1000);
    std::thread([limit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Play::Current now = Play::current();
            // An empty line means no command is running. With a limit of 60 s and a look every 250
            // ms, a hang is normally reported about a quarter of a second late at most.
            if (now.line.empty()) continue;
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
            if (ms - now.sinceMs > limit) {
                std::fprintf(stderr, "rough: failure: hang: `%s` runs for more than %lld s\n", now.line.c_str(),
                             static_cast<long long>(limit / 1000));
                std::fflush(stderr);
                // Ends the process at once, without destructors or exit handlers that might wait
                // for the stuck thread. The parent's signature() reads this 3 and the failure line
                // above.
                std::_Exit(3);
            }
        }
    }).detach();
}

} // namespace pv::rough
