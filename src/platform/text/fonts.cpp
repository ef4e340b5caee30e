/*
 * Turns font names into loaded faces. A name becomes an asset name, the registry fetches that
 * file's bytes through its FontSource, and FontFace::open checks them before it hands out a
 * FreeType face with a HarfBuzz font on top. The registry remembers failures as null faces, so a
 * bad file is not tried again for the next label, and it keeps file bytes so that the faces of one
 * collection share them. Faces hold their size as state, and they must be gone before the FreeType
 * library is.
 */
#include "platform/text/fonts.h"

#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/log.h"
#include "platform/base/mapped_file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pv::text {
namespace {

bool hasFontExtension(std::string_view name) {
    // Case counts, and a bare extension is no name: "A.TTF" and ".ttf" both get another ".ttf"
    // added.
    return std::ranges::any_of(std::initializer_list<std::string_view>{".ttf", ".otf", ".ttc"},
                               [&](std::string_view ext) { return name.size() > ext.size() && name.ends_with(ext); });
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Big-endian, as font files are. The casts to uint8_t keep a byte of 0x80 or more from turning
// negative where char is signed. The caller must have checked that four bytes are there.
uint32_t readU32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

/// True when every table that the face's directory lists lies within the file. FreeType reads
/// tables only when it needs them, so a file cut short would otherwise open and then draw
/// letters with holes.
bool tablesWithinFile(std::string_view bytes, int faceIndex) {
    size_t directory = 0;
    if (bytes.size() >= 12 && bytes.compare(0, 4, "ttcf") == 0) {
        // A collection has its font count at byte 8 and then a 4-byte offset for each font from
        // byte 12 on: face 2 is found through the offset at byte 20.
        const uint32_t fonts = readU32(bytes, 8);
        if (faceIndex < 0 || static_cast<uint32_t>(faceIndex) >= fonts) return false;
        const size_t entry = 12 + static_cast<size_t>(faceIndex) * 4;
        if (entry + 4 > bytes.size()) return false;
        directory = readU32(bytes, entry);
    }
    if (directory + 12 > bytes.size()) return false;
    const size_t tables = (size_t(uint8_t(bytes[directory + 4])) << 8) | uint8_t(bytes[directory + 5]);
    if (directory + 12 + tables * 16 > bytes.size()) return false;
    for (size_t t = 0; t < tables; ++t) {
        const size_t record = directory + 12 + t * 16;
        // Summed in 64 bits: in 32, offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 and
        // pass.
        const uint64_t end = uint64_t(readU32(bytes, record + 8)) + readU32(bytes, record + 12);
        if (end > bytes.size()) return false;
    }
    return true;
}

} // namespace

std::string fontAssetName(std::string_view fontName) {
    std::string name = "fonts/" + std::string(fontName);
    if (!hasFontExtension(fontName)) name += ".ttf";
    return name;
}

std::string fallbackAssetName(std::string_view file) { return "fonts/fallback/" + std::string(file); }

FontSource FontSource::assets() {
    return {[](const std::string& assetName) { return pv::assets::read(assetName); },
            [](const std::string& assetName) -> std::optional<FontFile> {
                std::shared_ptr<const MappedFile> mapped = MappedFile::open(pv::assets::path(assetName));
                if (!mapped) return std::nullopt;
                return FontFile{mapped, mapped->bytes()};
            }};
}

// ---- FontFace ----

FontFace::~FontFace() {
    // Either may be null after a failed open. file_ is destroyed after this body, so the bytes
    // outlast the face that reads from them.
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

std::unique_ptr<FontFace> FontFace::open(FT_LibraryRec_* library, FontFile file, int faceIndex, std::string name,
                                         std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return std::unique_ptr<FontFace>();
    };
    if (file.bytes.size() < 12) return fail("the file is too short to be a font");
    std::unique_ptr<FontFace> font(new FontFace());
    // FreeType does not copy the bytes it is given, so the font takes the file over before the
    // face is made.
    font->file_ = std::move(file);
    font->name_ = std::move(name);
    const std::string_view bytes = font->file_.bytes;
    FT_Error err = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                      static_cast<FT_Long>(bytes.size()), faceIndex, &font->face_);
    if (err) {
        font->face_ = nullptr;
        if (err == FT_Err_Unknown_File_Format) return fail("it is not a font file");
        return fail("it is cut short or damaged");
    }
    if (!FT_IS_SCALABLE(font->face_) || font->face_->num_glyphs <= 1) return fail("it has no outline glyphs");
    if (FT_IS_SFNT(font->face_) && !tablesWithinFile(bytes, faceIndex)) return fail("it is cut short");
    // At 72 dpi a point is a pixel, so 32 * 64 in 26.6 fixed point is 32 pixels. The size must be
    // set before the test glyphs load and before HarfBuzz takes its scale from the face.
    if (FT_Set_Char_Size(font->face_, 0, FT_F26Dot6{32} * 64, 72, 72)) return fail("it cannot be scaled");
    // Glyphs from the start, the middle and the end of the glyph table must load too.
    const FT_Long n = font->face_->num_glyphs;
    for (FT_Long g : {FT_Long(0), n / 2, n - 1}) {
        if (FT_Load_Glyph(font->face_, static_cast<FT_UInt>(g), kLoadFlags)) return fail("its glyphs are damaged");
    }
    font->hb_ = hb_ft_font_create_referenced(font->face_);
    hb_ft_font_set_load_flags(font->hb_, kLoadFlags);
    font->setSize(32);
    return font;
}

