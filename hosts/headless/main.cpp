// build/plumvale-drive: the game under text commands, for play tests and outside checks.
// Commands come one a line on standard input; each answer is one line of JSON on standard
// output; the game's log goes to standard error.

#include "hosts/common/cli.h"
#include "hosts/common/host_options.h"
#include "hosts/common/linked_game.h"
#include "hosts/headless/driver.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

namespace {
// A fresh folder of its own, so that a run starts as a first launch unless --data says otherwise.
std::string freshDataFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plumvale-drive-XXXXXX";
    if (!mkdtemp(pattern.data())) return "plumvale-drive-data";
    return pattern;
}

int run(int argc, char** argv) {
    pv::headless::DriverOptions options;
    options.assets = pv::hosts::defaultAssetFolder();
    std::string size = "1024x768";
    uint64_t seed = 0;

    CLI::App cli{"Plays Plumvale Town by text commands, one a line, answered in JSON."};
    cli.add_option("--size", size, "Surface size in pixels, WxH")
        ->check([](const std::string& s) { return pv::hosts::parsePixelSize(s) ? "" : "expected WxH, as 1024x768"; })
        ->capture_default_str();
    auto* seedOption = cli.add_option("--seed", seed, "Seed of every random draw (default: the system's sources)");
    cli.add_option("--data", options.data, "Writable folder (default: a new temporary folder)");
    cli.add_option("--assets", options.assets, "Folder of the built assets")->capture_default_str();
    cli.add_option("--language", options.language, "Device language number")
        ->check(CLI::Range(0, 54))
        ->capture_default_str();
    CLI11_PARSE(cli, argc, argv);
    options.size = *pv::hosts::parsePixelSize(size);
    if (*seedOption) options.seed = seed;
    if (options.data.empty()) options.data = freshDataFolder();

    std::string error;
    auto driver = pv::headless::Driver::start(options, pv::hosts::linkedGame(), &error);
    if (!driver) {
        std::fprintf(stderr, "plumvale-drive: %s\n", error.c_str());
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) std::cout << driver->runLine(line) << std::endl;
    return 0;
}

} // namespace

// What escapes the program's own handling ends it with its message, not an abort.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plumvale-drive: %s\n", e.what());
        return 1;
    }
}
