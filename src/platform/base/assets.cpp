/*
 * Resolves asset names against one root folder and reads the files, and keeps the writable
 * folder's path. Both folders are stored with a trailing slash, so a full path is plain joining:
 * root "data" and name "a.mp3" give "data/a.mp3".
 */
#include "platform/base/assets.h"

#include "platform/base/events.h"
#include "platform/base/image.h"
#include "platform/base/log.h"

#include <filesystem>
#include <system_error>

namespace pv::assets {
namespace {
std::string rootFolder;
std::string writable;
} // namespace

bool setRoot(const std::string& folder) {
    std::error_code ec;
    // The error_code overload does not throw. On failure the previous root stays in force.
    if (!std::filesystem::is_directory(folder, ec)) {
        logf("The asset folder %s does not exist or is not a folder.", folder.c_str());
        return false;
    }
    rootFolder = folder;
    if (!rootFolder.empty() && rootFolder.back() != '/') rootFolder += '/';
    return true;
}

const std::string& root() { return rootFolder; }

std::string path(std::string_view name) { return rootFolder + std::string(name); }

bool exists(std::string_view name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path(name), ec);
}

std::optional<std::string> tryRead(std::string_view name) {
    // An empty name would resolve to the root folder itself.
    if (name.empty()) return std::nullopt;
    return readFile(path(name));
}

std::optional<std::string> read(std::string_view name) {
    auto bytes = tryRead(name);
    // An empty name is reported too, since tryRead gives nothing for it.
    if (!bytes) events::reportMissing(name);
    return bytes;
}

void setWritableFolder(const std::string& folder) {
    writable = folder;
    if (!writable.empty() && writable.back() != '/') writable += '/';
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
}

const std::string& writableFolder() { return writable; }

} // namespace pv::assets
