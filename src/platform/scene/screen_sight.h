#pragma once
// How much of a node's own picture a child can see: the renderer's id pass over the node's
// box, once with the node alone and once with the whole tree, each node in a flat colour of
// its own. What the node itself draws, as drawn, is what counts, so a small picture drawn over
// it hides it as surely as a large one.

#include "platform/render/renderer.h"
#include "platform/scene/node.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pv {

struct Sight {
    /// Pixels of the node's own picture, drawn alone (at least half opaque).
    int own = 0;
    /// Of those, the ones that it still shows with the whole tree drawn, on the screen.
    int shown = 0;
    /// Of those, the ones off the screen.
    int offScreen = 0;
    /// What hides the rest on the screen, the most pixels first.
    std::vector<std::pair<const Node*, int>> hiddenBy;
    /// Shown of own; 0 for a node that draws nothing.
    float fraction() const { return own > 0 ? static_cast<float>(shown) / static_cast<float>(own) : 0.0f; }
};

/// Measures `thing`, drawn as part of `root` (a scene), on a screen showing the design
/// rectangle `screen`. `hides` answers whether a node's picture counts as hiding what lies
/// beneath it; the thing's own children never do. Between frames, with the renderer's context
/// current; nothing when the renderer paints no ids.
std::optional<Sight> measureSight(render::Renderer& renderer, Node& root, const Node& thing, const Rect& screen,
                                  const std::function<bool(const Node&)>& hides);

} // namespace pv
