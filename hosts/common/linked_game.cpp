// Links the real game into a host.
#include "hosts/common/linked_game.h"

#include "app/game_application.h"
#include "app/host_callbacks.h"

namespace pv::hosts {

Game linkedGame() {
    return Game{
        [] { return makeGameApplication(); },
        [](const std::string& text) { onBannerRoom(text); },
        [] { onVideoAdAvailable(); },
        [] { onVideoAdShown(); },
        [] { onShareDone(); },
    };
}

} // namespace pv::hosts
