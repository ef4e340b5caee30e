#include "app/navigation.h"

// The title screen, the map and the chapters join here as they are built.
pv::Ref<pv::Scene> openingScene() { return pv::Scene::create(); }
pv::Ref<pv::Scene> chapterMapScene() { return pv::Scene::create(); }
pv::Ref<pv::Scene> chapterScene(int) { return nullptr; }
