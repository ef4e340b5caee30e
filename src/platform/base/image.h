#pragma once
// An RGBA picture in memory, eight bits a channel, rows from the top.
// Pictures on their way to the GPU are premultiplied; PNG files are not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

struct Image {
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, R G B A

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
    const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }

    void premultiply();
    void unpremultiply();
};

/// The size a PNG says it has, read from its header, after checking that the file is whole:
/// the signature, a header of a sensible size and a chain of chunks up to the end marker.
/// Cheap; damage inside the compressed pixels shows only when decoding. On a damaged or
/// truncated file returns nothing and sets `error`.
struct PngSize {
    int width = 0;
    int height = 0;
};
std::optional<PngSize> pngSize(std::string_view bytes, std::string* error = nullptr);

/// Decodes a PNG held in memory. On a damaged or truncated file returns nothing and sets `error`.
std::optional<Image> decodePng(std::string_view bytes, std::string* error = nullptr);

/// Encodes a PNG (unpremultiplying a copy first if needed). Empty on failure.
std::string encodePng(const Image& image);

/// Reads a whole file; nothing if it cannot be read.
std::optional<std::string> readFile(const std::string& path);

/// Writes through a temporary file in the same folder, synced and renamed over the target,
/// so that a crash leaves either the old or the new file. False on any failure.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace pv
