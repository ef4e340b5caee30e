// Stand-in players of the chapter scenes, until each chapter's own play test registers its
// players: a chapter's first scene is opened from the map, a later one directly from the
// hand-over globals its scene before would leave; each must still lead out to the map after
// rough play.
#include "app/globals.h"
#include "chapters/stall_shelves/phase2_shopping.h"
#include "chapters/treats_uniform/phase7_cakeview1.h"
#include "chapters/treats_uniform/phase7_cakeview2.h"
#include "chapters/treats_uniform/phase7_candyView1.h"
#include "chapters/treats_uniform/phase7_candyView2.h"
#include "tools/rough/scene_plays.h"

namespace {
using pv::rough::leadsToTheMap;
using pv::rough::opensDirectly;
using pv::rough::Play;
using pv::rough::RegisterScenePlay;

template <int chapter> void fromTheMap(Play& play) { pv::rough::openChapter(play, chapter); }

const RegisterScenePlay stall{{"Phase_1", fromTheMap<1>, leadsToTheMap, true}};
const RegisterScenePlay shelves{{"Phase2_View1_ZigPuzzel", fromTheMap<2>, leadsToTheMap, true}};
const RegisterScenePlay counter{{"phase3_foodview", fromTheMap<3>, leadsToTheMap, true}};
const RegisterScenePlay cleaning{{"Phase4", fromTheMap<4>, leadsToTheMap, true}};
const RegisterScenePlay yard{{"Phase6", fromTheMap<6>, leadsToTheMap, true}};
const RegisterScenePlay treats{{"phase7_selectionView", fromTheMap<7>, leadsToTheMap, true}};
const RegisterScenePlay dressUp{{"phase8_dressup", fromTheMap<8>, leadsToTheMap, true}};

const RegisterScenePlay lists{{"Phase2_View2_shoppingView",
                               opensDirectly(
                                   "Phase2_View2_shoppingView",
                                   [] {
                                       Phase_runningView = 2;
                                       runningView = FlowShoppingList;
                                       Phase2_MainBunch = 2;
                                   },
                                   Phase2_View2_shoppingView::scene),
                               leadsToTheMap, true}};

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

const RegisterScenePlay cakeMaking{{"phase7_cakeview1",
                                    opensDirectly("phase7_cakeview1", treatsChapter, phase7_cakeview1::scene),
                                    leadsToTheMap, true}};
const RegisterScenePlay cakeBoxing{
    {"phase7_cakeview2", opensDirectly("phase7_cakeview2", threeCakes, phase7_cakeview2::scene), leadsToTheMap, true}};
const RegisterScenePlay candySorting{{"phase7_candyView1",
                                      opensDirectly("phase7_candyView1", treatsChapter, phase7_candyView1::scene),
                                      leadsToTheMap, true}};
const RegisterScenePlay candyBags{{"phase7_candyView2",
                                   opensDirectly("phase7_candyView2", treatsChapter, phase7_candyView2::scene),
                                   leadsToTheMap, true}};

} // namespace
