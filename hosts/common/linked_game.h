#pragma once
// What a host needs of the game it carries: how to make its application object, and what the
// game does with the host's four callbacks. Hosts call the callbacks on the frame thread.

#include "platform/host/engine.h"

#include <functional>
#include <string>

namespace pv::hosts {

struct Game {
    engine::ApplicationFactory makeApplication;
    /// The banner room as the host's decimal text.
    std::function<void(const std::string&)> bannerRoom;
    std::function<void()> videoAdAvailable;
    std::function<void()> videoAdShown;
    std::function<void()> shareDone;
};

/// The game linked into this host: the real game when it is built, else the test application.
Game linkedGame();

} // namespace pv::hosts
