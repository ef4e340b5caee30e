#pragma once
// The host calls of the game in a desktop window. There are no ads, promotions or store here,
// so those calls are only logged; the photo that the game hands to the gallery or the share
// sheet is copied into the user's pictures folder; the engine's message box is the window's own
// dialog; and the title screen's back key ends the program, as leaving the app would on a phone.

#include "platform/host/bridge.h"

#include <functional>
#include <string>

namespace pv::desktop {

class DesktopBridge final : public host::Bridge {
public:
    /// Shows a message box: title, then text.
    using Dialog = std::function<void(const std::string&, const std::string&)>;
    /// `pictures` receives the photos (made when needed); `quit` ends the program; `dialog`
    /// shows a message box (without one it is only logged).
    DesktopBridge(std::string pictures, std::function<void()> quit, Dialog dialog = {});

    void callStatic(const host::JavaCall& call) override;

    /// Copies a photo, named as the game names it (a bare file name is in the writable
    /// folder), into the pictures folder under a new name; the path of the copy, or empty.
    std::string keepPhoto(const std::string& photo) const;

private:
    std::string pictures_;
    std::function<void()> quit_;
    Dialog dialog_;
};

/// The game's writable folder: $XDG_DATA_HOME/plumvale-town, else ~/.local/share/plumvale-town.
std::string userDataFolder();
/// The user's pictures folder, as xdg-user-dir names it, else ~/Pictures.
std::string userPicturesFolder();

} // namespace pv::desktop
