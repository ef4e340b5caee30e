// The main of the test programs that start the game: the engine launches the game once a
// process, as on a device, so a program asked for more than one test runs each in a process of
// its own (this program again, asked for just that test), as CTest runs them, and sums up what
// they did. Asked for one test, for the list of tests, or as such a child, it is the usual main.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChild = "PLUMVALE_TEST_CHILD";

// Runs this program with the arguments it was given and `more` after them; answers its exit
// status (-1 when it could not start or did not end by itself), its standard output in `out`
// when asked for.
int runSelf(const std::vector<std::string>& args, const std::vector<std::string>& more, std::string* out) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) {
        if (pipe(pipeEnds) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    }
    pid_t pid = 0;
    const int started = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (out) {
        close(pipeEnds[1]);
        std::array<char, 4096> buffer{};
        ssize_t n = 0;
        while (started == 0 && (n = read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
            out->append(buffer.data(), static_cast<size_t>(n));
        close(pipeEnds[0]);
    }
    if (started != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The full names of the tests that the arguments select, as the program lists them.
std::vector<std::string> selectedTests(const std::vector<std::string>& args) {
    std::string listing;
    if (runSelf(args, {"--gtest_list_tests"}, &listing) != 0) return {};
    std::vector<std::string> names;
    std::string suite;
    size_t at = 0;
    while (at < listing.size()) {
        size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        std::string line = listing.substr(at, end - at);
        at = end + 1;
        // Parameters are shown after a comment mark.
        if (const size_t comment = line.find("  #"); comment != std::string::npos) line.resize(comment);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != ' ')
            suite = line; // "Suite." names the tests under it
        else
            names.push_back(suite + line.substr(line.find_first_not_of(' ')));
    }
    return names;
}

bool asked(const std::vector<std::string>& args, const char* flag) {
    for (const std::string& a : args)
        if (a.rfind(flag, 0) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (!std::getenv(kChild) && !asked(args, "--gtest_list_tests") && !asked(args, "--help") && !asked(args, "-h")) {
        const std::vector<std::string> tests = selectedTests(args);
        if (tests.size() > 1) {
            setenv(kChild, "1", 1);
            std::vector<std::string> failed;
            for (const std::string& test : tests) {
                std::fflush(stdout);
                if (runSelf(args, {"--gtest_filter=" + test}, nullptr) != 0) failed.push_back(test);
            }
            std::printf("[==========] %zu tests, each in a process of its own: %zu passed, %zu failed.\n", tests.size(),
                        tests.size() - failed.size(), failed.size());
            for (const std::string& test : failed) std::printf("[  FAILED  ] %s\n", test.c_str());
            return failed.empty() ? 0 : 1;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