uint32_t FontFace::glyphFor(uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(hb_, codepoint, &glyph)) return 0;
    return glyph;
}

void FontFace::setSize(float pixels) {
    // The factor comes first, so size_ holds the scaled size: 50 pixels at factor 0.62 give 31,
    // passed on as 1984 in 26.6. A new factor takes effect only at the next call.
    pixels = std::max(pixels * sizeFactor_, 1.0f);
    if (pixels == size_) return;
    size_ = pixels;
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64)), 72, 72);
    // HarfBuzz keeps its own scale, which would otherwise stay at the old size.
    hb_ft_font_changed(hb_);
}

float FontFace::ascender() const { return static_cast<float>(face_->size->metrics.ascender) / 64.0f; }
float FontFace::descender() const { return -static_cast<float>(face_->size->metrics.descender) / 64.0f; }
float FontFace::lineHeight() const {
    float h = static_cast<float>(face_->size->metrics.height) / 64.0f;
    return std::max(h, ascender() + descender());
}

// ---- FontRegistry ----

FontRegistry::FontRegistry(FontSource source) : source_(std::move(source)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) logf("text: FreeType could not start; labels stay empty");
    library_ = library;
    fallbacks_.resize(std::size(kFallbackFonts));
}

FontRegistry::~FontRegistry() {
    // Releasing the library destroys faces still open on it, so the faces go first.
    named_.clear();
    fallbacks_.clear();
    files_.clear();
    if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<FontFace> FontRegistry::load(const std::string& assetName, int faceIndex) {
    if (!library_) return nullptr;
    std::optional<FontFile> file;
    for (auto& [name, known] : files_)
        if (name == assetName) file = known;
    if (!file && source_.map) file = source_.map(assetName);
    if (!file) {
        auto read = source_.read ? source_.read(assetName) : std::nullopt;
        if (!read) return nullptr; // the source has reported it missing
        file = FontFile::held(std::move(*read));
    }
    // Kept before the face is opened, so the next face of the same collection finds the bytes in
    // files_.
    if (std::ranges::none_of(files_, [&](const auto& known) { return known.first == assetName; }))
        files_.emplace_back(assetName, *file);
    std::string error;
    auto face = FontFace::open(library_, *file, faceIndex, assetName, &error);
    if (!face) events::reportMissing(assetName, "damaged font: " + error);
    return face;
}

FontFace* FontRegistry::face(std::string_view fontName) {
    if (fontName.empty()) return nullptr; // no font asked for: the fallback fonts draw it
    for (auto& named : named_)
        if (named.name == fontName) return named.face.get();
    // A null face is stored too, so a failed name is neither loaded nor reported again.
    named_.push_back({std::string(fontName), load(fontAssetName(fontName), 0)});
    FontFace* face = named_.back().face.get();
    for (const FontSizeAdjust& adjust : kFontSizeAdjusts)
        if (face && adjust.name == fontName) face->setSizeFactor(adjust.factor);
    return face;
}

FontFace* FontRegistry::fallbackAt(size_t index) {
    if (index >= fallbacks_.size()) return nullptr;
    Slot& slot = fallbacks_[index];
    if (!slot.tried) {
        // Set before loading, so a missing file is tried once and not for each character.
        slot.tried = true;
        const FallbackFont& f = kFallbackFonts[index];
        slot.face = load(fallbackAssetName(f.file), f.faceIndex);
        if (slot.face) slot.face->setLanguage(f.language);
    }
    return slot.face.get();
}

FontFace* FontRegistry::fallbackFor(uint32_t codepoint, std::string_view language) {
    FontFace* firstOfShared = nullptr; // a language-marked face that has it, when another may suit better
    // Asked for "ja", a Han character first found in the "zh" face is held back while later faces
    // are tried, and the "zh" face is returned only if none of them fits. Faces load as the search
    // reaches them, so a character that none has loads them all.
    for (size_t i = 0; i < fallbacks_.size(); ++i) {
        FontFace* f = fallbackAt(i);
        if (!f || !f->has(codepoint)) continue;
        if (f->language().empty()) return f;
        if (language.empty() || f->language() == language) return f;
        if (!firstOfShared) firstOfShared = f;
    }
    return firstOfShared;
}

void FontRegistry::reportMissingCharacter(uint32_t codepoint) {
    if (!missingCharacters_.insert(codepoint).second) return;
    char name[32];
    std::snprintf(name, sizeof name, "character U+%04X", codepoint);
    events::reportMissing(name, "no font draws it");
}

} // namespace pv::text
