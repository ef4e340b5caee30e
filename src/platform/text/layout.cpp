/*
 * Turns UTF-8 text into lines of positioned glyphs. layoutText decodes the text, cuts it into
 * paragraphs and hands each to a Shaper, which settles the bidi level, script and face of every
 * character. When wrapping is on, runs alike in all three are shaped once in logical order to
 * measure advances. wrap() then picks the line ends, and each line is split into runs again, put
 * in visual order and shaped for its final glyphs. Faces belong to the registry and are shared, so
 * their size is set again before each use.
 */
#include "platform/text/layout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <memory>

namespace pv::text {
namespace {

hb_unicode_funcs_t* unicode() { return hb_unicode_funcs_get_default(); }

hb_unicode_general_category_t category(uint32_t c) { return hb_unicode_general_category(unicode(), c); }

bool isMark(uint32_t c) {
    auto gc = category(c);
    return gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool isFormat(uint32_t c) { return category(c) == HB_UNICODE_GENERAL_CATEGORY_FORMAT; }

bool isSpace(uint32_t c) { return category(c) == HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR; }

/// Characters of Chinese and Japanese writing, between which a line may break.
bool isIdeographic(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool mayNotStartLine(uint32_t c) {
    constexpr std::u32string_view kClosing =
        U"、。，．・：；？！）」』】〕〉》ー～ゃゅょっぁぃぅぇぉャュョッァィゥェォ).,!?:;%]}";
    return kClosing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

bool mayNotEndLine(uint32_t c) {
    constexpr std::u32string_view kOpening = U"（「『【〔〈《([{";
    return kOpening.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

// The refusals come before the permissions: in "a b" the break falls after the space, never before
// it, so the space ends the old line, where wrap() trims it. U+200B is a format character, which
// isSpace() misses, so it is named here. Between a Latin letter and a Han character a break is
// allowed in either order.
bool breakBefore(const std::vector<uint32_t>& t, size_t i) {
    if (i == 0) return false;
    uint32_t prev = t[i - 1], cur = t[i];
    if (isMark(cur) || isFormat(cur) || isSpace(cur)) return false;
    if (mayNotStartLine(cur) || mayNotEndLine(prev)) return false;
    if (isSpace(prev) || prev == 0x200B || prev == '-') return true;
    return isIdeographic(prev) || isIdeographic(cur);
}

/// The Han forms to prefer: Japanese next to kana, Korean next to Hangul, Chinese otherwise.
std::string_view cjkLanguage(const std::vector<uint32_t>& t) {
    // The first kana or Hangul decides for the whole text, so its Han characters share one style:
    // 漢字だ gives "ja", while 漢字 alone gives "zh".
    for (uint32_t c : t) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "ja";
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return "ko";
    }
    return "zh";
}

/// One paragraph (text between line feeds) with everything resolved per character.
struct Paragraph {
    // These four vectors have one entry for each character at the same index, which is also the
    // cluster number HarfBuzz reports back.
    std::vector<uint32_t> text;
    std::vector<FriBidiLevel> levels;
    std::vector<hb_script_t> scripts;
    std::vector<FontFace*> faces;
    bool rightToLeft = false;
};

// A half-open range of characters in one direction; an odd level reads right to left.
struct Run {
    size_t start = 0, end = 0;
    int level = 0;
};

// Keeps one HarfBuzz buffer for all runs. It holds the registry by reference and the CJK language
// as a view, so both must outlive it.
class Shaper {
public:
    Shaper(FontRegistry& fonts, FontFace* primary, float size, std::string_view cjk)
        : fonts_(fonts), primary_(primary), size_(size), cjk_(cjk), buffer_(hb_buffer_create()) {}
    ~Shaper() { hb_buffer_destroy(buffer_); }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    Paragraph analyse(std::vector<uint32_t> text) const {
        Paragraph p;
        p.text = std::move(text);
        const size_t n = p.text.size();
        p.levels.assign(n, 0);
        if (n > 0) {
            std::vector<FriBidiCharType> types(n);
            std::vector<FriBidiBracketType> brackets(n);
            fribidi_get_bidi_types(p.text.data(), static_cast<FriBidiStrIndex>(n), types.data());
            fribidi_get_bracket_types(p.text.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
            FriBidiParType direction = FRIBIDI_PAR_ON;
            if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                                     &direction, p.levels.data()))
                p.levels.assign(n, 0);
            p.rightToLeft = FRIBIDI_IS_RTL(direction);
        }
        // Scripts: characters common to all scripts (spaces, digits, marks) take the script of
        // what they stand next to, so a run is not cut at every space.
        p.scripts.assign(n, HB_SCRIPT_COMMON);
        // INVALID marks characters that stand before the first real script. The second pass runs
        // backwards to give them the script that follows: in "1 да" the digit and the space become
        // Cyrillic. Text with no real script ends up as COMMON.
        hb_script_t last = HB_SCRIPT_INVALID;
        for (size_t i = 0; i < n; ++i) {
            hb_script_t s = hb_unicode_script(unicode(), p.text[i]);
            bool neutral = s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
            if (!neutral) last = s;
            p.scripts[i] = neutral ? last : s;
        }
        hb_script_t next = HB_SCRIPT_COMMON;
        for (size_t i = n; i-- > 0;) {
            if (p.scripts[i] == HB_SCRIPT_INVALID)
                p.scripts[i] = next;
            else
                next = p.scripts[i];
        }
        // Faces are chosen from the first character to the last, since chooseFace() looks at the
        // choice made for the character before.
        p.faces.assign(n, nullptr);
        for (size_t i = 0; i < n; ++i) p.faces[i] = chooseFace(p, i);
        return p;
    }

    /// Shapes [start, end) as a run of one direction, script and font, with the rest of the
    /// paragraph as context; calls `out` with each glyph in visual order.
    template <class F> void shape(const Paragraph& p, size_t start, size_t end, F&& out) {
        FontFace* face = p.faces[start];
        if (!face) { // no font at all could be loaded
            // One blank with glyph 0 and no advance for each character, so layoutText counts them
            // as missing.
            for (size_t i = start; i < end; ++i) out(nullptr, hb_glyph_info_t{}, hb_glyph_position_t{});
            return;
        }
        // Faces are shared by every text, so another layout may have left this one at a different
        // size.
        face->setSize(size_);
        hb_buffer_clear_contents(buffer_);
        // Passing the whole paragraph lets Arabic letters at the run's edge join as their
        // neighbours require, and makes clusters index into the paragraph instead of the run.
        hb_buffer_add_codepoints(buffer_, p.text.data(), static_cast<int>(p.text.size()), static_cast<unsigned>(start),
                                 static_cast<int>(end - start));
        hb_buffer_set_direction(buffer_, (p.levels[start] & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer_, p.scripts[start]);
        if (p.scripts[start] == HB_SCRIPT_HAN)
            hb_buffer_set_language(buffer_, hb_language_from_string(cjk_.data(), static_cast<int>(cjk_.size())));
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(face->hbFont(), buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
        for (unsigned g = 0; g < count; ++g) out(face, info[g], pos[g]);
    }

    /// Splits [start, end) into runs of one level, script and face, in logical order.
    static std::vector<Run> runs(const Paragraph& p, size_t start, size_t end) {
        std::vector<Run> result;
        for (size_t i = start; i < end; ++i) {
            if (!result.empty() && p.levels[i] == p.levels[i - 1] && p.scripts[i] == p.scripts[i - 1] &&
                p.faces[i] == p.faces[i - 1]) {
                result.back().end = i + 1;
                continue;
            }
            result.push_back({i, i + 1, p.levels[i]});
        }
        return result;
    }

    FontFace* lineFace() const { return primary_ ? primary_ : fonts_.fallbackAt(0); }

private:
    FontFace* chooseFace(const Paragraph& p, size_t i) const {
        const uint32_t c = p.text[i];
        FontFace* prev = i > 0 ? p.faces[i - 1] : nullptr;
        // Marks and joiners stay with the character they belong to; neutral characters stay
        // in the font around them when it has them.
        if (prev && (isFormat(c) || ((isMark(c) || hb_unicode_script(unicode(), c) == HB_SCRIPT_COMMON ||
                                      hb_unicode_script(unicode(), c) == HB_SCRIPT_INHERITED) &&
                                     prev->has(c))))
            return prev;
        if (primary_ && primary_->has(c)) return primary_;
        if (FontFace* f = fonts_.fallbackFor(c, cjk_)) return f;
        // A format character that no font has is not reported. Other characters are, and they
        // still get a face if there is one, whose glyph 0 layoutText counts.
        if (isFormat(c)) return prev ? prev : lineFace();
        fonts_.reportMissingCharacter(c);
        return prev ? prev : lineFace();
    }

    FontRegistry& fonts_;
    FontFace* primary_;
    float size_;
    std::string_view cjk_;
    hb_buffer_t* buffer_;
};

/// Visual order of runs on one line: the highest levels are reversed first.
void reorder(std::vector<Run>& runs) {
    if (runs.empty()) return;
    int maxLevel = 0, minOdd = 1000;
    for (const Run& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // For runs A to E at levels 0 1 2 1 0, level 2 turns C alone and level 1 turns B C D, giving A
    // D C B E. Only whole runs move, as HarfBuzz already gives the glyphs inside each in visual
    // order. With no odd level minOdd stays 1000 and nothing moves.
    for (int level = maxLevel; level >= minOdd; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

/// Where the lines of a paragraph end, each as [start, end) with trailing spaces left out.
std::vector<std::pair<size_t, size_t>> wrap(const Paragraph& p, const std::vector<float>& advance, float width) {
    const size_t n = p.text.size();
    std::vector<std::pair<size_t, size_t>> lines;
    auto trimmed = [&](size_t a, size_t b) {
        while (b > a && isSpace(p.text[b - 1])) --b;
        return std::pair{a, b};
    };
    size_t start = 0;
    while (start < n) {
        float x = 0;
        size_t lastBreak = 0, i = start;
        bool broke = false;
        for (; i < n; ++i) {
            if (i > start && breakBefore(p.text, i)) lastBreak = i;
            x += advance[i];
            // A space may pass the width, since it is trimmed if the line ends there.
            if (width <= 0 || x <= width || isSpace(p.text[i])) continue;
            // With 10 units a character and width 50, "ab cdef" overflows at "e"; the last break
            // is before "c", so the lines are "ab" and "cdef".
            size_t at = lastBreak > start ? lastBreak : i;
            // A word wider than the line breaks between characters, never before a mark.
            while (at > start + 1 && (isMark(p.text[at]) || isFormat(p.text[at]))) --at;
            // The first character alone is too wide; it is taken anyway, or the loop would never
            // move on.
            if (at == start) at = start + 1;
            lines.push_back(trimmed(start, at));
            start = at;
            while (start < n && isSpace(p.text[start])) ++start;
            broke = true;
            break;
        }
        if (!broke) {
            lines.push_back(trimmed(start, n));
            break;
        }
    }
    // An empty paragraph still gives one line, so blank lines keep their height.
    if (lines.empty()) lines.emplace_back(0, 0);
    return lines;
}

} // namespace

float TextLayout::width() const {
    float w = 0;
    for (const LayoutLine& l : lines) w = std::max(w, l.width);
    return w;
}

std::vector<uint32_t> decodeUtf8(std::string_view utf8) {
    std::vector<uint32_t> out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, 0 when it can start no character. E2 82 AC has length 3
        // and builds up as 2, 0x82, 0x20AC.
        int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        uint32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= utf8.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are refused.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, under the 0x80 that a two-byte form must reach.
        if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            // One replacement stands for the bad byte and the continuation bytes after it: E2 82
            // 41 gives U+FFFD and "A". At least one byte is passed, so the loop ends.
            out.push_back(0xFFFD);
            ++i;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

TextLayout layoutText(FontRegistry& fonts, std::string_view utf8, std::string_view fontName,
                      const LayoutOptions& options) {
    TextLayout layout;
    const float size = std::max(options.size, 1.0f);
    std::vector<uint32_t> all = decodeUtf8(utf8);
    Shaper shaper(fonts, fonts.face(fontName), size, cjkLanguage(all));
    // One face sets the metrics of every line, even where fallback fonts draw the letters.
    if (FontFace* face = shaper.lineFace()) {
        face->setSize(size);
        layout.ascender = face->ascender();
        layout.descender = face->descender();
        layout.lineHeight = face->lineHeight();
    } else {
        layout.ascender = size * 0.8f;
        layout.descender = size * 0.2f;
        layout.lineHeight = size * 1.2f;
    }
    if (all.empty()) return layout;

    // Paragraphs end at line feeds; tabs count as spaces and other controls are dropped.
    std::vector<std::vector<uint32_t>> paragraphs(1);
    for (unsigned int c : all) {
        // A line feed at the end opens an empty last paragraph, so "a" and a line feed make two
        // lines.
        if (c == '\n' || c == 0x2029) {
            paragraphs.emplace_back();
        } else if (c == '\t') {
            paragraphs.back().push_back(' ');
        } else if (c >= 0x20 && !(c >= 0x7F && c < 0xA0)) {
            paragraphs.back().push_back(c);
        }
    }

    bool first = true;
    for (auto& text : paragraphs) {
        Paragraph p = shaper.analyse(std::move(text));
        if (first) layout.rightToLeft = p.rightToLeft;
        first = false;

        // Measure each character's advance in logical order for the line breaks.
        std::vector<float> advance(p.text.size(), 0.0f);
        // Without a wrap width the advances stay 0, and wrap() returns each paragraph as one line.
        if (options.wrapWidth > 0)
            for (const Run& r : Shaper::runs(p, 0, p.text.size()))
                shaper.shape(p, r.start, r.end,
                             [&](FontFace*, const hb_glyph_info_t& info, const hb_glyph_position_t& pos) {
                                 // A ligature's advance falls on the first character of its
                                 // cluster and the others keep 0. HarfBuzz gives positions here in
                                 // 64ths of a pixel.
                                 if (info.cluster < advance.size())
                                     advance[info.cluster] += static_cast<float>(pos.x_advance) / 64;
                             });

        for (auto [start, end] : wrap(p, advance, options.wrapWidth)) {
            LayoutLine line;
            // Shaped again for each line, because runs and ligatures measured over the whole
            // paragraph may span a line end. Runs are reordered before shaping, as x grows from
            // left to right.
            std::vector<Run> runs = Shaper::runs(p, start, end);
            reorder(runs);
            float x = 0;
            for (const Run& r : runs)
                shaper.shape(p, r.start, r.end,
                             [&](FontFace* face, const hb_glyph_info_t& info, const hb_glyph_position_t& pos) {
                                 if (info.codepoint == 0) ++layout.missingGlyphs;
                                 // Offsets move this glyph only; the advance alone moves x for the
                                 // next one.
                                 line.glyphs.push_back({face, info.codepoint, x + static_cast<float>(pos.x_offset) / 64,
                                                        static_cast<float>(pos.y_offset) / 64});
                                 x += static_cast<float>(pos.x_advance) / 64;
                             });
            line.width = x;
            layout.lines.push_back(std::move(line));
        }
    }
    return layout;
}

} // namespace pv::text
