/*
 * Sorts the game's calls by method name into quitting, keeping a photo, showing a message box or
 * just writing a log line. A photo is read whole, then written under a name made from the local
 * time; a failed read or write is logged and gives an empty path. The two folder functions at the
 * end work out defaults from the user's environment and need no bridge object.
 */
#include "hosts/desktop/desktop_bridge.h"

#include "platform/base/assets.h"
#include "platform/base/image.h"
#include "platform/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace pv::desktop {
namespace fs = std::filesystem;

namespace {
std::string home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : ".";
}

// "Plumvale Town 2026-12-30 07.15.30.png", with " (2)" and so on if that name is taken.
fs::path freshPhotoName(const fs::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    std::string base = std::string("Plumvale Town ") + stamp;
    fs::path candidate = folder / (base + ".png");
    std::error_code ec;
    // Counting starts at 2, so a second photo in the same second gets " (2)" and a third " (3)".
    // If exists() fails, it answers false and the loop ends with the current candidate.
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = folder / (base + " (" + std::to_string(n) + ").png");
    return candidate;
}
} // namespace

DesktopBridge::DesktopBridge(std::string pictures, std::function<void()> quit, Dialog dialog)
    : pictures_(std::move(pictures)), quit_(std::move(quit)), dialog_(std::move(dialog)) {}

void DesktopBridge::callStatic(const host::JavaCall& call) {
    if (call.method == "getInstance") {
        logf("Back on the title screen: goodbye.");
        if (quit_) quit_();
    } else if ((call.method == "SaveImageAndroidJNI" || call.method == "SaveImageToGallery") &&
               !call.stringArguments.empty()) {
        std::string copy = keepPhoto(call.stringArguments.front());
        if (!copy.empty()) logf("The photo is in %s", copy.c_str());
    } else if (call.method == "showMessageBox" && call.stringArguments.size() == 2) {
        if (dialog_) dialog_(call.stringArguments[0], call.stringArguments[1]);
    } else {
        // Photo calls without an argument and message boxes without exactly two arguments also end
        // up here.
        logf("host: %s%s%s (nothing to do on a desktop)", call.method.c_str(), call.thenCall.empty() ? "" : ".",
             call.thenCall.c_str());
    }
}

std::string DesktopBridge::keepPhoto(const std::string& photo) const {
    fs::path source = photo;
    if (source.is_relative()) source = fs::path(assets::writableFolder()) / source;
    auto bytes = readFile(source.string());
    if (!bytes) {
        logf("No photo at %s to keep.", source.c_str());
        return {};
    }
    std::error_code ec;
    // The error code keeps create_directories from throwing; a folder that already exists is no
    // error.
    fs::create_directories(pictures_, ec);
    fs::path target = freshPhotoName(pictures_);
    if (!writeFileAtomically(target.string(), *bytes)) {
        logf("Could not write the photo to %s.", target.c_str());
        return {};
    }
    return target.string();
}

std::string userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset; otherwise the path would become relative to the current
    // folder.
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home()) / ".local" / "share";
    return (base / "plumvale-town").string();
}

std::string userPicturesFolder() {
    std::string folder;
    if (FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char line[4096];
        // The name stays empty when the program prints nothing, for example because it is not
        // installed, and the fallback below takes over.
        if (std::fgets(line, sizeof line, pipe)) folder = line;
        pclose(pipe);
    }
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    // Without a pictures folder of its own, xdg-user-dir answers the home folder.
    if (folder.empty() || fs::path(folder) == fs::path(home())) folder = (fs::path(home()) / "Pictures").string();
    return folder;
}

} // namespace pv::desktop
