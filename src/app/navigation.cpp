#include "app/navigation.h"

#include "chapters/treats_uniform/phase7_selectionView.h"
#include "chapters/treats_uniform/phase8_dressup.h"

// The title screen, the map and the chapters join here as they are built.
pv::Ref<pv::Scene> openingScene() { return pv::Scene::create(); }
pv::Ref<pv::Scene> chapterMapScene() { return pv::Scene::create(); }
pv::Ref<pv::Scene> chapterScene(int chapter) {
    switch (chapter) {
    case 7: return phase7_selectionView::scene();
    case 8: return phase8_dressup::scene();
    default: return nullptr;
    }
}
pv::Ref<pv::Scene> checkoutScene() { return nullptr; }
