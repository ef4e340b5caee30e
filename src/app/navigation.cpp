/*
 * Maps each destination to the scene() function of the class that implements it. The chapter and
 * checkout headers are included here, so callers need only the navigation header and depend on
 * none of those classes.
 */
#include "app/navigation.h"

#include "chapters/stall_shelves/phase1_stall.h"
#include "chapters/stall_shelves/phase2_puzzle.h"
#include "chapters/treats_uniform/phase7_selectionView.h"
#include "chapters/treats_uniform/phase8_dressup.h"
#include "chapters/upkeep_parking/cleaning/shop_cleaning.h"
#include "chapters/upkeep_parking/food_counter/food_counter.h"
#include "chapters/upkeep_parking/parking_level_map.h"
#include "chapters/upkeep_parking/recycling/recycling_yard.h"
#include "checkout/Laser_Print_view.h"
#include "checkout/Shoping_view.h"
#include "menus/chapter_map.h"
#include "menus/main_screen.h"

pv::Ref<pv::Scene> openingScene() { return mainscreen::scene(); }
pv::Ref<pv::Scene> chapterMapScene() { return Levelscreen::scene(); }

// The first scene of each chapter.
pv::Ref<pv::Scene> chapterScene(int chapter) {
    // A new chapter needs its case here as well as its include above.
    switch (chapter) {
    case 1: return Phase_1::scene();
    case 2: return Phase2_View1_ZigPuzzel::scene();
    case 3: return phase3_foodview::scene();
    case 4: return Phase4::scene();
    case 5: return Phase5_LevelSelection::scene();
    case 6: return Phase6::scene();
    case 7: return phase7_selectionView::scene();
    case 8: return phase8_dressup::scene();
    // Numbers such as 0 or 9 end here, so a caller with an unchecked number must test for null
    // before using the scene.
    default: return nullptr;
    }
}

pv::Ref<pv::Scene> weighingScene() { return Shoping_view::scene(); }
pv::Ref<pv::Scene> scannerScene() { return Laser_Print_view::scene(); }
