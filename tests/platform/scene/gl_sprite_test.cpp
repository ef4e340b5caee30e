// Sprites through the real renderer on a headless context: pictures come out upright and
// mirror the right way, and a render texture's photo is upright too.

#include "../render/gl_fixture.h"
#include "platform/scene/director.h"
#include "platform/scene/render_texture.h"
#include "platform/scene/sprite.h"

#include <algorithm>
#include <cmath>

namespace pv {
namespace {

using render::testing::pixelAt;

const std::array<int, 4> kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kWhite{255, 255, 255, 255};

class GlSpriteTest : public render::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // Quarters of 16 x 16: red over green on the left, blue over white on the right.
        Image img(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const auto& c = y < 16 ? (x < 16 ? kRed : kBlue) : (x < 16 ? kGreen : kWhite);
                for (int i = 0; i < 4; ++i) img.row(y)[x * 4 + i] = static_cast<uint8_t>(c[static_cast<size_t>(i)]);
            }
        writeAsset("quad.png", img);
        setTextureLoader([this](const std::string& name) { return textures->load(name); });
    }
    void TearDown() override {
        setTextureLoader(nullptr);
        director().reset();
        director().setRenderer(nullptr);
        GlTest::TearDown();
    }
    /// The picture stretched over the whole design space, drawn on its own.
    Image drawWhole(bool flipX, bool flipY) {
        auto s = Sprite::create("quad.png");
        s->setAnchor(0, 0);
        s->setScale(32, 24);
        s->setFlipX(flipX);
        s->setFlipY(flipY);
        begin();
        DrawContext ctx{*renderer};
        s->visit(ctx, Affine::identity());
        return finish();
    }
    /// The colour of each quarter: top left, top right, bottom left, bottom right.
    static std::vector<std::array<int, 4>> quarters(const Image& img) {
        return {pixelAt(img, kWidth / 4, kHeight / 4), pixelAt(img, 3 * kWidth / 4, kHeight / 4),
                pixelAt(img, kWidth / 4, 3 * kHeight / 4), pixelAt(img, 3 * kWidth / 4, 3 * kHeight / 4)};
    }
};

TEST_F(GlSpriteTest, PicturesComeOutUprightAndMirrorAsAsked) {
    using Q = std::vector<std::array<int, 4>>;
    EXPECT_EQ(quarters(drawWhole(false, false)), (Q{kRed, kBlue, kGreen, kWhite}));
    EXPECT_EQ(quarters(drawWhole(true, false)), (Q{kBlue, kRed, kWhite, kGreen}));
    EXPECT_EQ(quarters(drawWhole(false, true)), (Q{kGreen, kWhite, kRed, kBlue}));
}

TEST_F(GlSpriteTest, AnOpaqueMiddleDrawnApartLooksTheSameAsOneBlendedQuad) {
    // Opaque stripes in a translucent frame with clear corners, large enough to be split.
    Image img(160, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            uint8_t* p = img.row(y) + x * 4;
            int edge = std::min({x, y, 159 - x, 159 - y});
            p[0] = static_cast<uint8_t>((x / 8) % 2 ? 250 : 20);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 90;
            p[3] = edge < 6 ? 100 : 255;
            if (std::min(x, 159 - x) < 12 && std::min(y, 159 - y) < 12) p[3] = 0;
        }
    writeAsset("panel.png", img);
    auto picture = textures->load("panel.png");
    ASSERT_FALSE(picture->opaqueRect().empty());

    // Turned and scaled over a backdrop, as a sprite (in pieces) and as one blended quad.
    const float c = std::cos(0.35f), s = std::sin(0.35f);
    Affine place = Affine::translation(500, 380) * Affine{4.1f * c, -4.1f * s, 3.3f * s, 3.3f * c, 0, 0} *
                   Affine::translation(-80, -80);
    begin({0.2f, 0.6f, 0.3f, 1});
    auto sprite = Sprite::create("panel.png");
    sprite->setAnchor(0, 0);
    DrawContext ctx{*renderer};
    sprite->visit(ctx, place);
    Image pieces = finish();
    begin({0.2f, 0.6f, 0.3f, 1});
    render::Vertex q[4];
    render::quadVertices(q, render::visibleQuad(*picture), place, {255, 255, 255, 255});
    renderer->drawQuad(picture.get(), q, render::Blend::Premultiplied);
    Image whole = finish();

    int differ = 0, most = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i) {
        int d = std::abs(whole.pixels[i] - pieces.pixels[i]);
        most = std::max(most, d);
        differ += d > 0;
    }
    EXPECT_LE(most, 1) << differ << " channels differ";
}

TEST_F(GlSpriteTest, ARenderTexturePhotoIsUpright) {
    director().setRenderer(std::move(renderer));
    render::Renderer& r = *director().renderer();
    auto tree = Sprite::create("quad.png");
    tree->setAnchor(0, 0);
    tree->setScale(32, 24);
    auto photo = RenderTexture::create(64, 48);
    ASSERT_TRUE(photo->valid());
    r.beginFrame(kWidth, kHeight, render::testing::kDesign);
    ASSERT_TRUE(photo->render(*tree));
    Image img = photo->image();
    EXPECT_EQ(pixelAt(img, 16, 12), kRed);
    EXPECT_EQ(pixelAt(img, 48, 36), kWhite);
    // Shown as a picture in its turn, it is upright on screen as well.
    photo->setAnchor(0, 0);
    photo->setScale(16, 16);
    r.clear({0, 0, 1, 1});
    DrawContext ctx{r};
    photo->visit(ctx, Affine::identity());
    r.endFrame();
    Image screen = context->read();
    EXPECT_EQ(pixelAt(screen, kWidth / 4, kHeight / 4), kRed);
    EXPECT_EQ(pixelAt(screen, 3 * kWidth / 4, 3 * kHeight / 4), kWhite);
}

} // namespace
} // namespace pv
