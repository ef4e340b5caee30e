#pragma once
// Colours as the scenes write them (bytes) and as the renderer blends them (floats).

#include <cstdint>

namespace pv {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
    static constexpr Color4F from(Color3B c, uint8_t opacity) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, opacity / 255.0f};
    }
    /// Colour multiplied by its alpha, the form in which the renderer blends.
    constexpr Color4F premultiplied() const { return {r * a, g * a, b * a, a}; }
};

} // namespace pv
