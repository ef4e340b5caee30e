#include "gl_fixture.h"

#include <algorithm>

namespace pv::render::testing {
namespace {

using TextureCacheTest = GlTest;

// A 10 x 8 picture, clear but for a red block at columns 2-5 and rows 1-3 from the top.
Image framed() {
    Image img(10, 8);
    for (int y = 1; y <= 3; ++y)
        for (int x = 2; x <= 5; ++x) {
            uint8_t* p = img.row(y) + x * 4;
            p[0] = 255;
            p[3] = 255;
        }
    return img;
}

TEST_F(TextureCacheTest, LoadsByNameOnceAndMeasuresThePicture) {
    writeAsset("Stall board.png", framed());
    TextureRef t = textures->load("Stall board.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t, textures->load("Stall board.png"));
    EXPECT_EQ(t->width(), 10);
    EXPECT_EQ(t->height(), 8);
    EXPECT_FALSE(t->opaque());
    // Rows 1-3 from the top of 8 are rows 4-6 from the bottom.
    EXPECT_EQ(t->contentRect(), Rect(2, 4, 4, 3));
    EXPECT_EQ(textures->totalBytes(), 10u * 8u * 4u);

    writeAsset("wall.png", solid(3, 3, {1, 2, 3, 255}));
    auto wall = textures->load("wall.png");
    EXPECT_TRUE(wall->opaque());
    EXPECT_EQ(wall->contentRect(), Rect(0, 0, 3, 3));
    writeAsset("empty.png", solid(3, 3, {9, 9, 9, 0}));
    EXPECT_TRUE(textures->load("empty.png")->contentRect().empty());
}

// A panel: opaque, with a translucent rim `rim` pixels wide and clear corners.
Image panel(int w, int h, int rim) {
    Image img = solid(w, h, {200, 100, 50, 255});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            bool corner = std::min(x, w - 1 - x) < 2 * rim && std::min(y, h - 1 - y) < 2 * rim;
            if (edge < rim || corner) img.row(y)[x * 4 + 3] = corner ? 0 : 128;
        }
    return img;
}

TEST_F(TextureCacheTest, MeasuresTheOpaqueMiddleOfLargePictures) {
    struct Case {
        const char* what;
        Image image;
        Rect opaque;
    };
    Image holed = panel(300, 200, 10);
    holed.row(100)[150 * 4 + 3] = 254; // one translucent pixel just below the middle
    Case cases[] = {
        // The rim and the columns beside the clear corners stay out, and one pixel more.
        {"panel", panel(300, 200, 10), Rect(21, 11, 258, 178)},
        // Only the rows above the translucent pixel (99 from the bottom), less one.
        {"translucent in the middle", holed, Rect(21, 101, 258, 88)},
        {"opaque to the picture's edge", solid(200, 150, {1, 2, 3, 255}), Rect()}, // drawn whole, unblended
        {"too small to split", panel(100, 100, 4), Rect()},
    };
    for (const Case& c : cases) {
        std::string name = std::string(c.what) + ".png";
        writeAsset(name, c.image);
        EXPECT_EQ(textures->load(name)->opaqueRect(), c.opaque) << c.what;
    }
}

TEST_F(TextureCacheTest, MissingOrDamagedFilesAreReportedOnceAndGiveNull) {
    std::string png = encodePng(framed());
    ASSERT_TRUE(writeFileAtomically((assetDir / "torn.png").string(), png.substr(0, png.size() / 2)));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(textures->load("no such.png"));
        EXPECT_FALSE(textures->load("torn.png"));
    }
    EXPECT_EQ(missing, (std::vector<std::string>{"no such.png", "torn.png"}));
    EXPECT_EQ(textures->cachedCount(), 0u);
}

TEST_F(TextureCacheTest, EmptyingTheCacheNeverTakesAPictureFromItsHolder) {
    writeAsset("held.png", framed());
    writeAsset("loose.png", solid(4, 4, {1, 2, 3, 255}));
    TextureRef held = textures->load("held.png");
    textures->load("loose.png");
    EXPECT_EQ(textures->cachedCount(), 2u);
    textures->removeUnused();
    EXPECT_EQ(textures->cachedCount(), 1u);
    EXPECT_EQ(textures->load("held.png"), held);
    EXPECT_EQ(textures->totalBytes(), held->bytes()); // the loose one is gone from the GPU too

    textures->removeAll();
    EXPECT_EQ(textures->cachedCount(), 0u);
    EXPECT_EQ(textures->totalBytes(), held->bytes()); // still live in its holder
    EXPECT_EQ(textures->load("held.png"), held);      // and shared again, not loaded twice
    textures->removeAll();
    begin({0, 0, 0, 1});
    Vertex q[4];
    quadVertices(q, visibleQuad(*held), Affine{100, 0, 0, 100, 0, 0}, {255, 255, 255, 255});
    renderer->drawQuad(held.get(), q);
    Image out = finish();
    // Content (2, 4)-(6, 7) in picture pixels, scaled by 100 and seen at 8 design units a pixel.
    EXPECT_EQ(pixelAt(out, 50, 96 - 70)[0], 255);
}

TEST_F(TextureCacheTest, FilesWithTheSameBytesShareOneTextureUntilNothingHoldsIt) {
    writeAsset("apple1.png", framed());
    writeAsset("apple2.png", framed());
    Image other = framed();
    other.row(2)[3 * 4 + 1] = 9; // one pixel apart
    writeAsset("apple3.png", other);
    TextureRef first = textures->load("apple1.png");
    TextureRef second = textures->load("apple2.png");
    TextureRef third = textures->load("apple3.png");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(textures->cachedCount(), 3u);
    EXPECT_EQ(textures->totalBytes(), 2 * first->bytes());

    // Held under one name: both names stay; held by nothing: both go, and the texture with them.
    second.reset();
    textures->removeUnused();
    EXPECT_EQ(textures->cachedCount(), 3u);
    std::weak_ptr<Texture> shared = first;
    first.reset();
    textures->removeUnused();
    EXPECT_EQ(textures->cachedCount(), 1u);
    EXPECT_TRUE(shared.expired());
    EXPECT_EQ(textures->totalBytes(), third->bytes());
    // Loaded again, the two names share a new texture.
    EXPECT_EQ(textures->load("apple2.png"), textures->load("apple1.png"));
}

TEST_F(TextureCacheTest, VisibleQuadSkipsTransparentMargins) {
    auto t = textures->generate("framed", framed);
    TexturedQuad whole = visibleQuad(*t);
    EXPECT_EQ(whole.rect, Rect(2, 4, 4, 3));
    // Texture coordinates run from the top row down.
    EXPECT_FLOAT_EQ(whole.uv[0].x, 0.2f);
    EXPECT_FLOAT_EQ(whole.uv[0].y, 0.5f); // bottom-left: 4 rows up of 8
    EXPECT_FLOAT_EQ(whole.uv[3].x, 0.6f);
    EXPECT_FLOAT_EQ(whole.uv[3].y, 0.125f); // top-right: 7 rows up
    // A frame of the right half: what is visible of it, counted from the frame's corner.
    TexturedQuad half = visibleQuad(*t, {4, 0, 6, 8});
    EXPECT_EQ(half.rect, Rect(0, 4, 2, 3));
    EXPECT_TRUE(visibleQuad(*t, {7, 0, 3, 8}).empty());
}

TEST_F(TextureCacheTest, EveryLiveTextureComesBackAfterANewContext) {
    writeAsset("shelf.png", solid(4, 4, {200, 100, 0, 255}));
    TextureRef shelf = textures->load("shelf.png");
    int generated = 0;
    TextureRef label = textures->generate("label", [&generated] {
        ++generated;
        return solid(4, 4, {0, 0, 255, 255});
    });
    textures->removeAll(); // neither is in the cache now, both are held
    auto target = renderer->createTarget(8, 8);
    ASSERT_TRUE(target);

    ASSERT_TRUE(context->recreate());
    renderer->contextLost();
    renderer->restore();
    textures->reloadAll();
    EXPECT_EQ(generated, 2);

    // The new context's first names would collide with the old ones; nothing draws stale.
    begin({0, 0, 0, 1});
    Vertex q[4];
    rectQuad(q, {0, 0, 512, 768});
    renderer->drawQuad(shelf.get(), q);
    rectQuad(q, {512, 0, 512, 768});
    renderer->drawQuad(label.get(), q);
    Image out = finish();
    EXPECT_EQ(pixelAt(out, 10, 10), (std::array<int, 4>{200, 100, 0, 255}));
    EXPECT_EQ(pixelAt(out, 100, 10), (std::array<int, 4>{0, 0, 255, 255}));
    // Render targets come back empty and usable.
    EXPECT_EQ(target->read().pixels, Image(8, 8).pixels);
}

} // namespace
} // namespace pv::render::testing
