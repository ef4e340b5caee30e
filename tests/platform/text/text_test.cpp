/*
 * Checks the text code from UTF-8 decoding through layout to the finished image, with real font
 * files. Layout tests look at glyph positions, line counts and widths; rendering tests look at the
 * pixels through the ink box helper, so they need no stored pictures. Reports of missing
 * characters and damaged fonts arrive through one event listener that outlives a test, so a test
 * that sets it also takes it away, and old reports are cleared before counting.
 */
#include "platform/base/events.h"
#include "platform/text/layout.h"
#include "platform/text/rasterise.h"
#include "text_test_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace pv::text {
namespace {

using testing::systemFonts;

/// Columns and rows that hold any ink, as a box in image pixels (y down).
struct Ink {
    // Starts inside out, with the low corner at 2^30 and the high one at -1. The first inked pixel
    // then sets all four sides, and x1 still at -1 means no ink was found.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};

// Looks at the rows from fromY up to but not including toY; a negative toY means the bottom of the
// image. The box stays in image coordinates even when only a strip is searched.
Ink inkOf(const Image& img, int fromY = 0, int toY = -1) {
    Ink ink;
    if (toY < 0) toY = img.height;
    // The fourth byte of a pixel is its alpha. Only values above 64 of 255 count, so faint edges
    // do not widen the box.
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.row(y)[x * 4 + 3] > 64) {
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

TextStyle style(float size, std::string font = "Cheeseburger") {
    TextStyle s;
    s.font = std::move(font);
    s.size = size;
    return s;
}

class Text : public ::testing::Test {
protected:
    void SetUp() override { events::resetMissing(); }
    // The test framework makes a new fixture for each test, so no test sees fonts another one has
    // loaded.
    FontRegistry fonts{systemFonts()};
};

TEST_F(Text, EveryScriptOfTheLanguageListDrawsWithoutMissingGlyphs) {
    const std::vector<std::pair<const char*, const char*>> samples = {
        {"Latin", "Plumvale Town, ¡Hola! Ça va? Łódź"},
        {"Cyrillic", "Русский магазин"},
        {"Greek", "Ελληνικά"},
        {"Arabic", "العربية فارسی اردو"},
        {"Hebrew", "עברית"},
        {"Devanagari", "हिन्दी मराठी"},
        {"Bengali", "বাংলা"},
        {"Tamil", "தமிழ்"},
        {"Telugu", "తెలుగు"},
        {"Thai", "ภาษาไทย"},
        {"Lao", "ພາສາລາວ"},
        {"Khmer", "ភាសាខ្មែរ"},
        {"Myanmar", "မြန်မာဘာသာ"},
        {"Sinhala", "සිංහල"},
        {"Georgian", "ქართული"},
        {"Armenian", "Հայերեն"},
        {"Ethiopic", "አማርኛ"},
        {"Chinese", "简体中文 繁體中文"},
        {"Japanese", "日本語のスーパー"},
        {"Korean", "한국어 슈퍼마켓"},
        {"Mixed", "Shop магазин 商店 متجر दुकान"},
    };
    for (const auto& [script, sample] : samples) {
        // Size 40 and width 0: with no width to wrap at, each sample must come out as a single
        // line.
        TextLayout layout = layoutText(fonts, sample, "Cheeseburger", {40, 0});
        EXPECT_EQ(layout.missingGlyphs, 0) << script;
        ASSERT_EQ(layout.lines.size(), 1u) << script;
        // Glyph 0 is the one a font draws for characters it lacks, so it must not slip through
        // uncounted.
        for (const PlacedGlyph& g : layout.lines[0].glyphs) EXPECT_NE(g.glyph, 0u) << script;

        // Renders as well, because a complete layout does not show that the glyphs leave ink.
        RenderedText r = renderText(fonts, sample, style(40));
        EXPECT_EQ(r.missingGlyphs, 0) << script;
        EXPECT_TRUE(inkOf(r.image).any()) << script;
    }
}

TEST_F(Text, CharactersNoFontHasAreLeftOutAndReportedOnce) {
    std::vector<events::Event> seen;
    events::setListener([&](const events::Event& e) { seen.push_back(e); });
    // The bytes F3 B0 80 80 decode to 0xF0000. The literal is split because a "b" straight after
    // \x80 would be read as part of the hex escape.
    const char* text = "a\xF3\xB0\x80\x80"
                       "b"; // a private-use character between two letters
    RenderedText r = renderText(fonts, text, style(30));
    // Draws the same text again: the character is still missing, but no second event may follow.
    renderText(fonts, text, style(30));
    events::setListener({});
    EXPECT_EQ(r.missingGlyphs, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "character U+F0000");
}

/// Expects the glyphs of these characters to stand on the line from left to right.
void expectLeftToRight(const LayoutLine& line, std::vector<uint32_t> codepoints) {
    // Finds the first glyph on the line that its own face gives for the character. This works for
    // letters drawn in their plain form, not for joined Arabic ones, and a repeated letter yields
    // its leftmost place in the list. A character that is not found fails the test and yields -1.
    auto xOf = [&](uint32_t c) {
        for (const PlacedGlyph& g : line.glyphs)
            if (g.face && g.face->glyphFor(c) == g.glyph) return g.x;
        ADD_FAILURE() << "no glyph for U+" << std::hex << c;
        return -1.0f;
    };
    for (size_t i = 1; i < codepoints.size(); ++i) EXPECT_LT(xOf(codepoints[i - 1]), xOf(codepoints[i])) << "at " << i;
}

TEST_F(Text, RightToLeftRunsAreInVisualOrder) {
    // Hebrew after Latin in a left-to-right paragraph: the Hebrew word stands right of the
    // Latin one, and its first letter is its rightmost.
    TextLayout mixed = layoutText(fonts, "ab \u05D0\u05D1\u05D2", "Cheeseburger", {40, 0});
    ASSERT_EQ(mixed.lines.size(), 1u);
    EXPECT_FALSE(mixed.rightToLeft);
    // U+05D0 comes first in the string and last in this list, as the list runs from left to right.
    expectLeftToRight(mixed.lines[0], {'a', 'b', 0x05D2, 0x05D1, 0x05D0});

    // A Hebrew paragraph with a number: the paragraph reads right to left, the number stands
    // left of the word before it and keeps its digits left to right.
    TextLayout rtl = layoutText(fonts, "\u05E9\u05DC\u05D5\u05DD 42", "Cheeseburger", {40, 0});
    ASSERT_EQ(rtl.lines.size(), 1u);
    EXPECT_TRUE(rtl.rightToLeft);
    // Only the ends of the word are named: its last letter, U+05DD, stands left and its first,
    // U+05E9, right.
    expectLeftToRight(rtl.lines[0], {'4', '2', 0x05DD, 0x05E9});

    // Wrapped right-to-left text keeps its reading order from line to line: the first word
    // ends the first line's right edge.
    TextLayout wrapped =
        layoutText(fonts, "\u05D0\u05D0\u05D0 \u05D1\u05D1\u05D1 \u05D2\u05D2\u05D2", "Cheeseburger", {20, 100});
    // Two of the three words fit in 100 units at size 20, and the third goes to the second line.
    ASSERT_EQ(wrapped.lines.size(), 2u);
    expectLeftToRight(wrapped.lines[0], {0x05D1, 0x05D0});
}

TEST_F(Text, ArabicLettersJoin) {
    // Joined letters take their connected forms, which differ from the letters standing alone.
    TextLayout joined = layoutText(fonts, "\u0628\u0628\u0628", "Cheeseburger", {40, 0});
    // The spaces keep the same letter from joining, which gives its separate form for comparison.
    TextLayout alone = layoutText(fonts, "\u0628 \u0628 \u0628", "Cheeseburger", {40, 0});
    // Three letters must give three glyphs; a ligature would make the indexes below point at
    // something else.
    ASSERT_EQ(joined.lines[0].glyphs.size(), 3u);
    EXPECT_NE(joined.lines[0].glyphs[0].glyph, alone.lines[0].glyphs[0].glyph);
    // Glyph 0 stands at an end of the word and glyph 1 in its middle, and the two places call for
    // different forms.
    EXPECT_NE(joined.lines[0].glyphs[1].glyph, joined.lines[0].glyphs[0].glyph);
}

TEST_F(Text, StrokeAndShadowGrowThePictureAroundTheSameCentre) {
    TextStyle plain = style(40);
    RenderedText a = renderText(fonts, "Hello", plain);
    TextStyle stroked = plain;
    stroked.stroke = TextStroke{{255, 255, 255, 255}, 4};
    RenderedText b = renderText(fonts, "Hello", stroked);
    // A stroke of 4 on both sides adds 2 * 4 = 8 to the width, and likewise to the height.
    EXPECT_GE(b.image.width, a.image.width + 8);
    EXPECT_GE(b.image.height, a.image.height + 8);
    // The stroke reaches further: more ink, and white at the outer rim.
    Ink ia = inkOf(a.image), ib = inkOf(b.image);
    // Asks for more than 6 of the 8 extra columns, as faint outer pixels fall under the ink
    // threshold.
    EXPECT_GT(ib.x1 - ib.x0, ia.x1 - ia.x0 + 6);

    TextStyle shadowed = plain;
    // The offset counts y upwards while image rows count down, so -4 puts the shadow lower in the
    // picture.
    shadowed.shadow = TextShadow{{4, -4}, {0, 0, 0, 150}, 0};
    RenderedText c = renderText(fonts, "Hello", shadowed);
    EXPECT_GE(c.image.width, a.image.width + 8); // grown on both sides
    // The shadow lies below and to the right of the text's own ink.
    Ink ic = inkOf(c.image);
    // Half the growth is how far the text itself has moved. With 8 more columns padX is 4, so the
    // ink must end at least 4 + 3 = 7 further right: 4 for the move and the rest for the shadow.
    const int padX = (c.image.width - a.image.width) / 2, padY = (c.image.height - a.image.height) / 2;
    EXPECT_GE(ic.x1, ia.x1 + padX + 3);
    EXPECT_GE(ic.y1, ia.y1 + padY + 3);
}

TEST_F(Text, PixelsArePremultipliedInTheirColours) {
    TextStyle s = style(60);
    s.color = {255, 0, 0, 255};
    s.stroke = TextStroke{{255, 255, 255, 255}, 3};
    s.shadow = TextShadow{{2, -2}, {0, 0, 0, 128}, 1};
    RenderedText r = renderText(fonts, "Level 7", s);
    ASSERT_TRUE(r.image.premultiplied);
    bool red = false, white = false;
    for (size_t i = 0; i < r.image.pixels.size(); i += 4) {
        const uint8_t* p = &r.image.pixels[i];
        // In premultiplied pixels a colour channel cannot exceed alpha: white at half strength is
        // stored as 128, 128, 128, 128, not 255, 255, 255, 128.
        ASSERT_LE(p[0], p[3]);
        ASSERT_LE(p[1], p[3]);
        ASSERT_LE(p[2], p[3]);
        // One opaque pixel of the pure colour is enough. It shows that the stroke does not cover
        // the letters and that their red arrives unmixed.
        red |= p[0] == 255 && p[1] == 0 && p[3] == 255;
        white |= p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
}

TEST_F(Text, ShrinkToFitKeepsAnyTextInsideItsBox) {
    // The flag shrinks tells whether the size must fall below the 50 asked for; legible is false
    // where the text becomes so small that ink is not demanded.
    struct Case {
        std::string text;
        Size box;
        bool wrap;
        bool shrinks;
        bool legible = true;
    };
    std::string huge;
    // 2000 times 7 characters are 14000, and 400 by 100 leaves each of them fewer than 3 square
    // units.
    for (int i = 0; i < 2000; ++i) huge += "Banner ";
    const std::vector<Case> cases = {
        {"Hi", {300, 80}, true, false},
        {"Time to weigh the food, and print a price tag for every bag", {300, 80}, true, true},
        {"Supercalifragilisticexpialidocious", {200, 60}, false, true},
        {"מחיר הכולל של הקניות שלך היום", {150, 40}, true, true},
        {"これはとても長い日本語の文章で、箱の中に収まる必要があります", {200, 60}, true, true},
        {huge, {400, 100}, true, true, false},
    };
    for (const Case& c : cases) {
        TextStyle s = style(50);
        s.dimensions = c.box;
        s.fit = c.box;
        s.wrap = c.wrap;
        RenderedText r = renderText(fonts, c.text, s);
        EXPECT_LE(r.size.width, c.box.width + 4) << c.text.substr(0, 40);
        EXPECT_LE(r.size.height, c.box.height + 4) << c.text.substr(0, 40);
        // Checks both directions: "Hi" must keep its size of 50, and the longer texts must lose
        // some.
        EXPECT_EQ(r.fontSize < 50, c.shrinks) << c.text.substr(0, 40) << " at " << r.fontSize;
        if (c.legible) {
            EXPECT_TRUE(inkOf(r.image).any()) << c.text.substr(0, 40);
        }
    }
}

TEST_F(Text, ShrinkToAWidthUsesWholeSizes) {
    // A title of at most 300 wide: the size drops to a whole number that fits, never grows.
    TextStyle s = style(85);
    // A height of 0 sets no limit, so only the width decides.
    s.fit = {300, 0};
    RenderedText r = renderText(fonts, "Plumvale Town Supermarket", s);
    EXPECT_LT(r.fontSize, 85);
    EXPECT_EQ(r.fontSize, std::floor(r.fontSize));
    EXPECT_EQ(r.lines, 1);
    EXPECT_LE(layoutText(fonts, "Plumvale Town Supermarket", "Cheeseburger", {r.fontSize, 0}).width(), 300);
    // Guards against shrinking too far. If the result were 40, then 40 must fit and 42 must not,
    // so the search stops at most one whole size below the largest that fits.
    EXPECT_GT(layoutText(fonts, "Plumvale Town Supermarket", "Cheeseburger", {r.fontSize + 2, 0}).width(), 300);
}

// Digits 38 apart at scale 0.75 have 38 / 0.75 = 50.7 units each before scaling, hence the limit
// of 51.
TEST_F(Text, PricesFitTheirDisplay) {
    // The display's digits stand 38 units apart at scale 0.75: each must be at most 50 wide.
    for (const char* digit : {"0", "1", "8"})
        EXPECT_LE(layoutText(fonts, digit, "digital-7-regular.ttf", {100, 0}).width(), 51) << digit;
    // A cell that must show a two-digit total shrinks it into its width.
    TextStyle s = style(100, "digital-7-regular.ttf");
    s.color = {0, 0, 0, 255};
    RenderedText one = renderText(fonts, "7", s);
    // The width of one digit becomes the limit for two, with the height left free.
    s.fit = {one.size.width, 0};
    RenderedText two = renderText(fonts, "19", s);
    // A digit that was left out would make the text fit without any shrinking, so none may be
    // missing.
    EXPECT_EQ(one.missingGlyphs + two.missingGlyphs, 0);
    EXPECT_LE(two.size.width, one.size.width + 1);
    EXPECT_LT(two.fontSize, 100);
}

TEST_F(Text, WrapsWithinTheWidthInEveryKindOfScript) {
    const std::vector<const char*> texts = {
        "The customer wants five apples and a loaf of bread",
        "顾客想要五个苹果和一条面包还有牛奶",
        "ลูกค้าต้องการแอปเปิ้ลห้าลูกและขนมปังหนึ่งก้อน", // no spaces between words
        "الزبون يريد خمس تفاحات ورغيف خبز",
    };
    for (const char* text : texts) {
        TextLayout layout = layoutText(fonts, text, "Cheeseburger", {30, 180});
        // Too wide for 180 at size 30, so at least one break must be found, even where the script
        // puts no spaces between words.
        EXPECT_GE(layout.lines.size(), 2u) << text;
        for (const LayoutLine& line : layout.lines) {
            // The half unit allows for rounding when the glyph widths are added up.
            EXPECT_LE(line.width, 180.5f) << text;
            EXPECT_FALSE(line.glyphs.empty()) << text;
        }
        EXPECT_EQ(layout.missingGlyphs, 0) << text;
    }
    // Line feeds always break; an empty line keeps its height.
    EXPECT_EQ(layoutText(fonts, "a\n\nb", "Cheeseburger", {30, 0}).lines.size(), 3u);
}

TEST_F(Text, AlignsLinesInTheBox) {
    TextStyle s = style(30);
    // Fixed dimensions give an image of 300 by 120 whatever the text, so the pixel positions below
    // hold for every alignment.
    s.dimensions = {300, 120};
    for (HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        s.hAlign = align;
        s.vAlign = VAlign::Top;
        RenderedText r = renderText(fonts, "WWWWWW\nI", s);
        ASSERT_EQ(r.size, Size(300, 120));
        // Row 40 parts the two lines at size 30. The narrow "I" on the second line shows the
        // alignment; the wide first line would hide it.
        Ink top = inkOf(r.image, 0, 40), short_line = inkOf(r.image, 40, 120);
        ASSERT_TRUE(short_line.any());
        const int mid = (short_line.x0 + short_line.x1) / 2;
        // Near the left edge, at half of 300, or near the right edge. The tolerance of 12 covers
        // the letter's own width and the space around it.
        const int expected = align == HAlign::Left ? 5 : align == HAlign::Center ? 150 : 295;
        EXPECT_NEAR(mid, expected, 12);
        EXPECT_TRUE(top.any());
    }
    s.hAlign = HAlign::Center;
    s.vAlign = VAlign::Bottom;
    // The ink must begin below row 80 of 120, in the bottom third of the box.
    EXPECT_GT(inkOf(renderText(fonts, "x", s).image).y0, 80);
}

TEST_F(Text, LineHeightSpacesBaselines) {
    TextStyle s = style(20);
    RenderedText natural = renderText(fonts, "a\nb\nc", s);
    s.lineHeight = 50;
    RenderedText spaced = renderText(fonts, "a\nb\nc", s);
    // Three lines of 50 each make 150.
    EXPECT_NEAR(spaced.size.height, 150, 2);
    // The same lines without a set height stay under 100, so the 150 above comes from lineHeight
    // and not from the font.
    EXPECT_LT(natural.size.height, 100);
}

TEST_F(Text, ScaleDrawsMorePixelsForTheSameDesignSize) {
    RenderedText one = renderText(fonts, "Shop", style(30), 1);
    RenderedText two = renderText(fonts, "Shop", style(30), 2);
    // The image is measured in pixels and doubles; the size is in design units and stays. Rounding
    // at each scale explains the small tolerances.
    EXPECT_NEAR(two.image.width, one.image.width * 2, 3);
    EXPECT_NEAR(two.size.width, one.size.width, 1.5);
}

TEST_F(Text, NoFontNameDrawsWithTheFallbackFontsAndReportsNothing) {
    std::vector<events::Event> seen;
    events::setListener([&](const events::Event& e) { seen.push_back(e); });
    // An empty name asks for no font in particular, so it is not reported as a missing one, unlike
    // a name that cannot be loaded.
    RenderedText r = renderText(fonts, "Shop 商店", style(30, ""));
    events::setListener({});
    EXPECT_TRUE(inkOf(r.image).any());
    EXPECT_EQ(r.missingGlyphs, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Text, EmptyTextIsAnEmptyPicture) {
    RenderedText r = renderText(fonts, "", style(95));
    EXPECT_TRUE(r.image.empty());
    EXPECT_EQ(r.lines, 0);
    TextStyle boxed = style(95);
    boxed.dimensions = {500, 0};
    // The given width holds even when there is nothing to draw, so an empty text keeps its place
    // in a row or column.
    EXPECT_EQ(renderText(fonts, "", boxed).size.width, 500);
}

TEST_F(Text, InvalidUtf8BecomesReplacementCharacters) {
    // A two-byte sequence cut after its first byte gives one replacement character.
    EXPECT_EQ(decodeUtf8("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), (std::vector<uint32_t>{0xFFFD}));           // overlong
    // These three bytes would decode to U+D800, which UTF-8 does not allow. They become one
    // replacement character together, and decoding resumes at the "z".
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80z"), (std::vector<uint32_t>{0xFFFD, 'z'})); // surrogate
    // A valid three-byte sequence for contrast: it must pass through unchanged.
    EXPECT_EQ(decodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
    RenderedText r = renderText(fonts, "\xFF\xFE price", style(30));
    EXPECT_TRUE(inkOf(r.image).any());
}

TEST(Fonts, DamagedOrTruncatedFontFilesGiveOneClearMessageAndFallBack) {
    auto good = readFile(testing::systemFontPath("fonts/Cheeseburger.ttf"));
    ASSERT_TRUE(good);
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"Empty", ""},
        {"Garbage", std::string(5000, '\x7f')},
        {"Header", good->substr(0, 12)},
        {"Tenth", good->substr(0, good->size() / 10)},
        {"Half", good->substr(0, good->size() / 2)},
        {"Most", good->substr(0, good->size() * 97 / 100)}, // opens, but its last tables are gone
    };
    std::map<std::string, std::string> files;
    // The damaged files take the asset names that the registry derives from the font names, so
    // asking for "Half" opens "fonts/Half.ttf".
    for (const auto& [name, bytes] : bad) files["fonts/" + name + ".ttf"] = bytes;
    FontRegistry fonts(systemFonts(files));
    events::resetMissing();
    std::vector<events::Event> seen;
    events::setListener([&](const events::Event& e) { seen.push_back(e); });
    for (const auto& [name, bytes] : bad) {
        // Remembers the count so that the reports of this font can be told from those of the fonts
        // before it.
        size_t before = seen.size();
        // The lookup already makes the report. The two renderings after it use the same font again
        // and must add nothing, so three uses give one event.
        EXPECT_EQ(fonts.face(name), nullptr) << name;
        for (int i = 0; i < 2; ++i) {
            RenderedText r = renderText(fonts, "Price 12", style(30, name));
            EXPECT_TRUE(inkOf(r.image).any()) << name; // drawn with the fallback font
            EXPECT_EQ(r.missingGlyphs, 0) << name;
        }
        ASSERT_EQ(seen.size(), before + 1) << name;
        EXPECT_EQ(seen.back().name, "fonts/" + name + ".ttf");
        EXPECT_NE(seen.back().detail.find("damaged font"), std::string::npos) << seen.back().detail;
    }
    // Bytes scrambled inside a whole file may pass for a font: drawing with it must still not crash.
    for (size_t from : {size_t(200), good->size() / 3, good->size() * 2 / 3}) {
        std::string scrambled = *good;
        // Changes one byte in 89. The XOR with a value other than zero alters every byte it
        // touches, and the three starting points spread the damage over different parts of the
        // file.
        for (size_t i = from; i < scrambled.size(); i += 89) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
        // A new registry for each round, so that a face from the round before is not used again.
        FontRegistry odd(systemFonts({{"fonts/Odd.ttf", scrambled}}));
        TextStyle s = style(40, "Odd");
        s.stroke = TextStroke{{0, 0, 0, 255}, 2};
        // The result is not checked, since what it looks like depends on the damage; coming back
        // from the call is the test.
        renderText(odd, "Price 12 مرحبا", s);
    }

    // A font that is not there at all is reported by its asset name too.
    FontRegistry none(FontSource{[](const std::string& n) -> std::optional<std::string> {
        // Here the font source itself makes the report, and the registry only receives an empty
        // result.
        events::reportMissing(n);
        return std::nullopt;
    }});
    RenderedText r = renderText(none, "Hello", style(30, "GROBOLD"));
    // The fallback fonts come from the same source and fail too, so all five letters of "Hello"
    // are missing.
    EXPECT_EQ(r.missingGlyphs, 5);
    // Searches the whole list, because it still holds the events of the damaged fonts above.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const auto& e) { return e.name == "fonts/GROBOLD.ttf"; }));
    events::setListener({});
}

TEST(Fonts, EveryFallbackFontIsADebianFontThatLoads) {
    // The bake copies these files by name; a typo here would leave a script without letters.
    FontRegistry fonts(systemFonts());
    // Goes through the table by index so that a failure names the file that did not load.
    for (size_t i = 0; i < std::size(kFallbackFonts); ++i) EXPECT_TRUE(fonts.fallbackAt(i)) << kFallbackFonts[i].file;
}

TEST(Fonts, TheBakeCopiesEveryFontFileTheTextLayerOpens) {
    auto table = readFile(std::string(PLUMVALE_TEST_DATA) + "/../../art/fonts/fonts.table");
    ASSERT_TRUE(table);
    std::vector<std::string> wanted;
    for (std::string_view name :
         {"Cheeseburger", "GROBOLD", "arial", "Arial", "Arial Bold", "Calibri Bold", "digital-7-regular.ttf"})
        wanted.push_back(fontAssetName(name));
    for (const FallbackFont& f : kFallbackFonts) wanted.push_back(fallbackAssetName(f.file));
    // The name must follow a bar and a space and end at a space, so it cannot match as part of a
    // longer name in the table.
    for (const std::string& name : wanted) EXPECT_NE(table->find("| " + name + " "), std::string::npos) << name;
}

TEST(Fonts, AssetNamesFollowTheFontNames) {
    EXPECT_EQ(fontAssetName("Cheeseburger"), "fonts/Cheeseburger.ttf");
    EXPECT_EQ(fontAssetName("Arial Bold"), "fonts/Arial Bold.ttf");
    // A name that already carries its extension does not get a second one.
    EXPECT_EQ(fontAssetName("digital-7-regular.ttf"), "fonts/digital-7-regular.ttf");
    EXPECT_EQ(fallbackAssetName("NotoSansCJK-Bold.ttc"), "fonts/fallback/NotoSansCJK-Bold.ttc");
}

TEST(Fonts, HanTakesTheFormsOfTheLanguageAroundIt) {
    FontRegistry fonts(systemFonts());
    // Lays out the text and returns the language of the face that drew U+76F4, the character
    // common to the three samples. The "?" for a character that was not found makes the comparison
    // fail with a readable value.
    auto hanFace = [&](const char* text) -> std::string {
        TextLayout l = layoutText(fonts, text, "Cheeseburger", {30, 0});
        for (const PlacedGlyph& g : l.lines[0].glyphs)
            if (g.face && g.face->glyphFor(0x76F4) == g.glyph) return std::string(g.face->language());
        return "?";
    };
    // Alone, the character takes the Chinese form; the kana and the Hangul beside it in the next
    // two samples switch the face.
    EXPECT_EQ(hanFace("直"), "zh");
    EXPECT_EQ(hanFace("直すぐ"), "ja");
    EXPECT_EQ(hanFace("直선"), "ko");
}

} // namespace
} // namespace pv::text
