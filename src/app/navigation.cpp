#include "app/navigation.h"

#include "chapters/upkeep_parking/cleaning/shop_cleaning.h"
#include "chapters/upkeep_parking/food_counter/food_counter.h"
#include "chapters/upkeep_parking/parking_level_map.h"
#include "chapters/upkeep_parking/recycling/recycling_yard.h"
#include "menus/chapter_map.h"
#include "menus/main_screen.h"

pv::Ref<pv::Scene> openingScene() { return mainscreen::scene(); }
pv::Ref<pv::Scene> chapterMapScene() { return Levelscreen::scene(); }

// The first scene of each chapter; chapters join here as they are built.
pv::Ref<pv::Scene> chapterScene(int chapter) {
    switch (chapter) {
    case 3: return phase3_foodview::scene();
    case 4: return Phase4::scene();
    case 5: return Phase5_LevelSelection::scene();
    case 6: return Phase6::scene();
    default: return nullptr;
    }
}
