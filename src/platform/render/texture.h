#pragma once
// GPU textures and the cache that names them. A texture remembers where its pixels came from,
// so that after a lost GL context it can be made again; a sprite holding one never goes blank.

#include "platform/base/geometry.h"
#include "platform/base/image.h"
#include "platform/render/renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pv::render {

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    Size size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Bytes on the GPU, for the texture budget.
    size_t bytes() const { return static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4; }
    /// True when every pixel is fully opaque: such a picture is drawn without blending.
    virtual bool opaque() const = 0;
    /// The smallest rectangle (in pixels, origin bottom left) that holds every non-transparent
    /// pixel, so that drawing can skip transparent margins. Empty for a wholly clear picture.
    virtual Rect contentRect() const = 0;
    /// A rectangle (pixels, origin bottom left) in which, and one pixel around which, every
    /// pixel is fully opaque, so that filtered drawing inside it needs no blending. Empty when
    /// the picture has none worth drawing apart.
    virtual Rect opaqueRect() const { return {}; }
    /// Pictures hold their rows top-down; render targets bottom-up. Texture coordinates follow.
    virtual bool rowsBottomUp() const { return false; }
    /// The asset name, or what a generated picture shows; for logs.
    virtual const std::string& name() const = 0;
};

/// Where the visible pixels of a picture (or of one frame of it) lie, and the texture
/// coordinates that draw just them.
struct TexturedQuad {
    Rect rect;  // in the frame's own pixels, origin at the frame's bottom-left corner
    Vec2 uv[4]; // bottom-left, bottom-right, top-left, top-right
    bool empty() const { return rect.empty(); }
};

/// The visible part of `frame` (texture pixels, origin bottom left). Empty when nothing
/// in it can be seen.
TexturedQuad visibleQuad(const Texture& texture, const Rect& frame);
/// The visible part of the whole picture.
TexturedQuad visibleQuad(const Texture& texture);

/// The visible part of `frame` in pieces that together cover it once: when the picture has an
/// opaque middle there, that comes first (to draw without blending, which costs the most) and
/// up to four strips around it follow; otherwise the one visible quad. Returns how many.
struct VisiblePieces {
    TexturedQuad pieces[5];
    int count = 0;
    bool firstOpaque = false;
};
VisiblePieces visiblePieces(const Texture& texture, const Rect& frame);

/// True when every texture coordinate of the vertices lies in the texture's opaque rectangle.
bool samplesOnlyOpaque(const Texture& texture, const Vertex* vertices, int count);

/// The four vertices of `quad`, placed by `transform` (frame pixels to design space), in the
/// order drawQuad takes, all with one premultiplied colour.
void quadVertices(Vertex (&out)[4], const TexturedQuad& quad, const Affine& transform, Color4B premultipliedColor);

/// What the game's live textures may take on the GPU at most.
constexpr size_t kTextureBudgetBytes = 64u << 20;

/// Produces a picture anew (a label's text, a generated board). It must not hold its owner
/// alive: capture values, not the node.
using ImageGenerator = std::function<Image()>;

/// Hands out textures by asset name and keeps them while anything uses them. Every live
/// texture, named or generated, is tracked weakly so that after a new GL context it can be
/// uploaded again: a named one from its asset file, a generated one from its generator, so
/// no pixels stay in memory. Runs on the GL thread with a context current; only decoding
/// runs on its few worker threads, started with the first picture and joined when the cache
/// goes. Textures that outlive the cache decode their pending pixels themselves.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The picture of that asset name. It comes at once, with its size read from the file's
    /// header; its pixels are decoded, premultiplied and measured on worker threads and
    /// uploaded when first needed (waiting for them then if need be) or by uploadDecoded().
    /// A missing file, or one whose header or chunks are damaged, is reported once and gives
    /// null. Damage found only when decoding is reported when the texture is uploaded; that
    /// texture draws nothing (wholly clear, at its header's size) and the name gives null
    /// from then on.
    TextureRef load(const std::string& name);
    /// A texture made by `generator`, not named in the cache; null if it makes an empty image.
    TextureRef generate(std::string description, ImageGenerator generator);

    /// Drops the cached textures that nothing else holds (on a scene change), after every
    /// keeper has let go of what it keeps.
    void removeUnused();
    /// A pool that keeps textures for reuse after their last user has gone (rendered text): on
    /// a scene change it lets them go with the rest, so that nothing a scene showed outlives it
    /// unused. Answers an id for removeKeeper; a keeper is removed before it dies.
    int addKeeper(std::function<void()> letGo);
    void removeKeeper(int id);
    /// Empties the cache; textures still held elsewhere keep working.
    void removeAll();
    /// Uploads the pictures whose decodes have finished, between frames, so that few are
    /// left to wait for when they are first drawn; a few milliseconds' worth at most.
    void uploadDecoded();
    /// After a new GL context: uploads every live texture again, cached or not (pictures
    /// through the workers, like a first load).
    void reloadAll();

    /// GPU bytes of every live texture (logged once whenever it grows past the budget).
    size_t totalBytes() const;
    /// Textures the cache names now.
    size_t cachedCount() const;
    /// What every live texture shows (its asset name or its generator's description), to see
    /// what holds memory.
    std::vector<std::string> liveNames() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace pv::render
