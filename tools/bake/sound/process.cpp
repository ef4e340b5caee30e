/*
 * Starts an outside program directly, without a shell, waits for it, and turns a failed start or a
 * non-zero status into a SoundError. Both run and capture go through spawn and then check. Output
 * that is kept goes to temporary files and not pipes, so a child that writes a lot cannot block
 * while the parent sits in waitpid.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace pv::bake::sound {
namespace {

// Builds text for error messages; the quotes show where an argument with spaces begins and ends,
// and the result is not executed.
std::string commandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& arg : argv) {
        if (!line.empty()) line += ' ';
        line += arg.find(' ') == std::string::npos ? arg : "'" + arg + "'";
    }
    return line;
}

std::string readAll(int fd) {
    std::string text;
    std::array<char, 4096> chunk{};
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // A signal can interrupt the read before any data arrives, so that case is retried and not
        // taken for the end.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(chunk.data(), static_cast<size_t>(n));
    }
    return text;
}

// Spawns argv with stdin from `input`, stdout into `outFd` (or /dev/null) and stderr into a
// temporary file; returns the exit status and fills `errors` with the tail of standard error.
int spawn(const std::vector<std::string>& argv, const std::filesystem::path& input, int outFd, std::string& errors) {
    FILE* errFile = std::tmpfile();
    if (errFile == nullptr) throw SoundError("cannot make a temporary file for " + argv.at(0));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string inputPath = input.empty() ? "/dev/null" : input.string();
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, ::fileno(errFile), 2);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns its error code directly, so `rc` and not errno goes to strerror.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fclose(errFile);
        throw SoundError("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The child's descriptor shares its file offset with this one, so after the child has written,
    // the offset must go back to 0 before reading.
    std::fflush(errFile);
    ::lseek(::fileno(errFile), 0, SEEK_SET);
    errors = readAll(::fileno(errFile));
    std::fclose(errFile);
    if (errors.size() > 600) errors = "..." + errors.substr(errors.size() - 600);
    // A child killed by a signal gets 128 plus the signal number, as shells report it: signal 9
    // gives 137, which check treats as a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void check(int status, const std::vector<std::string>& argv, const std::string& errors) {
    if (status == 0) return;
    std::ostringstream message;
    message << commandLine(argv) << " failed (" << status << ")";
    if (!errors.empty()) message << ": " << errors;
    throw SoundError(message.str());
}

} // namespace

void run(const std::vector<std::string>& argv, const std::filesystem::path& input) {
    std::string errors;
    // `errors` is passed to check by reference, and spawn has filled it by the time the body of
    // check reads it.
    check(spawn(argv, input, -1, errors), argv, errors);
}

std::string capture(const std::vector<std::string>& argv) {
    FILE* outFile = std::tmpfile();
    if (outFile == nullptr) throw SoundError("cannot make a temporary file for " + argv.at(0));
    std::string errors;
    int status = spawn(argv, {}, ::fileno(outFile), errors);
    ::lseek(::fileno(outFile), 0, SEEK_SET);
    std::string out = readAll(::fileno(outFile));
    std::fclose(outFile);
    // The status is checked after the output file is closed, so a throw here does not leave it
    // open.
    check(status, argv, errors);
    return out;
}

} // namespace pv::bake::sound
