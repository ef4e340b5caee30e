/*
 * Turns a string and a style into a premultiplied picture. The text is laid out in pixels, again
 * at smaller sizes while it overruns the style's fit box, and the chosen layout places the glyphs
 * in the text box. Their outlines become separate pieces of coverage for fill and stroke, whose
 * joint bounds decide how much padding the picture needs. Only then are the pieces stamped into
 * planes of the picture's size, which are painted back to front: shadow, stroke, fill. Style
 * lengths and the reported font size are in design units, while layout, coverage and planes are in
 * pixels.
 */
#include "platform/text/rasterise.h"

#include "platform/base/log.h"
#include "platform/text/layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace pv::text {
namespace {

// Embedded bitmaps are refused because both the stroker and the sub-pixel shift in renderText work
// on outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
// Shrinking starts no lower than this and stops once a size is at or below it, though the last
// step may land under it, down to a quarter.
constexpr float kMinSize = 1;

/// A glyph's coverage, placed in the text box's pixels (origin top left, y down).
struct Coverage {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> alpha;
};

// Half-open pixel bounds of the ink; the default value is empty.
struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void add(const Coverage& c) {
        if (c.w <= 0 || c.h <= 0) return;
        // The first piece replaces the bounds instead of widening them: ink spanning 40 to 60
        // would otherwise be joined with the zeros of the empty rectangle and start at 0.
        if (empty()) {
            *this = {c.x, c.y, c.x + c.w, c.y + c.h};
            return;
        }
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x + c.w), y1 = std::max(y1, c.y + c.h);
    }
};

// Owns one FreeType stroker for a whole renderText call. With a radius of 0 or less, or when
// FreeType fails, get() returns null and the text is drawn without a stroke. It can't be copied,
// since two owners would free the same stroker.
class Stroker {
public:
    Stroker(FT_Library library, float radius) {
        if (radius <= 0 || FT_Stroker_New(library, &stroker_)) return;
        // FreeType takes the radius in 64ths of a pixel, so 1.5 becomes 96.
        FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(std::lround(radius * 64)), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    ~Stroker() {
        if (stroker_) FT_Stroker_Done(stroker_);
    }
    Stroker(const Stroker&) = delete;
    Stroker& operator=(const Stroker&) = delete;
    FT_Stroker get() const { return stroker_; }

private:
    FT_Stroker stroker_ = nullptr;
};

/// Draws a glyph outline (consumed) into coverage at the pen position (px, py), y down.
bool toCoverage(FT_Glyph glyph, int penX, int penY, Coverage& out) {
    // On success FreeType frees the outline and puts the bitmap glyph in its place; on failure the
    // outline is still ours and has to be freed here.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bitmapGlyph->bitmap;
    // A glyph without ink, such as a space, leaves `out` untouched and still returns true, which
    // is why callers also test that w is above 0.
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
        out.x = penX + bitmapGlyph->left;
        // FreeType's `top` counts upwards from the baseline to the first row, so with y down it is
        // subtracted: a pen at 50 and a top of 12 start the bitmap at row 38.
        out.y = penY - bitmapGlyph->top;
        out.w = static_cast<int>(bm.width);
        out.h = static_cast<int>(bm.rows);
        out.alpha.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
        for (int row = 0; row < out.h; ++row) {
            // Source rows lie `pitch` bytes apart, which need not equal the width, so they are
            // copied one by one into tightly packed rows.
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
            std::copy(src, src + out.w, out.alpha.begin() + static_cast<std::ptrdiff_t>(row) * out.w);
        }
    }
    FT_Done_Glyph(glyph);
    return true;
}

