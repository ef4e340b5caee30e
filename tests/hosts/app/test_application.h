#pragma once
// The test application: a stand-in for the game that the host tests run, and that the hosts
// carry while the game is not built. It shows one blue card in the middle of the screen and
// records everything it receives; a touch on the card makes every host call the game can make.

#include "hosts/common/linked_game.h"
#include "platform/base/geometry.h"

#include <string>
#include <vector>

namespace pv::testapp {

/// The card, in design units: 200 x 200 around the centre of the screen, colour #3FA9F5.
inline constexpr Rect kCard{412, 284, 200, 200};
inline constexpr const char* kCardPicture = "card.png";

/// What the application received, one line each, as "touch began 0 512 384 on the frame
/// thread": kept in memory and appended to test-application.log in the writable folder, so
/// that a host test in another language can read it too.
class Record {
public:
    static void add(const std::string& what);
    static std::vector<std::string> lines();
    static void clear();
};

/// The test application and its callbacks.
hosts::Game game();

} // namespace pv::testapp
