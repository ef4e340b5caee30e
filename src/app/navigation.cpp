#include "app/navigation.h"

#include "menus/chapter_map.h"
#include "menus/main_screen.h"

// The chapters join here as they are built.
pv::Ref<pv::Scene> openingScene() { return mainscreen::scene(); }
pv::Ref<pv::Scene> chapterMapScene() { return Levelscreen::scene(); }
pv::Ref<pv::Scene> chapterScene(int) { return nullptr; }
