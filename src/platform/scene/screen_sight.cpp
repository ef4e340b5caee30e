/*
 * Measures how much of a node can be seen by painting its box twice in flat id colours: first the
 * node alone, then the whole tree clipped to the screen. Each pixel that the node owns in the
 * first image is looked up at the same place in the second, and the id there tells whether it is
 * shown, off the screen or covered by another node. Ids are indices into a list that grows while
 * the second pass paints.
 */
#include "platform/scene/screen_sight.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace pv {
namespace {

// A pixel counts as drawn where the picture is at least half opaque there.
constexpr float kOpaqueEnough = 0.5f;
// Pixels a design unit: at least this many along the box's shorter side, so that a small
// thing is measured as finely as a large one, and no more than kMostDensity a unit.
constexpr float kFewestPixelsAcross = 64;
constexpr float kMostDensity = 4;
constexpr int kMostPixelsAcross = 2048;

// The id goes into 24 bits of colour, lowest byte in red: id 258 becomes (2, 1, 0), and idAt puts
// it together again.
Color3B colourOf(uint32_t id) {
    return {static_cast<uint8_t>(id & 0xff), static_cast<uint8_t>((id >> 8) & 0xff),
            static_cast<uint8_t>((id >> 16) & 0xff)};
}

// An unpainted pixel reads as 0, so no node may have the id 0.
uint32_t idAt(const uint8_t* pixel) {
    if (pixel[3] == 0) return 0;
    return static_cast<uint32_t>(pixel[0]) | static_cast<uint32_t>(pixel[1]) << 8 |
           static_cast<uint32_t>(pixel[2]) << 16;
}

bool holds(const Node& ancestor, const Node& node) {
    for (const Node* p = node.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

} // namespace

std::optional<Sight> measureSight(render::Renderer& renderer, Node& root, const Node& thing, const Rect& screen,
                                  const std::function<bool(const Node&)>& hides) {
    const Rect box = thing.worldBox();
    if (box.size.width <= 0 || box.size.height <= 0) return Sight{};
    // A box of 32 by 100 units gets 64 / 32 = 2 pixels a unit, a target of 64 by 200; one of 400
    // by 300 stays at 1.
    const float density =
        std::clamp(kFewestPixelsAcross / std::min(box.size.width, box.size.height), 1.0f, kMostDensity);
    const int width = std::clamp(static_cast<int>(std::ceil(box.size.width * density)), 1, kMostPixelsAcross);
    const int height = std::clamp(static_cast<int>(std::ceil(box.size.height * density)), 1, kMostPixelsAcross);
    auto target = renderer.createTarget(width, height);
    if (!target || !renderer.beginIdPass(kOpaqueEnough)) return std::nullopt;

    constexpr uint32_t kThing = 1;
    auto pass = [&](const std::function<bool(const Node&)>& paints, bool clipToScreen) {
        renderer.pushTarget(*target, box);
        renderer.clear({0, 0, 0, 0});
        if (clipToScreen) renderer.pushClip(screen);
        DrawContext ctx{renderer, &paints};
        root.visit(ctx, Affine::identity());
        if (clipToScreen) renderer.popClip();
        renderer.popTarget();
        return target->read();
    };
    const Image alone = pass(
        [&](const Node& n) {
            if (&n != &thing) return false;
            renderer.setIdColour(colourOf(kThing));
            return true;
        },
        false);
    // The null entry takes up id 0, so that an id is also its node's index; the thing has id 1.
    std::vector<const Node*> byId{nullptr, &thing};
    const Image whole = pass(
        [&](const Node& n) {
            if (&n == &thing) {
                renderer.setIdColour(colourOf(kThing));
                return true;
            }
            // Nodes below the thing in the tree are not painted, so they never count as hiding it.
            if (holds(thing, n) || !hides(n)) return false;
            renderer.setIdColour(colourOf(static_cast<uint32_t>(byId.size())));
            byId.push_back(&n);
            return true;
        },
        true);
    renderer.endIdPass();

    Sight sight;
    std::map<uint32_t, int> over;
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = alone.row(y);
        const uint8_t* w = whole.row(y);
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            if (idAt(a + x * 4) != kThing) continue;
            ++sight.own;
            // The thing paints in both passes, so an empty pixel in the second is one that the
            // screen clip cut away.
            const uint32_t id = idAt(w + x * 4);
            if (id == kThing)
                ++sight.shown;
            else if (id == 0)
                ++sight.offScreen;
            else if (id < byId.size())
                ++over[id];
        }
    }
    for (const auto& [id, pixels] : over) sight.hiddenBy.emplace_back(byId[id], pixels);
    std::sort(sight.hiddenBy.begin(), sight.hiddenBy.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    return sight;
}

} // namespace pv
