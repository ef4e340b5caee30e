#include "app/navigation.h"

#include "chapters/stall_shelves/phase1_stall.h"
#include "chapters/stall_shelves/phase2_puzzle.h"
#include "chapters/upkeep_parking/parking_level_map.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "menus/chapter_map.h"
#include "menus/main_screen.h"

pv::Ref<pv::Scene> openingScene() { return mainscreen::scene(); }
pv::Ref<pv::Scene> chapterMapScene() { return Levelscreen::scene(); }

// The first scene of each chapter; chapters join here as they are built.
pv::Ref<pv::Scene> chapterScene(int chapter) {
    switch (chapter) {
    case 1: return Phase_1::scene();
    case 2: return Phase2_View1_ZigPuzzel::scene();
    case 5: return Phase5_LevelSelection::scene();
    default: return nullptr;
    }
}

pv::Ref<pv::Scene> weighingScene() { return Shoping_view::scene(); }
pv::Ref<pv::Scene> scannerScene() { return Laser_Print_view::scene(); }
