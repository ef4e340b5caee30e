/*
 * Pushes the node's content rectangle, in world space, as a clip around the base visit and pops it
 * afterwards, which keeps the two calls paired.
 */
#include "platform/scene/clipping_node.h"

#include "platform/render/renderer.h"

namespace pv {

void ClippingNode::visit(DrawContext& ctx, const Affine& parentToWorld) {
    if (!visible()) return;
    Affine world = parentToWorld * nodeToParent();
    Size s = contentSize();
    ctx.renderer.pushClip(world.applyRect({0, 0, s.width, s.height}));
    Node::visit(ctx, parentToWorld);
    ctx.renderer.popClip();
}

} // namespace pv
