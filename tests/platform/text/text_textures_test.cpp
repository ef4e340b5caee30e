/*
 * Checks how rendered text is cached as textures, how long those textures live, and what they hold
 * after the GL context is lost. The fixture's font registry and texture store feed a cache built
 * in each test. A texture stays alive while a label's reference or the cache's byte budget holds
 * it, and removeUnused() on the store ends the second kind of hold. The context tests call
 * recreate() first and reloadAll() after it.
 */
#include "../render/gl_fixture.h"
#include "platform/text/text_textures.h"
#include "text_test_fonts.h"

namespace pv::text {
namespace {

class TextTexturesTest : public render::testing::GlTest {
protected:
    TextStyle digit() {
        TextStyle s;
        s.font = "digital-7-regular.ttf";
        s.size = 50;
        s.color = {0, 0, 0, 255};
        return s;
    }
    std::shared_ptr<FontRegistry> fonts = std::make_shared<FontRegistry>(testing::systemFonts());
};

TEST_F(TextTexturesTest, SameTextAndStyleShareOneTexture) {
    // Room for about four digits.
    const size_t digitBytes = TextTextures(fonts, *textures).get("0", digit(), 1).texture->bytes();
    // The half digit is slack: if a digit took 1000 bytes, the budget would be 4500, so four fit
    // and a fifth, at 5000, would not.
    TextTextures cache(fonts, *textures, digitBytes * 4 + digitBytes / 2);
    TextTexture a = cache.get("7", digit(), 1), b = cache.get("7", digit(), 1);
    ASSERT_TRUE(a.texture);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(cache.get("8", digit(), 1).texture, a.texture);
    TextStyle red = digit();
    red.color = {255, 0, 0, 255};
    EXPECT_NE(cache.get("7", red, 1).texture, a.texture);
    EXPECT_NE(cache.get("7", digit(), 2).texture, a.texture);
    // Only the most recent few are kept once no label holds them.
    for (const char* d : {"0", "2", "3", "4", "5", "6"}) cache.get(d, digit(), 1);
    EXPECT_EQ(cache.keptCount(), 4u);
    EXPECT_LE(cache.keptBytes(), digitBytes * 4 + digitBytes / 2);
    EXPECT_EQ(cache.get("", digit(), 1).texture, nullptr);
}

TEST_F(TextTexturesTest, KeptTextGoesWithTheSceneThatShowedIt) {
    TextTextures cache(fonts, *textures);
    const size_t before = textures->totalBytes();
    // A scene shows prices that change, then leaves: what its labels held is kept no longer.
    TextTexture shown = cache.get("99", digit(), 1);
    // The returned textures are dropped at once, so only the cache still holds these four.
    for (const char* price : {"12", "31", "50", "74"}) cache.get(price, digit(), 1);
    ASSERT_GT(cache.keptCount(), 0u);
    textures->removeUnused();
    EXPECT_EQ(cache.keptCount(), 0u);
    EXPECT_EQ(textures->liveNames(), std::vector<std::string>{"text \"99\""}) << "only what a label still shows";
    shown = {};
    textures->removeUnused();
    EXPECT_EQ(textures->totalBytes(), before);
    // Within a scene the pool still shares: the same text again is the same picture.
    EXPECT_EQ(cache.get("7", digit(), 1).texture, cache.get("7", digit(), 1).texture);
}

TEST_F(TextTexturesTest, TextComesBackAfterALostContext) {
    TextTextures cache(fonts, *textures);
    TextTexture t = cache.get("12", digit(), 1);
    ASSERT_TRUE(t.texture);
    // Read before the context goes, because reloadAll() refills this same texture object.
    const int w = t.texture->width(), h = t.texture->height();
    const Rect content = t.texture->contentRect();
    ASSERT_TRUE(context->recreate());
    textures->reloadAll();
    EXPECT_EQ(t.texture->width(), w);
    EXPECT_EQ(t.texture->height(), h);
    EXPECT_EQ(t.texture->contentRect(), content); // drawn again, not left clear
}

TEST_F(TextTexturesTest, ATextureThatOutlivesItsFontsComesBackClear) {
    render::TextureRef kept;
    {
        // The registry is a temporary handed to the cache, not the fixture's, so no reference to
        // it is left in the test once the block ends.
        TextTextures cache(std::make_shared<FontRegistry>(testing::systemFonts()), *textures);
        kept = cache.get("5", digit(), 1).texture;
    }
    fonts.reset();
    ASSERT_TRUE(kept);
    ASSERT_TRUE(context->recreate());
    textures->reloadAll();
    EXPECT_GT(kept->width(), 0);
    // The size survives without fonts, but there is nothing to draw the digit with, so the content
    // is empty.
    EXPECT_TRUE(kept->contentRect().empty());
}

} // namespace
} // namespace pv::text
