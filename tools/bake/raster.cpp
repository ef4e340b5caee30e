#include "raster.h"

#include "job.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace pv::bake {

namespace {
struct GObjectDeleter {
    void operator()(void* p) const { g_object_unref(p); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}
} // namespace

Image rasterise(const std::string& svg, const std::filesystem::path& base) {
    GError* error = nullptr;
    std::unique_ptr<GInputStream, GObjectDeleter> stream(
        g_memory_input_stream_new_from_data(svg.data(), static_cast<gssize>(svg.size()), nullptr));
    std::unique_ptr<GFile, GObjectDeleter> baseFile(
        base.empty() ? nullptr : g_file_new_for_path(std::filesystem::absolute(base).c_str()));
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_stream_sync(stream.get(), baseFile.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
    if (!handle) throw Error("the SVG library cannot read it: " + takeMessage(error));
    rsvg_handle_set_dpi(handle.get(), 96);
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h) || w <= 0 || h <= 0)
        throw Error("the drawing needs a width and a height in pixels on its <svg>");
    int width = static_cast<int>(std::ceil(w - 1e-6));
    int height = static_cast<int>(std::ceil(h - 1e-6));
    if (width > 8192 || height > 8192) throw Error("the drawing is larger than 8192 pixels");

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, w, h};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error))
        throw Error("the SVG library cannot draw it: " + takeMessage(error));
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied 0xAARRGGBB words in native order; pictures are R G B A bytes.
    Image image(width, height);
    image.premultiplied = true;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = data + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* dst = image.row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t px = 0;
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

} // namespace pv::bake
