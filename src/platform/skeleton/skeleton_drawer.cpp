/*
 * Draws a posed skeleton as textured quads, merging neighbours in draw order that share a texture
 * into one renderer call. The constructor sizes the buffers for one quad per slot and fills the
 * indices once; each draw rewrites only the vertices, from the front again after every flush.
 */
#include "platform/skeleton/skeleton_drawer.h"

#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace pv::skeleton {
namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

SkeletonDrawer::SkeletonDrawer(const SkeletonData& data) {
    size_t quads = data.slots().size();
    vertices_.resize(quads * 4);
    indices_.resize(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        const uint16_t pattern[6] = {0, 1, 2, 2, 1, 3}; // bottom-left, bottom-right, top-left, top-right
        // Quad 2 starts at vertex 8, so its triangles are 8, 9, 10 and 10, 9, 11, sharing the
        // diagonal.
        for (size_t i = 0; i < 6; ++i) indices_[q * 6 + i] = static_cast<uint16_t>(base + pattern[i]);
    }
}

void SkeletonDrawer::draw(render::Renderer& renderer, const Skeleton& skeleton,
                          const std::vector<const render::Texture*>& pages, const Affine& toDesign, Color4F tint) {
    const SkeletonData& data = skeleton.data();
    const render::Texture* runTexture = nullptr;
    int runQuads = 0;
    auto flush = [&] {
        if (runQuads > 0)
            renderer.drawTriangles(runTexture, vertices_.data(), runQuads * 4, indices_.data(), runQuads * 6);
        runQuads = 0;
    };
    Vec2 corners[4];
    for (int slotIndex : skeleton.drawOrder()) {
        const Slot& slot = skeleton.slots()[static_cast<size_t>(slotIndex)];
        if (!skeleton.attachmentCorners(slotIndex, corners)) continue;
        const RegionAttachment& att = data.attachments()[static_cast<size_t>(slot.attachment)];
        const render::Texture* texture = pages[static_cast<size_t>(att.page)];
        if (!texture) continue;
        float a = tint.a * slot.color.a * att.color.a;
        // Alpha that would round to byte 0 is skipped before the texture check, so an invisible
        // picture never splits a run.
        if (a * 255.0f < 0.5f) continue;
        if (texture != runTexture) {
            // The pending quads belong to the old texture, so they must go out before runTexture
            // changes.
            flush();
            runTexture = texture;
        }
        // Premultiplied, as the renderer blends.
        uint8_t r = toByte(tint.r * slot.color.r * att.color.r * a);
        uint8_t g = toByte(tint.g * slot.color.g * att.color.g * a);
        uint8_t b = toByte(tint.b * slot.color.b * att.color.b * a);
        uint8_t alpha = toByte(a);
        bool flipV = texture->rowsBottomUp();
        render::Vertex* v = &vertices_[static_cast<size_t>(runQuads) * 4];
        for (size_t i = 0; i < 4; ++i) {
            Vec2 p = toDesign.apply(corners[i]);
            float tv = att.uvs[i * 2 + 1];
            // Stored v runs from the top edge; for bottom-up rows 0.25 becomes 0.75.
            v[i] = {p.x, p.y, att.uvs[i * 2], flipV ? 1 - tv : tv, r, g, b, alpha};
        }
        ++runQuads;
    }
    // Sends the last run, which no texture change follows.
    flush();
}

} // namespace pv::skeleton