/// A coverage plane the size of the picture.
struct Plane {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    Plane(int width, int height)
        : w(width), h(height), a(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}
    uint8_t& at(int x, int y) { return a[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
    uint8_t at(int x, int y) const {
        return a[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }

    /// Adds coverage at an offset, keeping the stronger value where glyphs overlap.
    void stamp(const Coverage& c, int dx, int dy) {
        for (int row = 0; row < c.h; ++row) {
            int y = c.y + row + dy;
            // Pieces may hang over the plane's edges when renderText cuts the picture, so pixels
            // outside are skipped here and in the column loop.
            if (y < 0 || y >= h) continue;
            for (int col = 0; col < c.w; ++col) {
                int x = c.x + col + dx;
                if (x < 0 || x >= w) continue;
                uint8_t v = c.alpha[static_cast<size_t>(row) * static_cast<size_t>(c.w) + static_cast<size_t>(col)];
                uint8_t& d = at(x, y);
                d = std::max(d, v);
            }
        }
    }
};

/// Three box blurs of the radius, close to a Gaussian.
void blur(Plane& p, int radius) {
    if (radius <= 0) return;
    std::vector<uint8_t> tmp(p.a.size());
    auto pass = [&](bool horizontal) {
        const int len = horizontal ? p.w : p.h, lines = horizontal ? p.h : p.w;
        // A sliding sum makes the cost per pixel independent of the radius. Pixels beyond the edge
        // count as zero but the divisor stays the full window, so coverage fades out at the
        // border. With radius 1 the window is 3, and a lone 255 becomes 85, 85, 85 after one pass.
        const int window = 2 * radius + 1;
        for (int line = 0; line < lines; ++line) {
            auto idx = [&](int i) {
                return horizontal ? static_cast<size_t>(line) * static_cast<size_t>(p.w) + static_cast<size_t>(i)
                                  : static_cast<size_t>(i) * static_cast<size_t>(p.w) + static_cast<size_t>(line);
            };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                if (i >= 0 && i < len) sum += p.a[idx(i)];
            for (int i = 0; i < len; ++i) {
                // Results go to a second buffer because the sum later subtracts the unblurred
                // values that leave the window.
                tmp[idx(i)] = static_cast<uint8_t>(sum / window);
                int out = i - radius, in = i + radius + 1;
                if (out >= 0) sum -= p.a[idx(out)];
                if (in < len) sum += p.a[idx(in)];
            }
        }
        p.a.swap(tmp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

/// Paints a colour through a coverage plane over the picture (premultiplied "over").
void paint(Image& img, const Plane& plane, Color4B color) {
    for (int y = 0; y < img.height; ++y) {
        uint8_t* row = img.row(y);
        for (int x = 0; x < img.width; ++x) {
            const unsigned m = plane.at(x, y);
            if (!m) continue;
            // Coverage scales the colour's alpha: 128 with an alpha of 128 gives (16384 + 127) /
            // 255 = 64. The same value then premultiplies the colour, so each channel's source
            // part is at most `a` and its sum with the kept part stays within 255.
            const unsigned a = (m * color.a + 127) / 255; // source alpha, 0..255
            uint8_t* d = row + static_cast<ptrdiff_t>(x) * 4;
            const unsigned keep = 255 - a;
            d[0] = static_cast<uint8_t>((color.r * a + 127) / 255 + (d[0] * keep + 127) / 255);
            d[1] = static_cast<uint8_t>((color.g * a + 127) / 255 + (d[1] * keep + 127) / 255);
            d[2] = static_cast<uint8_t>((color.b * a + 127) / 255 + (d[2] * keep + 127) / 255);
            d[3] = static_cast<uint8_t>(a + (d[3] * keep + 127) / 255);
        }
    }
}

// One layout attempt. The font size is in design units, while the layout and the other two lengths
// are already in pixels.
struct Measured {
    TextLayout layout;
    float fontSize = 0;
    float lineHeight = 0; // pixels
    float wrapWidth = 0;  // pixels
};

Measured measure(FontRegistry& fonts, std::string_view utf8, const TextStyle& style, float size, float scale) {
    Measured m;
    m.fontSize = size;
    // A wrap width of 0 tells layoutText to break only at line feeds.
    m.wrapWidth = (style.wrap && style.dimensions.width > 0) ? style.dimensions.width * scale : 0;
    m.layout = layoutText(fonts, utf8, style.font, {size * scale, m.wrapWidth});
    // A line height set by the style stays the same while fitted() shrinks the font; otherwise it
    // comes from the layout made at this size.
    m.lineHeight = style.lineHeight > 0 ? style.lineHeight * scale : m.layout.lineHeight;
    return m;
}

// Compares in design units. An axis whose limit is 0 or less passes, and the slack keeps float
// rounding in the division from forcing another shrink.
bool fits(const Measured& m, const TextStyle& style, float scale) {
    const float w = m.layout.width() / scale;
    const float h = static_cast<float>(m.layout.lines.size()) * m.lineHeight / scale;
    constexpr float kSlack = 0.01f;
    return (style.fit.width <= 0 || w <= style.fit.width + kSlack) &&
           (style.fit.height <= 0 || h <= style.fit.height + kSlack);
}

/// Lays text out at the style's size, or smaller until it fits the style's box.
Measured fitted(FontRegistry& fonts, std::string_view utf8, const TextStyle& style, float scale) {
    float size = std::max(style.size, kMinSize);
    Measured m = measure(fonts, utf8, style, size, scale);
    if (style.fit.width <= 0 && style.fit.height <= 0) return m;
    // Each round lays the text out afresh, since a new size can change the line breaks. If the
    // loop ends at the smallest size or after 64 rounds, the last attempt is returned even if it
    // is too big, and renderText checks the fit again.
    for (int attempt = 0; attempt < 64 && !fits(m, style, scale) && size > kMinSize; ++attempt) {
        const float w = m.layout.width() / scale;
        const float h = static_cast<float>(m.layout.lines.size()) * m.lineHeight / scale;
        float factor = 1;
        if (style.fit.width > 0 && w > style.fit.width) factor = std::min(factor, style.fit.width / w);
        if (style.fit.height > 0 && h > style.fit.height) {
            // Wrapped text loses lines as it shrinks, so its height falls faster than the size.
            float f = style.fit.height / h;
            // At size 20 and twice the allowed height, unwrapped text goes to 10, but wrapped text
            // only to 14 (20 x 0.707), so that it isn't shrunk too far in one step.
            factor = std::min(factor, m.wrapWidth > 0 ? std::sqrt(f) : f);
        }
        // Whole sizes, as a designer would pick them, and always at least one smaller.
        float next = std::floor(size * factor);
        if (next >= size) next = size - 1;
        if (size < 2) next = size * factor; // below a pixel only fractions are left
        // Rounding down can give 0, as with 2.5 x 0.3, and the lower bound keeps such a size from
        // reaching the layout.
        size = std::max(next, kMinSize * 0.25f);
        m = measure(fonts, utf8, style, size, scale);
    }
    return m;
}

} // namespace

RenderedText renderText(FontRegistry& fonts, std::string_view utf8, const TextStyle& style, float scale) {
    RenderedText out;
    scale = scale > 0 ? scale : 1;
    Measured m = fitted(fonts, utf8, style, scale);
    const TextLayout& layout = m.layout;
    out.fontSize = m.fontSize;
    out.lines = static_cast<int>(layout.lines.size());
    out.missingGlyphs = layout.missingGlyphs;
    out.rightToLeft = layout.rightToLeft;

    // The text box in pixels.
    const float blockHeight = static_cast<float>(layout.lines.size()) * m.lineHeight;
    const float boxW = style.dimensions.width > 0 ? style.dimensions.width * scale : layout.width();
    const float boxH = style.dimensions.height > 0 ? style.dimensions.height * scale : blockHeight;
    // Text taller than its box gets a negative top when centred or set at the bottom, and so
    // overhangs the box; the padding below makes room for it.
    const float top = style.vAlign == VAlign::Top      ? 0
                      : style.vAlign == VAlign::Bottom ? boxH - blockHeight
                                                       : (boxH - blockHeight) / 2;
    // Centres the font's ascender and descender within the line, so extra line height is split
    // above and below. A line height of 30 with 18 and 6 puts the baseline at 3 + 18 = 21.
    const float baselineInLine = (m.lineHeight - (layout.ascender + layout.descender)) / 2 + layout.ascender;

    // Draw every glyph's fill (and stroke) into coverage placed in box pixels.
    const float strokeWidth = style.stroke ? style.stroke->width * scale : 0;
    Stroker stroker(fonts.library(), strokeWidth);
    std::vector<Coverage> fills, strokes;
    IntRect ink;
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const LayoutLine& line = layout.lines[li];
        const float left = style.hAlign == HAlign::Left    ? 0
                           : style.hAlign == HAlign::Right ? boxW - line.width
                                                           : (boxW - line.width) / 2;
        const float baseline = top + static_cast<float>(li) * m.lineHeight + baselineInLine;
        for (const PlacedGlyph& g : line.glyphs) {
            if (g.glyph == 0 || !g.face) continue; // no font has it: leave a gap, never a box
            // Fallback means neighbouring glyphs can come from different faces, so the size is set
            // before each load, and it must match the size the layout was made at.
            g.face->setSize(m.fontSize * scale);
            FT_Face face = g.face->ftFace();
            if (FT_Load_Glyph(face, g.glyph, kLoadFlags) || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
            const float px = left + g.x, py = baseline - g.y;
            // The position is split into a whole pixel, added after rendering, and a fraction,
            // moved into the outline in 64ths so that spacing stays even. For 10.25 that is pixel
            // 10 and a shift of 16; the vertical part is negated because FreeType's y points up.
            const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
            FT_Vector shift{static_cast<FT_Pos>(std::lround((px - static_cast<float>(ix)) * 64)),
                            -static_cast<FT_Pos>(std::lround((py - static_cast<float>(iy)) * 64))};
            FT_Glyph glyph = nullptr;
            // Takes the glyph out of the face's slot, which the next load overwrites.
            if (FT_Get_Glyph(face->glyph, &glyph)) continue;
            FT_Glyph_Transform(glyph, nullptr, &shift);
            if (stroker.get()) {
                FT_Glyph outline = nullptr;
                // The stroke works on a copy made after the shift: it lines up with the fill, and
                // the original is left for the fill's own rendering below.
                if (!FT_Glyph_Copy(glyph, &outline)) {
                    if (FT_Glyph_Stroke(&outline, stroker.get(), 1) == 0) {
                        Coverage c;
                        if (toCoverage(outline, ix, iy, c) && c.w > 0) {
                            ink.add(c);
                            strokes.push_back(std::move(c));
                        }
                    } else {
                        // A failed stroke leaves the copy in place, so it is freed here; in the
                        // other branch toCoverage frees it.
                        FT_Done_Glyph(outline);
                    }
                }
            }
            Coverage c;
            if (toCoverage(glyph, ix, iy, c) && c.w > 0) {
                ink.add(c);
                fills.push_back(std::move(c));
            }
        }
    }

    // The picture holds the box and all ink, the shadow included, grown by the same amount on
    // opposite sides so that the box stays at its centre.
    int sx = 0, sy = 0, blurRadius = 0;
    if (style.shadow) {
        sx = static_cast<int>(std::lround(style.shadow->offset.x * scale));
        // Shadow offsets have y up and the picture has y down: an offset of (2, -2) at scale 2
        // moves the shadow 4 pixels right and 4 down.
        sy = -static_cast<int>(std::lround(style.shadow->offset.y * scale));
        blurRadius = static_cast<int>(std::lround(style.shadow->blur * scale));
    }
    const int bw = static_cast<int>(std::ceil(boxW)), bh = static_cast<int>(std::ceil(boxH));
    // Stroke and shadow always have room, so that a label's size does not hang on its letters.
    const int strokePad = static_cast<int>(std::ceil(strokeWidth));
    // Three blur passes each spread the shadow by the radius, hence the factor 3. A stroke of 2, a
    // shift of 4 and a blur of 3 reserve 2 + 4 + 9 = 15 pixels on each side.
    int padX = strokePad + (style.shadow ? std::abs(sx) + blurRadius * 3 : 0);
    int padY = strokePad + (style.shadow ? std::abs(sy) + blurRadius * 3 : 0);
    if (!ink.empty()) {
        IntRect all = ink;
        if (style.shadow) {
            all.x0 = std::min(all.x0, ink.x0 + sx - blurRadius * 3);
            all.x1 = std::max(all.x1, ink.x1 + sx + blurRadius * 3);
            all.y0 = std::min(all.y0, ink.y0 + sy - blurRadius * 3);
            all.y1 = std::max(all.y1, ink.y1 + sy + blurRadius * 3);
        }
        // Takes the larger overhang for both sides. With a box 100 wide and ink from -3 to 108,
        // the padding is at least 8, not 3 on the left and 8 on the right.
        padX = std::max({padX, -all.x0, all.x1 - bw});
        padY = std::max({padY, -all.y0, all.y1 - bh});
    }
    int width = bw + 2 * padX, height = bh + 2 * padY;
    // Text that still does not fit its box at the smallest size is cut at the box, and no
    // picture grows past what a GPU takes.
    int maxW = kMaxTextPixels, maxH = kMaxTextPixels;
    if (!fits(m, style, scale)) {
        auto limit = [&](float fit, float box, int pad) {
            // The limit keeps the padding for stroke and shadow: a fit of 100 and a box of 80 at
            // scale 2 with padding 4 allow 208 pixels.
            return static_cast<int>(std::ceil(std::max(fit, box) * scale)) + 2 * pad;
        };
        if (style.fit.width > 0) maxW = std::min(maxW, limit(style.fit.width, style.dimensions.width, padX));
        if (style.fit.height > 0) maxH = std::min(maxH, limit(style.fit.height, style.dimensions.height, padY));
    }
    int offX = padX, offY = padY;
    if (width > maxW || height > maxH) {
        if (width > kMaxTextPixels || height > kMaxTextPixels)
            logf("text: a label of %d x %d pixels is cut to at most %d a side", width, height, kMaxTextPixels);
        // Moving the origin by half the excess cuts both sides alike: 5000 pixels limited to 4096
        // lose 452 on each. This must come before width and height are reduced.
        offX -= (width - std::min(width, maxW)) / 2;
        offY -= (height - std::min(height, maxH)) / 2;
        width = std::min(width, maxW);
        height = std::min(height, maxH);
    }
    out.size = {static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    if (width <= 0 || height <= 0) return out;

    Plane fill(width, height);
    for (const Coverage& c : fills) fill.stamp(c, offX, offY);
    std::optional<Plane> stroke;
    if (!strokes.empty()) {
        stroke.emplace(width, height);
        for (const Coverage& c : strokes) stroke->stamp(c, offX, offY);
        // The stroker gives a band around the edge that can be hollow inside. Filling it with the
        // glyph itself leaves no gap under the fill's soft edge.
        for (size_t i = 0; i < stroke->a.size(); ++i) stroke->a[i] = std::max(stroke->a[i], fill.a[i]);
    }

    out.image = Image(width, height);
    out.image.premultiplied = true;
    if (style.shadow) {
        Plane shadow(width, height);
        // The shadow is stamped from the pieces again, not shifted from a finished plane, so ink
        // cut off at the border can still cast a shadow inside the picture. With a stroke, the
        // fills are added to close hollow letters.
        for (const Coverage& c : stroke ? strokes : fills) shadow.stamp(c, offX + sx, offY + sy);
        if (stroke)
            for (const Coverage& c : fills) shadow.stamp(c, offX + sx, offY + sy);
        blur(shadow, blurRadius);
        paint(out.image, shadow, style.shadow->color);
    }
    if (stroke) paint(out.image, *stroke, style.stroke->color);
    paint(out.image, fill, style.color);
    return out;
}

} // namespace pv::text
