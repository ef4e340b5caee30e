#pragma once
// Draws SVG text into pictures with the SVG library, at one pixel a drawing unit: the whole
// drawing, or one element of it cut out with its own box (for the parts of a character).

#include "platform/base/image.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pv::bake {

/// One parsed drawing. Not shared between threads.
class Rasteriser {
public:
    /// Parses the SVG; `base` is the file that relative image links count from. Throws Error
    /// when the SVG library refuses it or it has no width and height in pixels.
    Rasteriser(const std::string& svg, const std::filesystem::path& base);
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    /// The whole drawing at its own size.
    Image render() const;

    /// One element (by id) as it stands in the drawing, cut to the pixels it covers plus
    /// `margin` transparent pixels around (a part may reach past the drawing's edges only by
    /// the margin). `x`, `y` is the cut-out's top-left corner in the drawing.
    struct Part {
        Image image;
        int x = 0;
        int y = 0;
    };
    /// Throws Error when the drawing has no such element or it draws nothing.
    Part renderPart(const std::string& id, int margin) const;

    /// What an element (by id) covers in the drawing, in pixels. Throws Error when the
    /// drawing has no such element or it draws nothing.
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
    };
    Box boxOf(const std::string& id) const;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    double docWidth_ = 0, docHeight_ = 0;
    int width_ = 0, height_ = 0;
};

/// The whole drawing, as Rasteriser(svg, base).render().
Image rasterise(const std::string& svg, const std::filesystem::path& base);

} // namespace pv::bake
