#pragma once
// Fonts: where the fonts that scenes ask for by name live, and the fallback fonts that draw
// the scripts those fonts lack.
//
// Asset layout (the bake copies exactly these files):
//   fonts/<name>.ttf          one file for each font name a scene asks for. A name that already
//                             ends in ".ttf", ".otf" or ".ttc" keeps it: "Cheeseburger" is
//                             fonts/Cheeseburger.ttf, "digital-7-regular.ttf" is
//                             fonts/digital-7-regular.ttf. Names are exact, case and spaces kept
//                             ("arial" and "Arial" are two files, "Arial Bold" has a space).
//   fonts/fallback/<file>     the fallback fonts, named after the files of the Noto families
//                             they are copied from, for example
//                             fonts/fallback/NotoSansArabic-Bold.ttf. kFallbackFonts below lists
//                             every one, in the order in which they are tried.
//
// The names the game asks for today: "Cheeseburger", "GROBOLD", "arial", "Arial",
// "Arial Bold", "Calibri Bold" (rounded display faces: Quicksand Bold) and
// "digital-7-regular.ttf" (a seven-segment face: DSEG7 Classic Bold).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace pv::text {

/// A fallback font file. `faceIndex` picks a face in a collection; `language` marks the CJK
/// faces, which share their Han characters but draw them in each country's own way.
struct FallbackFont {
    std::string_view file;
    int faceIndex = 0;
    std::string_view language; // "ja", "ko", "zh" or empty

    constexpr FallbackFont(std::string_view file_, int faceIndex_ = 0, std::string_view language_ = {})
        : file(file_), faceIndex(faceIndex_), language(language_) {}
};

/// Every fallback font, in the order tried after the font a label asks for.
inline constexpr FallbackFont kFallbackFonts[] = {
    {"NotoSans-Bold.ttf"}, // Latin, Greek, Cyrillic
    {"NotoSansArabic-Bold.ttf"},
    {"NotoSansHebrew-Bold.ttf"},
    {"NotoSansDevanagari-Bold.ttf"},
    {"NotoSansBengali-Bold.ttf"},
    {"NotoSansGurmukhi-Bold.ttf"},
    {"NotoSansGujarati-Bold.ttf"},
    {"NotoSansOriya-Bold.ttf"},
    {"NotoSansTamil-Bold.ttf"},
    {"NotoSansTelugu-Bold.ttf"},
    {"NotoSansKannada-Bold.ttf"},
    {"NotoSansMalayalam-Bold.ttf"},
    {"NotoSansSinhala-Bold.ttf"},
    {"NotoSansThai-Bold.ttf"},
    {"NotoSansLao-Bold.ttf"},
    {"NotoSansKhmer-Bold.ttf"},
    {"NotoSansMyanmar-Bold.ttf"},
    {"NotoSansGeorgian-Bold.ttf"},
    {"NotoSansArmenian-Bold.ttf"},
    {"NotoSansEthiopic-Bold.ttf"},
    {"NotoSansThaana-Bold.ttf"},
    {"NotoSansCJK-Bold.ttc", 2, "zh"}, // Simplified Chinese forms first for Han
    {"NotoSansCJK-Bold.ttc", 0, "ja"},
    {"NotoSansCJK-Bold.ttc", 1, "ko"},
    {"NotoSansSymbols-Bold.ttf"},
    {"NotoSansSymbols2-Regular.ttf"},
};

/// Fonts drawn at another size than the one asked for. The seven-segment face that stands in
/// for the price displays' font has digits 0.82 of its size wide, where the displays' cells
/// are laid out for digits half their size wide; drawn at 0.62 of the size, they fill them.
struct FontSizeAdjust {
    std::string_view name;
    float factor;
};
inline constexpr FontSizeAdjust kFontSizeAdjusts[] = {{"digital-7-regular.ttf", 0.62f}};

/// The asset name of the font file for a font name a scene asks for.
std::string fontAssetName(std::string_view fontName);
/// The asset name of a fallback font file.
std::string fallbackAssetName(std::string_view file);

/// A font file's bytes, and what keeps them: a mapping of the file or a copy in memory.
struct FontFile {
    std::shared_ptr<const void> owner;
    std::string_view bytes;

