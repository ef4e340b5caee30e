#include "app/navigation.h"

#include "chapters/stall_shelves/phase1_stall.h"
#include "chapters/stall_shelves/phase2_puzzle.h"

// The title screen, the map and the chapters join here as they are built.
pv::Ref<pv::Scene> openingScene() { return pv::Scene::create(); }
pv::Ref<pv::Scene> chapterMapScene() { return pv::Scene::create(); }

pv::Ref<pv::Scene> chapterScene(int chapter) {
    switch (chapter) {
    case 1: return Phase_1::scene();
    case 2: return Phase2_View1_ZigPuzzel::scene();
    default: return nullptr;
    }
}

// The checkout counter joins here.
pv::Ref<pv::Scene> weighingScene() { return nullptr; }
pv::Ref<pv::Scene> scannerScene() { return nullptr; }
