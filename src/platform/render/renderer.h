#pragma once
// The one renderer: OpenGL ES 2, batched, premultiplied alpha. Nodes hand it textured triangles
// already in design space (1024 x 768, origin bottom left); it maps design space onto the
// surface, merges consecutive draws that share a texture and blend into one call, and drops
// what lies wholly off screen or is fully transparent.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/base/image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pv::render {

class Texture;
using TextureRef = std::shared_ptr<Texture>;

/// One vertex: position in design space, texture coordinates, premultiplied colour.
/// Texture coordinates run from 0 to 1 with (0, 0) at the top-left pixel of a picture, as
/// atlas files count; a render target's texture has it bottom left (see visibleQuad).
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class Blend : uint8_t {
    Premultiplied, // the normal case: src + dst * (1 - src alpha)
    Additive,      // glowing particles: src + dst
    Opaque,        // pictures with no transparency: no blending at all (a draw whose vertices
                   // are not all fully opaque is blended as Premultiplied instead)
};

struct DrawStats {
    int drawCalls = 0;
    int quads = 0;  // quads and triangle pairs sent to the GPU
    int culled = 0; // draws dropped as off screen, clipped away or fully transparent
};

/// An offscreen picture of a fixed pixel size that the renderer can draw into: the photo, and
/// render-texture nodes. After a lost GL context it comes back empty.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// What was drawn, rows from the top, premultiplied. Flushes the renderer's batch first
    /// when the renderer is drawing into this target.
    virtual Image read() = 0;
    /// Saves what was drawn as a PNG (alpha kept) through a temporary file. False on failure.
    virtual bool savePng(const std::string& path) = 0;
    /// The target as a texture, to draw it like a picture (its rows run bottom-up, which
    /// the texture's coordinates account for).
    virtual TextureRef texture() const = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame on the framebuffer bound now, of that many pixels, showing the design
    /// rectangle `design` (origin 0, 0) stretched to fill it. Resets the stats.
    virtual void beginFrame(int pixelWidth, int pixelHeight, Size design) = 0;
    /// Fills the current target (within the current clip) with a colour, not premultiplied.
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

    /// A new render target of that many pixels (at least 1 x 1), or null if the GPU refuses.
    virtual std::shared_ptr<RenderTarget> createTarget(int pixelWidth, int pixelHeight) = 0;
    /// Draws into `target` until the matching popTarget, showing the design rectangle `design`
    /// stretched over it, with a clip stack of its own. Targets nest. Between frames (a photo
    /// taken on a touch) it works too: the drawing is sent at the matching popTarget.
    virtual void pushTarget(RenderTarget& target, const Rect& design) = 0;
    virtual void popTarget() = 0;

    /// Sends what is batched now (before reading pixels or switching targets).
    virtual void flush() = 0;

    /// The id pass, to tell which node shows at each pixel: until endIdPass, every draw paints
    /// the flat colour last given to setIdColour, unblended, wherever its own alpha (the
    /// texture's times the vertices') reaches `threshold`, and nothing elsewhere. False when this
    /// renderer cannot paint ids.
    virtual bool beginIdPass(float threshold) {
        (void)threshold;
        return false;
    }
    virtual void setIdColour(Color3B colour) { (void)colour; }
    virtual void endIdPass() {}

    /// The GL context is gone: forget every GL name (program, buffers, render targets)
    /// without deleting it, since it belongs to a dead context.
    virtual void contextLost() = 0;
    /// A new GL context is current: make program, buffers and render targets anew.
    /// After a lost context call contextLost(), restore(), then TextureCache::reloadAll().
    virtual void restore() = 0;

    /// Counts of the frame in progress, or of the last one after endFrame().
    virtual DrawStats stats() const = 0;
};

/// The OpenGL ES 2 renderer. A GL context must be current.
std::unique_ptr<Renderer> createGlRenderer();

} // namespace pv::render
