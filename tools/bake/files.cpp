/*
 * Helpers for whole-file reading and writing, content hashes, file names in messages, and running
 * other programs. runProgram builds on the file helpers: the child writes its output to files,
 * which are read back once it has ended. Ordinary file failures are reported through return
 * values, while a program that cannot be run or fails raises Error.
 */
#include "files.h"

#include "job.h"

#include "platform/base/image.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pv::bake {

namespace fs = std::filesystem;

std::optional<std::string> readText(const fs::path& file) { return pv::readFile(file.string()); }

bool writeWhole(const fs::path& file, std::string_view bytes) {
    fs::path tmp = file;
    tmp += ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts because buffered bytes may reach the disk only now.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    // The temporary lies in the target's own folder, so the rename stays on one file system and
    // readers see the old content or the new, not a part.
    if (ok) fs::rename(tmp, file, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string hashText(std::string_view text) {
    // FNV-1a over 64 bits: enough to notice a change, and fast.
    uint64_t h = 1469598103934665603ull;
    // unsigned char keeps bytes above 127 from being sign-extended into the upper bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits and the final zero; the padding gives hashes a fixed length.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string hashFile(const fs::path& file) {
    auto text = readText(file);
    // Cannot equal a real hash, which is sixteen hex digits, so a file that disappears shows up as
    // a change.
    return text ? hashText(*text) : std::string("missing");
}

std::string describe(const fs::path& art, const fs::path& file) {
    if (file.empty()) return art.filename().string();
    auto rel = file.lexically_normal().lexically_relative(art.lexically_normal());
    // A relative path that starts with ".." lies outside the art folder.
    if (rel.empty() || *rel.begin() == "..") return file.string();
    return (art.filename() / rel).string();
}

namespace {
std::string tail(const std::string& text, size_t lines) {
    size_t pos = text.size();
    while (pos > 0 && (text[pos - 1] == '\n')) --pos;
    size_t end = pos;
    for (size_t n = 0; pos > 0 && n < lines; --pos) {
        if (text[pos - 1] == '\n') ++n;
        // Leaves before the loop's --pos, so pos stays just behind the newline: the last 2 lines
        // of "a\nb\nc\n" are "b\nc".
        if (n == lines) break;
    }
    return text.substr(pos, end - pos);
}
} // namespace

std::string runProgram(const std::vector<std::string>& argv, const fs::path& scratch) {
    if (argv.empty()) throw Error("no program to run");
    // The names are fixed, so runs that overlap in time need separate scratch folders.
    fs::path outFile = scratch / "run.stdout";
    fs::path errFile = scratch / "run.stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str())); // NOLINT: spawn takes char*
    // The argument list must end with a null pointer; the others point into argv, which outlives
    // the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw Error("cannot run " + argv[0] + " (is it installed?)");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child is still running, so only that case is
        // retried.
        if (errno != EINTR) throw Error("lost " + argv[0]);
    }
    std::string out = readText(outFile).value_or("");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string err = tail(readText(errFile).value_or(""), 6);
        std::string how = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed";
        throw Error(argv[0] + " failed (" + how + ")" + (err.empty() ? "" : ": " + err));
    }
    return out;
}

} // namespace pv::bake
