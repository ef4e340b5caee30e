#pragma once
// The GL side of textures, shared by the renderer, the cache and render targets. Not for
// scene code, which sees only render::Texture.

#include "platform/base/image.h"
#include "platform/base/workers.h"
#include "platform/render/texture.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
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

/// A picture ready for the GPU: premultiplied, with what only its pixels can tell measured.
struct PreparedPixels {
    Image image;
    bool opaque = false;
    Rect content;
    Rect opaqueCore;
};
/// Premultiplies and measures a picture; touches no GL, so any thread may call it.
PreparedPixels prepare(Image image);

/// Decodes, premultiplies and measures one picture file, on a worker or on whoever needs it
/// first. Holds the file's bytes until it has run.
class PictureDecode final : public Job {
public:
    explicit PictureDecode(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
    /// After complete(): the pixels (empty once taken), or why the file could not be decoded.
    std::optional<PreparedPixels>& pixels() { return pixels_; }
    const std::string& error() const { return error_; }

protected:
    void run() override;

private:
    std::shared_ptr<const std::string> bytes_;
    std::optional<PreparedPixels> pixels_;
    std::string error_;
};

/// A texture on the GPU. It can be uploaded again from where its pixels came from, or (for
/// render targets) allocated anew, empty.
///
/// A picture may be handed out before its pixels are decoded: its size is known from the
/// file's header, and it is uploaded the first time anything needs more than its size (its
/// GL name to draw with, its opacity or visible rectangles), waiting then for its decode if
/// that has not finished, or earlier when settle() is called. A file found damaged only then
/// is reported as missing and the texture stays a wholly clear picture of its header's size.
/// All of this happens on the GL thread.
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
    bool opaque() const override { return settled().opaque_; }
    Rect contentRect() const override { return settled().content_; }
    Rect opaqueRect() const override { return settled().opaqueCore_; }
    bool rowsBottomUp() const override { return rowsBottomUp_; }
    const std::string& name() const override { return name_; }

    /// Uploads a picture (premultiplying it first if needed) and measures its opacity and
    /// visible rectangle.
    void upload(Image image);
    /// Uploads pixels already prepared.
    void upload(const PreparedPixels& pixels);
    /// Takes the size from the file's header now and the pixels from `decode` when needed.
    /// Waiting for them, the GL thread runs other decodes queued on `workers` meanwhile.
    void uploadWhenDecoded(std::shared_ptr<PictureDecode> decode, int width, int height,
                           std::weak_ptr<WorkerPool> workers = {});
    /// True while a decode is waiting to be uploaded.
    bool decoding() const { return decode_ != nullptr; }
    /// True when a decode has finished and waits only for its upload.
    bool decoded() const { return decode_ && decode_->done(); }
    /// Uploads the pending decode now, waiting for it if need be.
    void settle();
    /// True when the picture's file turned out to be damaged when it was decoded.
    bool damaged() const { return damaged_; }
    /// Uploads a wholly clear picture of the present size.
    void uploadClear();
    /// Makes empty storage of that size (render targets).
    void allocate(int width, int height);
    /// Uploads again from the source; a source that fails now leaves a clear picture of the
    /// same size, so nothing draws black. False if the source failed.
    bool reload();
    /// The GL name to draw with; 0 when there is none in the live context.
    GLuint handle() const {
        const GlTexture& t = settled();
        return t.generation_ == contextGeneration() ? t.handle_ : 0;
    }

private:
    void release();
    void makeName();
    // The texture uploaded. Logically const: what the picture is does not change, only
    // whether its pixels have arrived; the texture itself is never made const.
    const GlTexture& settled() const {
        if (decode_) const_cast<GlTexture*>(this)->settle(); // NOLINT(cppcoreguidelines-pro-type-const-cast)
        return *this;
    }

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
    std::shared_ptr<PictureDecode> decode_;
    std::weak_ptr<WorkerPool> workers_; // gone with the cache that made the texture
    bool damaged_ = false;
};

} // namespace pv::render::gl
