#include "app/navigation.h"

#include "chapters/upkeep_parking/parking_level_map.h"
#include "menus/chapter_map.h"
#include "menus/main_screen.h"

pv::Ref<pv::Scene> openingScene() { return mainscreen::scene(); }
pv::Ref<pv::Scene> chapterMapScene() { return Levelscreen::scene(); }

// The first scene of each chapter; chapters join here as they are built.
pv::Ref<pv::Scene> chapterScene(int chapter) {
    switch (chapter) {
    case 5: return Phase5_LevelSelection::scene();
    default: return nullptr;
    }
}
