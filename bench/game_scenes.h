#pragma once
// Every scene of the game, as the benchmarks open it: the hand-over globals set as the scene
// before leaves them, then the scene made as the game makes it. The checkout scenes come once
// for each flow they serve, each after the scanner of its flow, which writes the customer and
// the goods that the cash drawer and the bag packing read.

#include "platform/scene/scene.h"

#include <functional>
#include <string>
#include <vector>

namespace pv::bench {

struct GameScene {
    /// The scene's class, with the flow or level where one class serves several ("BagPackingView
    /// candy"); the benchmarks' tables use it.
    std::string name;
    /// The class name of the scene that must be on show once it is made.
    std::string className;
    /// Sets the globals the scene before would leave.
    std::function<void()> handOver;
    std::function<Ref<Scene>()> make;
    /// Seconds the scene stays by itself before it changes to another (the splash); 0 for
    /// one that waits for the child.
    double lifetime = 0;
};

/// Every scene, in the order a child meets them.
const std::vector<GameScene>& gameScenes();

} // namespace pv::bench
