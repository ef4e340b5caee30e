/*
 * Flattens a node tree into a list in drawing order by walking it recursively, and works out for
 * each listed node its box and the area it surely covers. Hidden nodes are listed too, marked as
 * not visible.
 */
#include "platform/scene/screen_walk.h"

#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

#include <algorithm>

namespace pv {
namespace {

Rect cover(const Node& node) {
    if (node.kind() == NodeKind::Skeleton) return node.worldBox();
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    if (!sprite || !sprite->texture() || dynamic_cast<const NineSliceSprite*>(sprite)) return {};
    if (dynamic_cast<const MenuItem*>(node.parent()) || sprite->texture()->opaque()) return node.worldBox();
    // The opaque middle of the part of the texture shown, in the sprite's own pixels.
    const Rect shown = sprite->textureRect(), core = sprite->texture()->opaqueRect();
    // Intersects the two rectangles, then moves the result to the sprite's own origin. With 100 to
    // 200 shown and an opaque core of 120 to 170, local x runs from 20 to 70; flipped, it starts
    // at 100 - 70 = 30.
    const float x0 = std::max(shown.minX(), core.minX()), x1 = std::min(shown.maxX(), core.maxX());
    const float y0 = std::max(shown.minY(), core.minY()), y1 = std::min(shown.maxY(), core.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    Rect local{x0 - shown.minX(), y0 - shown.minY(), x1 - x0, y1 - y0};
    if (sprite->flippedX()) local.origin.x = shown.size.width - local.maxX();
    if (sprite->flippedY()) local.origin.y = shown.size.height - local.maxY();
    return node.nodeToWorld().applyRect(local);
}

void walk(const Node& node, bool visible, std::vector<ScreenItem>& out) {
    visible = visible && node.visible();
    auto& kids = node.children();
    size_t i = 0;
    // Children with a negative z are drawn before their parent. The loop stops at the first other
    // child, so the list must be sorted by z.
    for (; i < kids.size() && kids[i]->z() < 0; ++i) walk(*kids[i], visible, out);
    if (node.kind() != NodeKind::None)
        out.push_back({node.kind(), node.worldBox(), visible, node.opacity(), node.tag(), &node, cover(node)});
    for (; i < kids.size(); ++i) walk(*kids[i], visible, out);
}
} // namespace

std::vector<ScreenItem> walkScreen(const Node& root) {
    std::vector<ScreenItem> out;
    walk(root, true, out);
    return out;
}

const char* kindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Picture: return "picture";
    case NodeKind::Text: return "text";
    case NodeKind::Skeleton: return "skeleton";
    case NodeKind::None: break;
    }
    return "node";
}

} // namespace pv
