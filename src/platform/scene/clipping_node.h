#pragma once
// Shows its children only inside its own content rectangle (a window onto a list, say).

#include "platform/scene/node.h"

namespace pv {

class ClippingNode : public Node {
public:
    static Ref<ClippingNode> create(Size size) {
        auto n = pv::create<ClippingNode>();
        n->setContentSize(size);
        return n;
    }
    void visit(DrawContext& ctx, const Affine& parentToWorld) override;
};

} // namespace pv
