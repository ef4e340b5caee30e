#pragma once
// The one renderer: OpenGL ES 2, batched, premultiplied alpha. Nodes hand it textured triangles
// already in design space (1024 x 768, origin bottom left); it maps design space onto the
// surface, merges consecutive draws that share a texture and blend into one call, and drops
// what lies wholly off screen or is fully transparent.

#include "platform/base/color.h"
#include "platform/base/geometry.h"

#include <cstdint>
#include <memory>

namespace pv::render {

class Texture;

/// One vertex: position in design space, texture coordinates, premultiplied colour.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class Blend : uint8_t {
    Premultiplied, // the normal case: src + dst * (1 - src alpha)
    Additive,      // glowing particles: src + dst
    Opaque,        // backgrounds with no transparency: no blending at all
};

struct DrawStats {
    int drawCalls = 0;
    int quads = 0;
    int culled = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame on a surface of that many pixels, showing the design rectangle
    /// `design` stretched to fill it.
    virtual void beginFrame(int pixelWidth, int pixelHeight, Size design) = 0;
    virtual void clear(Color4F color) = 0;
    /// Draws what is batched and finishes the frame.
    virtual void endFrame() = 0;

    /// Four vertices in the order bottom-left, bottom-right, top-left, top-right.
    /// A null texture draws plain colour.
    virtual void drawQuad(const Texture* texture, const Vertex (&quad)[4], Blend blend = Blend::Premultiplied) = 0;
    /// Indexed triangles, for skeletons, nine-slice pictures and particles.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                               int indexCount, Blend blend = Blend::Premultiplied) = 0;

    /// Clipping in design space; nested rectangles intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;

    /// Sends what is batched now (before reading pixels or switching targets).
    virtual void flush() = 0;

    virtual DrawStats stats() const = 0;
};

} // namespace pv::render
