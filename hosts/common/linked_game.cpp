// Links the real game into a host.
#include "hosts/common/linked_game.h"

#include "app/game_application.h"
#include "app/host_callbacks.h"
#include "app/language.h"
#include "platform/host/device.h"

namespace pv::hosts {

Game linkedGame() {
    return Game{
        [] {
            // The host has read the device's language before the surface exists.
            setDeviceLanguageOverride(host::deviceLanguage());
            return makeGameApplication();
        },
        [](const std::string& text) { onBannerRoom(text); },
        [] { onVideoAdAvailable(); },
        [] { onVideoAdShown(); },
        [] { onShareDone(); },
    };
}

} // namespace pv::hosts
