/*
 * Parses SVG text with librsvg, draws it through cairo and hands back pictures of unpremultiplied
 * RGBA bytes. The constructor parses and settles the size, and the drawing and measuring methods
 * share the handle it leaves, so a drawing is parsed once however many parts are cut from it.
 * Whole drawings and single elements go the same way: onto a surface of the drawing's full size,
 * then through toImage(). Failures to read, draw or measure come out as Error with the library's
 * own message.
 */
#include "raster.h"

#include "job.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pv::bake {

namespace {
struct GObjectDeleter {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;

// Takes over the error: the text is copied out before the error is freed, so the caller must not
// touch it afterwards.
std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

/// Cairo keeps premultiplied 0xAARRGGBB words in native order; pictures are R G B A bytes.
Image toImage(cairo_surface_t* surface) {
    // Cairo wants a flush before its pixels are read directly, or pending drawing may be missing.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    Image image(width, height);
    image.premultiplied = true;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = data + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* dst = image.row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t px = 0;
            // Read as a whole word, so the shifts pick the right channels on either byte order:
            // 0x80400000 gives red 64 and alpha 128, still premultiplied.
            std::memcpy(&px, src + static_cast<ptrdiff_t>(x) * 4, 4);
            dst[x * 4 + 0] = static_cast<uint8_t>(px >> 16);
            dst[x * 4 + 1] = static_cast<uint8_t>(px >> 8);
            dst[x * 4 + 2] = static_cast<uint8_t>(px);
            dst[x * 4 + 3] = static_cast<uint8_t>(px >> 24);
        }
    }
    image.unpremultiply();
    return image;
}
} // namespace

struct Rasteriser::Handle {
    std::unique_ptr<RsvgHandle, GObjectDeleter> rsvg;
};

Rasteriser::Rasteriser(const std::string& svg, const std::filesystem::path& base)
    : handle_(std::make_unique<Handle>()) {
    GError* error = nullptr;
    // The stream does not copy the text, which therefore has to last until the synchronous read
    // below is done; as the caller's argument it does.
    std::unique_ptr<GInputStream, GObjectDeleter> stream(
        g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr));
    std::unique_ptr<GFile, GObjectDeleter> baseFile(
        base.empty() ? nullptr : g_file_new_for_path(std::filesystem::absolute(base).c_str()));
    handle_->rsvg.reset(
        rsvg_handle_new_from_stream_sync(stream.get(), baseFile.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
    if (!handle_->rsvg) throw Error("the SVG library cannot read it: " + takeMessage(error));
    // Set before the size is asked for, as units such as inches depend on it: 1in becomes 96
    // pixels.
    rsvg_handle_set_dpi(handle_->rsvg.get(), 96);
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_->rsvg.get(), &docWidth_, &docHeight_) || docWidth_ <= 0 ||
        docHeight_ <= 0)
        throw Error("the drawing needs a width and a height in pixels on its <svg>");
    // Rounds up so that a fractional edge keeps its pixel, 100.2 giving 101, but takes off a hair
    // first so that 100.0000001 stays 100.
    width_ = static_cast<int>(std::ceil(docWidth_ - 1e-6));
    height_ = static_cast<int>(std::ceil(docHeight_ - 1e-6));
    if (width_ > 8192 || height_ > 8192) throw Error("the drawing is larger than 8192 pixels");
}

// Defined here because Handle is an incomplete type in the header, and unique_ptr needs the whole
// type to delete it.
Rasteriser::~Rasteriser() = default;

Image Rasteriser::render() const {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    Cairo cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, docWidth_, docHeight_};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle_->rsvg.get(), cr.get(), &viewport, &error))
        throw Error("the SVG library cannot draw it: " + takeMessage(error));
    return toImage(surface.get());
}

Rasteriser::Box Rasteriser::boxOf(const std::string& id) const {
    std::string ref = "#" + id;
    if (!rsvg_handle_has_sub(handle_->rsvg.get(), ref.c_str()))
        throw Error("the drawing has no element \"" + id + "\"");
    RsvgRectangle viewport{0, 0, docWidth_, docHeight_};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(handle_->rsvg.get(), ref.c_str(), &viewport, &ink, &logical, &error))
        throw Error("cannot measure \"" + id + "\": " + takeMessage(error));
    if (ink.width <= 0 || ink.height <= 0) throw Error("\"" + id + "\" draws nothing");
    // The ink box counts strokes as well as fills; the logical box leaves strokes out and is
    // dropped.
    return {ink.x, ink.y, ink.width, ink.height};
}

Rasteriser::Part Rasteriser::renderPart(const std::string& id, int margin) const {
    // Drawn where it stands on a surface of the whole drawing, then cut to the pixels it
    // covers: the SVG library's own measure is loose around stroked paths.
    std::string ref = "#" + id;
    if (!rsvg_handle_has_sub(handle_->rsvg.get(), ref.c_str()))
        throw Error("the drawing has no element \"" + id + "\"");
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    Cairo cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, docWidth_, docHeight_};
    GError* error = nullptr;
    if (!rsvg_handle_render_layer(handle_->rsvg.get(), cr.get(), ref.c_str(), &viewport, &error))
        throw Error("cannot draw \"" + id + "\": " + takeMessage(error));
    Image whole = toImage(surface.get());
    // The bounds start inside out, so the first covered pixel sets all four, and right is still -1
    // if there was none.
    int left = whole.width, top = whole.height, right = -1, bottom = -1;
    for (int y = 0; y < whole.height; ++y) {
        const uint8_t* row = whole.row(y);
        for (int x = 0; x < whole.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) throw Error("\"" + id + "\" draws nothing");
    Part part;
    // For columns 10 to 19 and a margin of 2 the cut-out is 14 wide and starts at x = 8. A part
    // that touches the drawing's left edge gives x = -2.
    part.x = left - margin;
    part.y = top - margin;
    part.image = Image(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin);
    for (int y = top; y <= bottom; ++y) {
        std::copy_n(whole.row(y) + static_cast<ptrdiff_t>(left) * 4, (right - left + 1) * 4,
                    part.image.row(y - top + margin) + static_cast<ptrdiff_t>(margin) * 4);
    }
    return part;
}

Image rasterise(const std::string& svg, const std::filesystem::path& base) { return Rasteriser(svg, base).render(); }

} // namespace pv::bake