    /// Bytes read into memory.
    static FontFile held(std::string bytes) {
        auto owned = std::make_shared<const std::string>(std::move(bytes));
        return {owned, *owned};
    }
};

/// Where font bytes come from. The game maps asset names from the asset folder; tests may
/// read the same names from the system's font folders.
struct FontSource {
    using Read = std::function<std::optional<std::string>(const std::string& assetName)>;
    using Map = std::function<std::optional<FontFile>(const std::string& assetName)>;
    FontSource(Read read_, Map map_ = {}) : read(std::move(read_)), map(std::move(map_)) {}

    /// The bytes of a font asset, or nothing when it cannot be read (the source reports that).
    Read read;
    /// When set, tried first: the font file mapped, so that only the parts drawn are read
    /// (the fallback fonts are 24 MB, nearly all of it glyphs the game never shows). Nothing
    /// when it cannot be mapped; `read` then reads it or reports it.
    Map map;

    /// Maps from the asset folder, reporting a missing file once by name.
    static FontSource assets();
};

/// One loaded face: FreeType draws it, HarfBuzz shapes with it. The face keeps its file's
/// bytes alive. Size is state: `setSize` before measuring or drawing.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Opens a face from a file's bytes. Nothing, with the reason in `error`, when the bytes
    /// are no font, are cut short, or have no glyphs.
    static std::unique_ptr<FontFace> open(FT_LibraryRec_* library, FontFile file, int faceIndex, std::string name,
                                          std::string* error);

    const std::string& name() const { return name_; }
    std::string_view language() const { return language_; }
    void setLanguage(std::string_view language) { language_ = language; }

    /// The glyph for a character, or 0 when the face lacks it.
    uint32_t glyphFor(uint32_t codepoint) const;
    bool has(uint32_t codepoint) const { return glyphFor(codepoint) != 0; }

    /// Sets the size in pixels for shaping, metrics and drawing (times the face's size factor).
    void setSize(float pixels);
    void setSizeFactor(float factor) { sizeFactor_ = factor > 0 ? factor : 1; }
    float size() const { return size_; }
    /// Line metrics in pixels at the current size; descender is positive below the baseline.
    float ascender() const;
    float descender() const;
    float lineHeight() const;

    FT_FaceRec_* ftFace() const { return face_; }
    hb_font_t* hbFont() const { return hb_; }

private:
    FontFace() = default;
    FontFile file_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    std::string name_;
    std::string language_;
    float size_ = 0;
    float sizeFactor_ = 1;
};

/// The fonts of the game: each named font is loaded once, on first use, and kept; so is each
/// fallback face. A font that is missing or damaged is reported once by name; text asking for
/// it is drawn with the fallback fonts instead.
class FontRegistry {
public:
    explicit FontRegistry(FontSource source);
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    /// The face for a font name a scene asks for; null when it cannot be had, or for an empty
    /// name, which asks for no font in particular.
    FontFace* face(std::string_view fontName);

    /// The fallback face at a place in kFallbackFonts, loaded on first use; null when its
    /// file is missing or damaged.
    FontFace* fallbackAt(size_t index);

    /// The first face that has the character among the fallbacks, preferring faces marked
    /// with `language` among those that share it; null when none has it.
    FontFace* fallbackFor(uint32_t codepoint, std::string_view language = {});

    /// Notes a character that no font draws; it is reported once.
    void reportMissingCharacter(uint32_t codepoint);

    FT_LibraryRec_* library() const { return library_; }

private:
    std::unique_ptr<FontFace> load(const std::string& assetName, int faceIndex);

    FontSource source_;
    FT_LibraryRec_* library_ = nullptr;
    struct Named {
        std::string name;
        std::unique_ptr<FontFace> face; // null: missing or damaged, asked once
    };
    std::vector<Named> named_;
    struct Slot {
        std::unique_ptr<FontFace> face;
        bool tried = false;
    };
    std::vector<Slot> fallbacks_;
    std::vector<std::pair<std::string, FontFile>> files_; // shared by faces of a collection
    std::set<uint32_t> missingCharacters_;
};

} // namespace pv::text
