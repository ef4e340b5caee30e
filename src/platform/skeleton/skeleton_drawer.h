#pragma once
// Turns a posed skeleton into textured triangles for the renderer: one draw for each run of
// slots, in drawing order, whose pictures share an atlas page. Its buffers are sized once
// for the skeleton's slots, so drawing allocates nothing.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/render/renderer.h"
#include "platform/skeleton/skeleton.h"

#include <cstdint>
#include <vector>

namespace pv::skeleton {

class SkeletonDrawer {
public:
    explicit SkeletonDrawer(const SkeletonData& data);

    /// Draws every slot that shows a picture. `pages` holds the texture of each atlas page
    /// (null for one that could not be had: its pictures are left out); `toDesign` maps
    /// skeleton space to design space; `tint` (opacity in alpha, not premultiplied)
    /// multiplies every slot's colour.
    void draw(render::Renderer& renderer, const Skeleton& skeleton, const std::vector<const render::Texture*>& pages,
              const Affine& toDesign, Color4F tint);

private:
    std::vector<render::Vertex> vertices_;
    std::vector<uint16_t> indices_; // two triangles a quad, counting from the run's first vertex
};

} // namespace pv::skeleton
