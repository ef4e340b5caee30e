/*
 * Checks text labels as scene nodes, through the textures they hold, their sizes and the pixels
 * they draw. The fixture adds a text system and a texture loader to the GL fixture, and the tests
 * create labels, change them and compare textures or count inked pixels. Some changes take effect
 * at the next draw, so a test that alters the pixel scale or the surface size draws before it
 * measures.
 */
#include "../render/gl_fixture.h"
#include "platform/scene/director.h"
#include "platform/text/label.h"
#include "text_test_fonts.h"

namespace pv {
namespace {

using render::testing::pixelAt;

class LabelTest : public render::testing::GlTest {
protected:
    // The base comes first because the text system is built on its textures.
    void SetUp() override {
        GlTest::SetUp();
        system = std::make_unique<text::TextSystem>(*textures, text::testing::systemFonts());
        setTextureLoader([this](const std::string& name) { return textures->load(name); });
    }
    // Undoes SetUp in reverse. The loader captures this fixture and the text system was given its
    // textures, so both go before the base takes the textures down.
    void TearDown() override {
        setTextureLoader({});
        system.reset();
        GlTest::TearDown();
    }

    /// Draws one node on a blue surface and returns the picture.
    Image drawn(Node& node) {
        begin();
        DrawContext ctx{*renderer};
        // The identity transform leaves the node's own position and scale as the only ones
        // applied.
        node.visit(ctx, Affine::identity());
        return finish();
    }

    /// Surface pixels that are not the blue background.
    static int inked(const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                auto p = pixelAt(img, x, y);
                // Blue has little red or green, so more than half of either counts as ink. White
                // and yellow pass, faint edges of letters do not, and black or blue ink would go
                // uncounted.
                if (p[0] > 128 || p[1] > 128) ++n;
            }
        return n;
    }

    std::unique_ptr<text::TextSystem> system;
};

TEST_F(LabelTest, RendersOnceForEachChangeOfTextOrStyle) {
    auto label = Label::create("12", "Cheeseburger", 100);
    const render::TextureRef first = label->texture();
    ASSERT_TRUE(first);
    EXPECT_EQ(label->kind(), NodeKind::Text);
    const Size size = label->contentSize();
    EXPECT_GT(size.width, 40);

    label->setString("12");
    label->setTextColor(Color4B{255, 255, 255, 255}); // the colour it already has
    // Setting the same text and the same colour must keep the very same texture, so a caller may
    // repeat its setters without a new rendering.
    EXPECT_EQ(label->texture(), first);

    label->setString("12345");
    EXPECT_NE(label->texture(), first);
    // Five digits against two, about 2.5 times the width, so twice leaves room for margins.
    EXPECT_GT(label->contentSize().width, size.width * 2);
    // A second label with the same text and style draws the same texture.
    EXPECT_EQ(Label::create("12345", "Cheeseburger", 100)->texture(), label->texture());

    text::TextStyle stroked = label->style();
    stroked.stroke = text::TextStroke{{0, 0, 0, 255}, 5};
    label->setStyle(stroked);
    // A stroke of 5 reaches out above and below: 2 * 5 = 10 more in height.
    EXPECT_GE(label->contentSize().height, size.height + 10);
}

TEST_F(LabelTest, DrawsItsTextWhereItStandsAndComesBackAfterALostContext) {
    auto label = Label::create("HH", "Cheeseburger", 300);
    label->setPosition(512, 384);
    const int before = inked(drawn(*label));
    EXPECT_GT(before, 100);

    // Rebuilds from the bottom up: first the context, then the renderer, then the textures that
    // live in them.
    ASSERT_TRUE(context->recreate());
    renderer->contextLost();
    renderer->restore();
    textures->reloadAll();
    // Allows a difference of one twentieth: 2000 inked pixels before would accept 1900 to 2100
    // after.
    EXPECT_NEAR(inked(drawn(*label)), before, before / 20);
}

TEST_F(LabelTest, ContentSizeIsInDesignUnitsWhateverThePixelScale) {
    auto label = Label::create("Shop", "Cheeseburger", 60);
    const Size atOne = label->contentSize();
    const int pixelsAtOne = label->texture()->width();
    system->setPixelScale(2);
    Image img = drawn(*label); // the next draw renders again at the new scale
    (void)img;
    EXPECT_NEAR(label->texture()->width(), pixelsAtOne * 2, 3);
    EXPECT_NEAR(label->contentSize().width, atOne.width, 1.5);

    // By default the scale follows the surface: twice the design size, twice the pixels.
    system->setPixelScale(0);
    // 2048 by 1536 is twice 1024 by 768 in both directions. The usual size is put back before the
    // check because the director is shared with other tests.
    director().setSurfaceSize(2048, 1536);
    drawn(*label);
    director().setSurfaceSize(1024, 768);
    EXPECT_NEAR(label->texture()->width(), pixelsAtOne * 2, 3);
}

TEST_F(LabelTest, ShrinksBannerTextOfAnyLengthIntoItsBox) {
    std::string text = "Welcome";
    // Each pass doubles the text, so 7 letters become 7 * 256. There is no space in it, which
    // makes it one unbroken word.
    for (int i = 0; i < 8; ++i) text += text; // 1792 characters
    auto label = Label::create(text, "Cheeseburger", 40, {400, 80});
    text::TextStyle fitted = label->style();
    fitted.fit = {400, 80};
    label->setStyle(fitted);
    EXPECT_LE(label->contentSize().width, 404);
    EXPECT_LE(label->contentSize().height, 84);
    // The size must have dropped: a box that merely cut the text off would pass the two checks
    // above.
    EXPECT_LT(label->renderedFontSize(), 40);
}

TEST_F(LabelTest, ShowsAPictureInPlaceOfItsText) {
    writeAsset("Multi_Title_13.png", render::testing::solid(64, 32, {255, 255, 0, 255}));
    auto label = Label::create("", "arial", 95);
    EXPECT_EQ(label->texture(), nullptr); // empty text draws nothing

    label->showPicture("Multi_Title_13.png");
    EXPECT_EQ(label->kind(), NodeKind::Picture);
    EXPECT_EQ(label->contentSize(), Size(64, 32));
    label->setString("Title"); // the text waits while the picture shows
    EXPECT_EQ(label->contentSize(), Size(64, 32));
    label->showText();
    EXPECT_EQ(label->kind(), NodeKind::Text);
    // The picture's size must go with the picture; the text set meanwhile is measured afresh.
    EXPECT_NE(label->contentSize(), Size(64, 32));

    // A frame animation sets the picture on the sprite directly: the label shows it too.
    label->setTexture(textures->load("Multi_Title_13.png"));
    EXPECT_EQ(label->kind(), NodeKind::Picture);
    label->setPosition(512, 384);
    label->setScale(8);
    Image img = drawn(*label);
    // The pixel (64, 48) is the position (512, 384) divided by 8. At scale 8 the picture spans 512
    // by 256 units around it, so the point lies well inside.
    auto centre = pixelAt(img, 64, 48);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 0);
}

TEST_F(LabelTest, ALabelsColourIsItsLettersColour) {
    text::TextStyle style = Label::create("II", "Cheeseburger", 400)->style();
    style.stroke = text::TextStroke{{0, 0, 0, 255}, 2};
    auto label = Label::create("II", style);
    label->setColor(Color3B{255, 0, 0});
    // The three-part colour goes into the text style with full alpha, so it colours the letters
    // and not the stroke.
    EXPECT_EQ(label->style().color, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(label->style().stroke->color, (Color4B{0, 0, 0, 255})); // the stroke keeps its own
}

} // namespace
} // namespace pv
