#pragma once
// Text to picture: lays text out (layout.h) and draws it with FreeType into a premultiplied
// image, with its fill colour, an outline stroke, a drop shadow, alignment in a box,
// wrapping, shrinking to fit and a line height. Labels call this once per change of text or
// style and keep the result as a texture.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/base/image.h"
#include "platform/text/fonts.h"

#include <optional>
#include <string>
#include <string_view>

namespace pv::text {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

/// An outline around each glyph; `width` is how far it reaches beyond the glyph's edge.
struct TextStroke {
    Color4B color{0, 0, 0, 255};
    float width = 0;
    constexpr bool operator==(const TextStroke&) const = default;
};

/// A copy of the text (stroke included) behind it, moved by `offset` (y up) and softened by
/// `blur` units.
struct TextShadow {
    Vec2 offset{2, -2};
    Color4B color{0, 0, 0, 255};
    float blur = 0;
    constexpr bool operator==(const TextShadow&) const = default;
};

/// How a label's text looks. Lengths are in design units.
struct TextStyle {
    std::string font; // the name a scene asks for ("Cheeseburger", "digital-7-regular.ttf")
    float size = 12;  // font size
    Color4B color{255, 255, 255, 255};
    std::optional<TextStroke> stroke;
    std::optional<TextShadow> shadow;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Top;
    /// The box the text is set in. A width above 0 fixes the picture's width and, with `wrap`,
    /// breaks lines within it; a height above 0 fixes its height. 0: as wide or tall as the text.
    Size dimensions;
    bool wrap = true;
    /// Shrink the font until the text fits within this size (0 on an axis: no limit there).
    /// Text that cannot fit even at the smallest size is cut at the box.
    Size fit;
    float lineHeight = 0; // distance between baselines; 0: the font's own

    bool operator==(const TextStyle&) const = default;
};

struct RenderedText {
    Image image;        // premultiplied; empty when there is nothing to show
    Size size;          // in design units: the image's size divided by the scale
    float fontSize = 0; // the size used, after any shrinking
    int lines = 0;
    int missingGlyphs = 0; // characters that no font could draw (left out, never boxes)
    bool rightToLeft = false;
};

/// The largest picture side a label makes; longer text is cut there.
inline constexpr int kMaxTextPixels = 4096;

/// Draws text in a style. `scale` is pixels per design unit, so that text stays sharp on a
/// surface larger than the design space.
RenderedText renderText(FontRegistry& fonts, std::string_view utf8, const TextStyle& style, float scale = 1);

} // namespace pv::text
