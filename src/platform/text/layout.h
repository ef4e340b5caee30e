#pragma once
// Text layout: turns a UTF-8 string into lines of positioned glyphs. It splits the text into
// runs of one direction, one script and one font, takes each character the asked-for font
// lacks from a fallback font, shapes each run with HarfBuzz, puts right-to-left runs in
// visual order, and wraps lines within a width.

#include "platform/text/fonts.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pv::text {

/// A glyph placed on its line: x from the line's left edge, y up from the baseline, pixels.
struct PlacedGlyph {
    FontFace* face = nullptr;
    uint32_t glyph = 0; // 0 is the font's missing-glyph box, which is never drawn
    float x = 0;
    float y = 0;
};

struct LayoutLine {
    std::vector<PlacedGlyph> glyphs; // in visual order, left to right
    float width = 0;                 // advance width, trailing spaces left out
};

struct TextLayout {
    std::vector<LayoutLine> lines;
    float ascender = 0;  // of the asked-for font (or the first fallback), pixels
    float descender = 0; // positive below the baseline
    float lineHeight = 0;
    int missingGlyphs = 0;    // characters that no font could draw
    bool rightToLeft = false; // the first paragraph reads right to left

    float width() const;
};

struct LayoutOptions {
    float size = 12;     // pixels
    float wrapWidth = 0; // 0: lines break only at line feeds
};

/// Lays out text in the font named (falling back where it lacks a character). Invalid UTF-8
/// becomes replacement characters; control characters other than line feeds are dropped.
TextLayout layoutText(FontRegistry& fonts, std::string_view utf8, std::string_view fontName,
                      const LayoutOptions& options);

/// Decodes UTF-8, turning each invalid sequence into U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view utf8);

} // namespace pv::text
