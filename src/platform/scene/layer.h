#pragma once
// Layers: screen-sized nodes that take the finger and the back key. A scene's story is
// written in a Layer subclass that overrides the touch handlers it needs.

#include "platform/scene/node.h"

namespace pv {

/// The screen in design units.
constexpr Size kDesignSize{1024, 768};

/// A screen-sized node. Its anchor (the centre) is the pivot of scaling and rotation but does
/// not move it: position (0, 0) covers the screen. With touch on, it receives the followed
/// finger in its own space, unless a menu item took that touch first; with the back key on,
/// the back key.
class Layer : public Node {
public:
    Layer();
    static Ref<Layer> create() { return pv::create<Layer>(); }

    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool touchEnabled() const { return touchEnabled_; }
    void setBackKeyEnabled(bool on) { backKeyEnabled_ = on; }
    bool backKeyEnabled() const { return backKeyEnabled_; }

    /// The followed finger, in this layer's space.
    virtual void touchBegan(Vec2 point) { (void)point; }
    virtual void touchMoved(Vec2 point) { (void)point; }
    virtual void touchEnded(Vec2 point) { (void)point; }
    /// A touch the system took away; by default it ends like a release.
    virtual void touchCancelled(Vec2 point) { touchEnded(point); }
    virtual void backKeyPressed() {}

private:
    bool touchEnabled_ = false;
    bool backKeyEnabled_ = false;
};

/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    explicit LayerColor(Color4B color = {0, 0, 0, 0});
    static Ref<LayerColor> create(Color4B color) { return pv::create<LayerColor>(color); }
    void draw(DrawContext& ctx, const Affine& toWorld) override;
};

} // namespace pv
