// build/plumvale-rough: rough play of the game's scenes through the headless driver.
//
//   plumvale-rough list                       the scenes that have a player
//   plumvale-rough round --scene S --seed N   one round in this process, its replay written as it goes
//   plumvale-rough replay FILE                plays a replay again, with the same checks
//   plumvale-rough rounds [--scene S]...      many rounds, each in a process of its own, in parallel;
//                                             failures kept as replays (shrunk with --shrink)
//   plumvale-rough shrink FILE                the shortest replay found that fails the same way
//
// A round or a replay exits 0 when every check passed, 2 when one failed (the line says which),
// 3 on a hang; anything else is a crash or a sanitizer's report.

#include "hosts/common/cli.h"
#include "hosts/common/host_options.h"
#include "tools/play/scene_plays.h"
#include "tools/rough/round.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Drives rough play from the command line: main picks a subcommand, and rounds and shrink run this
// same program again as child processes through spawnSelf. A crash or a hang in the game therefore
// ends the child and not the whole run. The parent learns the result from the child's wait status
// and its log file, which signature() boils down to one comparable line. That line decides which
// failures are of the same kind, and whether a shortened replay still shows the failure being
// looked for.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using namespace pv::rough;

constexpr int kFailed = 2;
constexpr double kHangSeconds = 60;

std::string selfPath() { return fs::read_symlink("/proc/self/exe").string(); }

