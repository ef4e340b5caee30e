#pragma once
// The one way between chapters: the map, the panel and the title open scenes through these,
// so that no scene includes another chapter's scene.

#include "platform/scene/scene.h"

/// The first scene after start-up: the title screen.
pv::Ref<pv::Scene> openingScene();
/// The chapter map.
pv::Ref<pv::Scene> chapterMapScene();
/// The first scene of a chapter 1 to 8; null for any other number.
pv::Ref<pv::Scene> chapterScene(int chapter);
/// The checkout's first scenes: the weighing scale (the stall's goods) and the belt scanner
/// (every other flow).
pv::Ref<pv::Scene> weighingScene();
pv::Ref<pv::Scene> scannerScene();
