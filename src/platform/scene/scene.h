#pragma once
// A scene: the root of what is on screen. Screen-sized; its anchor is the pivot of scaling
// (the banner fit scales the whole scene about its top edge) but does not move it.

#include "platform/scene/layer.h"

namespace pv {

class Scene : public Node {
public:
    Scene();
    static Ref<Scene> create() { return pv::create<Scene>(); }
    /// A new scene holding the one layer, as every screen of the game is made.
    static Ref<Scene> with(const Ref<Node>& layer);

    /// The name the scene goes by: the class name of its first layer ("Phase_1").
    std::string title() const;
};

} // namespace pv
