// Links the test application into a host, in place of the game.
#include "tests/hosts/app/test_application.h"

namespace pv::hosts {

Game linkedGame() { return testapp::game(); }

} // namespace pv::hosts
