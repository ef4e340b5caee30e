#pragma once
// The GL side of textures, shared by the renderer, the cache and render targets. Not for
// scene code, which sees only render::Texture.

#include "platform/base/image.h"
#include "platform/render/texture.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pv::render::gl {

/// Counts GL contexts: a name made under an older count belongs to a dead context and is
/// never deleted or used.
uint32_t contextGeneration();
/// Called when the context is gone; every GL name made so far becomes stale.
void markContextLost();

/// While the renderer holds draws that are not yet sent, textures that die must not vanish
/// under them: their names are deleted when the renderer has sent its draws.
void deferTextureDeletion(bool defer);
/// Deletes a name made in the context of generation `madeIn`; a stale one is left alone.
void deleteTextureName(GLuint name, uint32_t madeIn);

/// GL rows run bottom-up; pictures top-down.
void flipRows(Image& image);

/// A texture on the GPU. It can be uploaded again from where its pixels came from, or (for
/// render targets) allocated anew, empty.
class GlTexture final : public Texture {
public:
    /// Where a texture's pixels come from after a lost context; null for render targets.
    using Source = std::function<std::optional<Image>()>;

    GlTexture(std::string name, Source source, bool rowsBottomUp);
    ~GlTexture() override;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool opaque() const override { return opaque_; }
    Rect contentRect() const override { return content_; }
    Rect opaqueRect() const override { return opaqueCore_; }
    bool rowsBottomUp() const override { return rowsBottomUp_; }
    const std::string& name() const override { return name_; }

    /// Uploads a picture (premultiplying it first if needed) and measures its opacity and
    /// visible rectangle.
    void upload(Image image);
    /// Makes empty storage of that size (render targets).
    void allocate(int width, int height);
    /// Uploads again from the source; a source that fails now leaves a clear picture of the
    /// same size, so nothing draws black. False if the source failed.
    bool reload();
    /// The GL name to draw with; 0 when there is none in the live context.
    GLuint handle() const { return generation_ == contextGeneration() ? handle_ : 0; }

private:
    void release();
    void makeName();

    std::string name_;
    Source source_;
    bool rowsBottomUp_ = false;
    GLuint handle_ = 0;
    uint32_t generation_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    Rect content_;
    Rect opaqueCore_;
};

} // namespace pv::render::gl
