#pragma once
// Draws SVG text into a picture with the SVG library, at one pixel a drawing unit.

#include "platform/base/image.h"

#include <filesystem>
#include <string>

namespace pv::bake {

/// Draws the SVG at the size its root's width and height give, in pixels. `base` is the file
/// that relative image links count from. Throws Error when the SVG library refuses it or it
/// has no size in pixels.
Image rasterise(const std::string& svg, const std::filesystem::path& base);

} // namespace pv::bake