// Runs this program again with the arguments, its output into `log`; answers its wait status.
pid_t spawnSelf(const std::vector<std::string>& args, const fs::path& log) {
    // argv holds bare pointers into the strings of all, so all has to be complete before the first
    // pointer is taken and must stay alive until posix_spawn returns.
    std::vector<std::string> all{selfPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptor 1 is opened on the log first and 2 is then copied from it; in the other order
    // standard error would still go where the parent's output goes.
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // The answer is the pid of a child that may still be running, or -1 if none was started; the
    // caller has to wait for it.
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return status;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a failure is, without the numbers that differ between runs: the exit, and the first
// line of a sanitizer's report or of the round's own failure.
std::string signature(int status, const std::string& log) {
    std::string exit = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                           : "exit " + std::to_string(WEXITSTATUS(status));
    // The "rough: failure: " prefix has to match what oneRound, oneReplay and the watchdog print.
    // If the wordings drift apart, different failed checks all shrink to the same "exit 2".
    static const std::regex key(
        "(ERROR: (Address|Leak)Sanitizer: [a-z-]+|runtime error: [^\\n]*|rough: failure: [^\\n]*)");
    std::smatch m;
    std::string line;
    if (std::regex_search(log, m, key)) line = m.str();
    // The hex form comes first in the pattern, so an address such as 0x7f3a becomes one # instead
    // of being broken up at its letters. A hang in "wait 1.20" gives "exit 3 rough: failure: hang:
    // `wait #` runs for more than # s"; the exit number is put in front afterwards and stays.
    line = std::regex_replace(line, std::regex("0x[0-9a-f]+|[0-9.]+"), "#");
    return exit + " " + line;
}

// The -1 used for a child that could not be started or waited for is no normal exit, so it does
// not pass.
bool passed(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Counts by the same rule as playReplay: the lines @scene, @seed, @size, @enter, nodes, down and
// up make 2. manyRounds takes the figure from the replay because a child that crashed never
// printed its own total.
int inputsIn(const std::string& replayText) {
    int n = 0;
    std::istringstream in(replayText);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line[0] != '@' && line != "nodes") ++n;
    return n;
}

void defaultSanitizerOptions() {
#ifdef PLUMVALE_LSAN_SUPPRESSIONS
    if (!std::getenv("LSAN_OPTIONS")) setenv("LSAN_OPTIONS", "suppressions=" PLUMVALE_LSAN_SUPPRESSIONS, 0);
#endif
}

// Replays `text` in a child; answers its status and output.
std::pair<int, std::string> replayInChild(const std::string& text, const std::string& assets, const fs::path& work) {
    fs::path file = work / "try.replay", log = work / "try.log";
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before the child opens it. Each call overwrites both files.
    std::ofstream(file) << text;
    pid_t pid = spawnSelf({"replay", file.string(), "--assets", assets}, log);
    int status = pid > 0 ? waitFor(pid) : -1;
    return {status, readAll(log)};
}

// Removes ever smaller pieces of the replay while it still fails the same way.
Replay shrink(Replay replay, const std::string& assets, const std::string& want, int attempts) {
    fs::path work = fs::temp_directory_path() / ("plumvale-shrink-" + std::to_string(::getpid()));
    fs::create_directories(work);
    // Each call spends one attempt; once they are used up, the answer is false without starting a
    // child. The signature has to match too, otherwise cutting lines could lead to a different
    // failure and the shrink would follow that one.
    auto sameFailure = [&](const Replay& r) {
        if (attempts-- <= 0) return false;
        auto [status, log] = replayInChild(replayText(r), assets, work);
        return !passed(status) && signature(status, log) == want;
    };
    // Looks at the screen change nothing: try without them all first.
    Replay bare = replay;
    std::erase(bare.lines, std::string("nodes"));
    if (bare.lines.size() < replay.lines.size() && sameFailure(bare)) replay = bare;
    for (size_t chunk = replay.lines.size() / 2; chunk >= 1 && attempts > 0; chunk /= 2) {
        for (size_t at = 0; at + chunk <= replay.lines.size() && attempts > 0;) {
            Replay shorter = replay;
            auto first = shorter.lines.begin() + static_cast<long>(at);
            // Where the scene's player comes in stays.
            if (std::any_of(first, first + static_cast<long>(chunk),
                            [](const std::string& l) { return l[0] == '@'; })) {
                // A piece with a marker in it is skipped whole; the lines around the marker get
                // their turn with smaller chunks.
                at += chunk;
                continue;
            }
            shorter.lines.erase(first, first + static_cast<long>(chunk));
            // After a successful cut the index stays put, because the lines behind the removed
            // piece have moved up to it.
            if (sameFailure(shorter))
                replay = std::move(shorter);
            else
                at += chunk;
        }
    }
    fs::remove_all(work);
    return replay;
}

int listScenes() {
    for (const auto& p : pv::play::scenePlays()) std::cout << p.name << (p.standIn ? " (stand-in)" : "") << "\n";
    return 0;
}

int oneRound(const Setup& setup, uint64_t inputs, const std::string& replayFile) {
    startWatchdog(kHangSeconds);
    std::ofstream file;
    // Without a file the replay itself goes to standard output, so the report below uses standard
    // error to keep the two apart.
    std::ostream* out = &std::cout;
    if (!replayFile.empty()) {
        file.open(replayFile);
        out = &file;
    }
    Outcome o = playRound(setup, inputs, *out);
    std::cerr << "rough: " << setup.scene << " seed " << setup.seed << ": " << o.inputs << " inputs, " << o.seconds
              << " s of play\n";
    if (!o.ok) {
        std::cerr << "rough: failure: " << o.failure << "\n";
        return kFailed;
    }
    return 0;
}

int oneReplay(const std::string& fileName, const std::string& assets) {
    startWatchdog(kHangSeconds);
    std::string error;
    auto replay = readReplay(fileName, &error);
    if (!replay) {
        std::cerr << "rough: " << error << "\n";
        return 1;
    }
    Outcome o = playReplay(*replay, assets);
    std::cerr << "rough: replayed " << o.inputs << " inputs, " << o.seconds << " s of play\n";
    if (!o.ok) {
        std::cerr << "rough: failure: " << o.failure << "\n";
        return kFailed;
    }
    return 0;
}

// One round, waiting, running or failed. pid stays -1 until the child is started and is then the
// key in the table of running rounds.
struct Job {
    std::string scene;
    uint64_t seed;
    fs::path replay, log;
    pid_t pid = -1;
};

int manyRounds(std::vector<std::string> scenes, uint64_t firstSeed, uint64_t rounds, uint64_t inputs, int jobs,
               const fs::path& out, const std::string& assets, bool shrinkFailures) {
    if (scenes.empty())
        for (const auto& p : pv::play::scenePlays()) scenes.push_back(p.name);
    fs::create_directories(out);
    std::deque<Job> todo;
    // Seeds are the outer loop, so each scene gets the first seed before the second one comes up.
    // Scenes A and B with firstSeed 5 and 2 rounds give A-5, B-5, A-6, B-6.
    for (uint64_t r = 0; r < rounds; ++r)
        for (const auto& s : scenes) {
            uint64_t seed = firstSeed + r;
            std::string name = s + "-" + std::to_string(seed);
            todo.push_back({s, seed, out / (name + ".replay"), out / (name + ".log")});
        }
    auto started = std::chrono::steady_clock::now();
    std::map<pid_t, Job> running;
    uint64_t played = 0, done = 0;
    std::vector<std::pair<Job, std::string>> failures;
    while (!todo.empty() || !running.empty()) {
        while (!todo.empty() && static_cast<int>(running.size()) < jobs) {
            Job job = todo.front();
            todo.pop_front();
            // Every other round on the wide phone screen.
            std::string size = job.seed % 2 ? "1136x640" : "1024x768";
            // The size ends up in the replay's @size line, so playing it again on the same screen
            // needs no size option.
            job.pid =
                spawnSelf({"round", "--scene", job.scene, "--seed", std::to_string(job.seed), "--inputs",
                           std::to_string(inputs), "--size", size, "--assets", assets, "--replay", job.replay.string()},
                          job.log);
            if (job.pid < 0) {
                std::cerr << "rough: cannot start a round\n";
                return 1;
            }
            running[job.pid] = job;
        }
        int status = 0;
        // Takes whichever child ends first, so the job is looked up by pid. A negative answer ends
        // the loop, as when no child is left.
        pid_t pid = ::wait(&status);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        Job job = it->second;
        running.erase(it);
        ++done;
        // Log and replay have to be read before the files of a passed round are removed below.
        std::string log = readAll(job.log);
        played += static_cast<uint64_t>(inputsIn(readAll(job.replay)));
        if (passed(status)) {
            fs::remove(job.replay);
            fs::remove(job.log);
        } else {
            std::string sig = signature(status, log);
            std::cout << "FAILED " << job.scene << " seed " << job.seed << ": " << sig << "\n" << std::flush;
            failures.emplace_back(job, sig);
        }
        if (done % 20 == 0) std::cout << "rough: " << done << " rounds, " << played << " inputs\n" << std::flush;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "rough: " << done << " rounds, " << played << " inputs, " << failures.size() << " failed, " << seconds
              << " s\n";
    if (shrinkFailures) {
        std::map<std::string, bool> shrunk; // one shrink a kind of failure
        for (auto& [job, sig] : failures) {
            // Looking up a new signature adds it as false, so the first failure of each kind goes
            // on and later ones with the same signature are passed over.
            if (shrunk[sig]) continue;
            shrunk[sig] = true;
            std::string error;
            auto replay = readReplay(job.replay, &error);
            if (!replay) continue;
            Replay small = shrink(*replay, assets, sig, 80);
            fs::path file = job.replay;
            // Turns S-7.replay into S-7.small.replay, so the full replay is kept. The signature
            // goes in as a # line, which readReplay skips.
            file.replace_extension(".small.replay");
            std::ofstream(file) << "# " << sig << "\n" << replayText(small);
            std::cout << "shrunk " << job.replay.filename().string() << " to " << small.lines.size()
                      << " lines: " << file << "\n";
        }
    }
    return failures.empty() ? 0 : kFailed;
}

} // namespace

int main(int argc, char** argv) {
    defaultSanitizerOptions();
    CLI::App cli{"Rough play of Plumvale Town's scenes, and its replays."};
    // Exactly one subcommand is accepted in a run. That is why inputs can serve both round and
    // rounds, and file both replay and shrink.
    cli.require_subcommand(1);
    std::string assets = pv::hosts::defaultAssetFolder();
    cli.add_option("--assets", assets, "Folder of the built assets")->capture_default_str();

    auto* list = cli.add_subcommand("list", "The scenes that have a player");

    Setup setup;
    uint64_t inputs = 300;
    std::string size = "1024x768", replayFile;
    auto* round = cli.add_subcommand("round", "One round in this process");
    round->add_option("--scene", setup.scene, "Scene, as the driver names it")->required();
    round->add_option("--seed", setup.seed, "Seed of the game and of the rough player")->capture_default_str();
    round->add_option("--inputs", inputs, "Rough inputs before the scene's player finishes it")->capture_default_str();
    round->add_option("--size", size, "Surface size, WxH")->capture_default_str();
    round->add_option("--replay", replayFile, "Where the replay goes (default: standard output)");

    std::string file;
    auto* replay = cli.add_subcommand("replay", "Plays a replay again");
    replay->add_option("file", file, "The replay")->required();

    std::vector<std::string> scenes;
    uint64_t firstSeed = 1, rounds = 1;
    int jobs = 4;
    std::string out = "rough-failures";
    bool shrinkFailures = false;
    auto* many = cli.add_subcommand("rounds", "Many rounds, each in a process of its own");
    many->add_option("--scene", scenes, "Scenes (default: every scene that has a player)");
    many->add_option("--first-seed", firstSeed)->capture_default_str();
    many->add_option("--rounds", rounds, "Rounds a scene")->capture_default_str();
    many->add_option("--inputs", inputs, "Rough inputs a round")->capture_default_str();
    many->add_option("--jobs", jobs, "Rounds at once")->check(CLI::Range(1, 64))->capture_default_str();
    many->add_option("--out", out, "Where failed rounds are kept")->capture_default_str();
    many->add_flag("--shrink", shrinkFailures, "Shrink one failure of each kind");

    auto* small = cli.add_subcommand("shrink", "Shrinks a failing replay");
    small->add_option("file", file, "The replay")->required();

    // Lets --assets follow the subcommand's name as well as precede it; the children are started
    // with it in that place.
    for (auto* sub : {round, replay, many, small}) sub->add_option("--assets", assets, "Folder of the built assets");
    CLI11_PARSE(cli, argc, argv);

    if (*list) return listScenes();
    if (*round) {
        auto parsed = pv::hosts::parsePixelSize(size);
        if (!parsed) {
            std::cerr << "rough: bad size " << size << "\n";
            return 1;
        }
        setup.width = parsed->width;
        setup.height = parsed->height;
        setup.assets = assets;
        return oneRound(setup, inputs, replayFile);
    }
    if (*replay) return oneReplay(file, assets);
    if (*many) return manyRounds(scenes, firstSeed, rounds, inputs, jobs, out, assets, shrinkFailures);
    if (*small) {
        std::string error;
        auto r = readReplay(file, &error);
        if (!r) {
            std::cerr << "rough: " << error << "\n";
            return 1;
        }
        fs::path work = fs::temp_directory_path();
        // The replay is first played uncut, since shrink needs a signature to compare with. One
        // that passes has no failure to keep and ends here with exit 1.
        auto [status, log] = replayInChild(replayText(*r), assets, work);
        if (passed(status)) {
            std::cerr << "rough: " << file << " does not fail\n";
            return 1;
        }
        std::string sig = signature(status, log);
        Replay shorter = shrink(*r, assets, sig, 200);
        // Standard output gets only the replay and its # line, so it can be redirected into a file
        // and played again.
        std::cout << "# " << sig << "\n" << replayText(shorter);
        return 0;
    }
    return 1;
}
