/*
 * Puts fixed values straight into the game's shared globals, so call it before a scene reads them.
 */
#include "tools/play/hand_overs.h"

#include "app/globals.h"

namespace pv::play {

void threeCakesMade() {
    Phase_runningView = 7;
    runningView = FlowCake;
    Cake_type = {0, 1, 2, 1};
    ph7_flavour = {0, 1, 2, 3};
    ph7_cream = {0, 2, 1, 3};
    ph7_decoration = {0, 1, 3, 2};
    ph7_text = {0, 1, 2, 1};
}

} // namespace pv::play
