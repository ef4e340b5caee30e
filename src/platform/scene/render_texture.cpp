/*
 * Draws a node tree into an offscreen target whose texture this sprite shows. The target is made
 * once in init; without one, render and savePng return false and image returns an empty picture.
 */
#include "platform/scene/render_texture.h"

#include "platform/base/log.h"
#include "platform/scene/director.h"

namespace pv {

bool RenderTexture::init() {
    if (auto* r = director().renderer()) target_ = r->createTarget(w_, h_);
    if (!target_) {
        logf("Render texture %d x %d: no renderer to draw with", w_, h_);
        setContentSize({static_cast<float>(w_), static_cast<float>(h_)});
        return true;
    }
    setTexture(target_->texture());
    return true;
}

bool RenderTexture::render(Node& tree, Color4F clearColor, Rect design) {
    auto* r = director().renderer();
    if (!r || !target_) return false;
    r->pushTarget(*target_, design);
    r->clear(clearColor);
    DrawContext ctx{*r};
    // The tree is drawn at its place on screen, so the transforms of its ancestors are handed to
    // visit, or identity for a root.
    Affine parentToWorld = tree.parent() ? tree.parent()->nodeToWorld() : Affine::identity();
    tree.visit(ctx, parentToWorld);
    r->popTarget();
    r->flush();
    return true;
}

bool RenderTexture::savePng(const std::string& path) { return target_ && target_->savePng(path); }

Image RenderTexture::image() {
    if (!target_) return {};
    Image img = target_->read();
    img.unpremultiply();
    return img;
}

} // namespace pv
