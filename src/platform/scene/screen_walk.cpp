#include "platform/scene/screen_walk.h"

namespace pv {
namespace {
void walk(const Node& node, bool visible, std::vector<ScreenItem>& out) {
    visible = visible && node.visible();
    auto& kids = node.children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z() < 0; ++i) walk(*kids[i], visible, out);
    if (node.kind() != NodeKind::None)
        out.push_back({node.kind(), node.worldBox(), visible, node.opacity(), node.tag(), &node});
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
