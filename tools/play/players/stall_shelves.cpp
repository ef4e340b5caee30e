// The players of chapters 1 and 2: the fresh-food stall, the shelf puzzle and the shopping lists.
// Stand-ins for now: a chapter's first scene is opened from the map, a later one directly from
// the hand-over globals its scene before would leave; each must still lead out to the map.
#include "app/globals.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "tools/play/players/players.h"

namespace pv::play {
namespace {

void shoppingListChapter() {
    Phase_runningView = 2;
    runningView = FlowShoppingList;
    Phase2_MainBunch = 2;
}

} // namespace

std::vector<ScenePlay> stallShelvesPlays() {
    return {
        {"Phase_1", [](Play& p) { openChapter(p, 1); }, leadsToTheMap, true},
        {"Phase2_View1_ZigPuzzel", [](Play& p) { openChapter(p, 2); }, leadsToTheMap, true},
        {"Phase2_View2_shoppingView",
         opensDirectly("Phase2_View2_shoppingView", shoppingListChapter, Phase2_View2_shoppingView::scene),
         leadsToTheMap, true},
    };
}

} // namespace pv::play
