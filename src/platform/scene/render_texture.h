#pragma once
// A picture drawn from a node tree: the photo of a scene. It draws a tree into an offscreen
// target, shows the result like a sprite, and saves it as a PNG.

#include "platform/scene/sprite.h"

namespace pv {

class RenderTexture : public Sprite {
public:
    RenderTexture(int pixelWidth, int pixelHeight) : w_(pixelWidth), h_(pixelHeight) {}
    /// A target of that many pixels; it needs the renderer, so it is made on the frame thread.
    static Ref<RenderTexture> create(int pixelWidth, int pixelHeight) {
        return pv::create<RenderTexture>(pixelWidth, pixelHeight);
    }
    bool init() override;

    /// Clears the target to `clearColor` and draws the tree into it, showing the design
    /// rectangle `design` (by default the whole screen). The tree's own place on screen counts.
    bool render(Node& tree, Color4F clearColor = {0, 0, 0, 0}, Rect design = {0, 0, 1024, 768});
    /// Saves what was drawn (alpha kept), written through a temporary file. False on failure.
    bool savePng(const std::string& path);
    /// What was drawn, rows from the top, not premultiplied.
    Image image();
    bool valid() const { return target_ != nullptr; }

private:
    int w_, h_;
    std::shared_ptr<render::RenderTarget> target_;
};

} // namespace pv
