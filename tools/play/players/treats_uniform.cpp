// The players of chapters 7 and 8: the treat choice, cakes, candies and the dress-up.
// Stand-ins for now: a chapter's first scene is opened from the map, a later one directly from
// the hand-over globals its scene before would leave; each must still lead out to the map.
#include "app/globals.h"
#include "chapters/treats_uniform/phase7_cakeview1.h"
#include "chapters/treats_uniform/phase7_cakeview2.h"
#include "chapters/treats_uniform/phase7_candyView1.h"
#include "chapters/treats_uniform/phase7_candyView2.h"
#include "tools/play/players/players.h"

namespace pv::play {
namespace {

void treatsChapter() { Phase_runningView = 7; }

// Three cakes as cake making hands them to boxing.
void threeCakes() {
    Phase_runningView = 7;
    runningView = FlowCake;
    Cake_type = {0, 1, 2, 1};
    ph7_flavour = {0, 1, 2, 3};
    ph7_cream = {0, 2, 1, 3};
    ph7_decoration = {0, 1, 3, 2};
    ph7_text = {0, 1, 2, 1};
}

} // namespace

std::vector<ScenePlay> treatsUniformPlays() {
    return {
        {"phase7_selectionView", [](Play& p) { openChapter(p, 7); }, leadsToTheMap, true},
        {"phase7_cakeview1", opensDirectly("phase7_cakeview1", treatsChapter, phase7_cakeview1::scene), leadsToTheMap,
         true},
        {"phase7_cakeview2", opensDirectly("phase7_cakeview2", threeCakes, phase7_cakeview2::scene), leadsToTheMap,
         true},
        {"phase7_candyView1", opensDirectly("phase7_candyView1", treatsChapter, phase7_candyView1::scene),
         leadsToTheMap, true},
        {"phase7_candyView2", opensDirectly("phase7_candyView2", treatsChapter, phase7_candyView2::scene),
         leadsToTheMap, true},
        {"phase8_dressup", [](Play& p) { openChapter(p, 8); }, leadsToTheMap, true},
    };
}

} // namespace pv::play
