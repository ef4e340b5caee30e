#include "gl_fixture.h"

#include "platform/render/gl_texture.h"

#include <algorithm>
#include <chrono>
#include <thread>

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

// Opaque noise: it barely compresses, so it is slow enough to decode that loads and drops
// overtake its decode.
Image noise(int w, int h, uint32_t seed) {
    Image img(w, h);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        img.pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(seed >> 24);
    }
    return img;
}

// A file whose chunks are whole but whose compressed pixels are not.
std::string damagedPixels(const Image& img) {
    std::string png = encodePng(img);
    size_t idat = png.find("IDAT");
    png[idat + 6] = static_cast<char>(png[idat + 6] ^ 0x5a);
    return png;
}

class InFlightTest : public TextureCacheTest {
protected:
    static constexpr int kNoisy = 16;
    void writeNoise() {
        for (int i = 0; i < kNoisy; ++i) writeAsset(noisy(i), noise(300, 200, static_cast<uint32_t>(i)));
    }
    // Loads the noise, then a small orange shelf queued behind it, likely still decoding.
    TextureRef shelfBehindNoise(std::vector<TextureRef>& loaded) {
        writeNoise();
        writeAsset("shelf.png", solid(4, 4, kShelf));
        for (int i = 0; i < kNoisy; ++i) loaded.push_back(textures->load(noisy(i)));
        return textures->load("shelf.png");
    }
    static constexpr Color4B kShelf{200, 100, 0, 255};
    static constexpr std::array<int, 4> kShelfDrawn{200, 100, 0, 255};
    static std::string noisy(int i) { return "noise " + std::to_string(i) + ".png"; }
    static bool decoding(const TextureRef& t) { return static_cast<const gl::GlTexture&>(*t).decoding(); }
    // Draws `t` over the whole surface on blue and returns the pixel in the middle.
    std::array<int, 4> drawn(const TextureRef& t) {
        begin({0, 0, 1, 1});
        Vertex q[4];
        rectQuad(q, {0, 0, kDesign.width, kDesign.height});
        renderer->drawQuad(t.get(), q);
        return pixelAt(finish(), kWidth / 2, kHeight / 2);
    }
    void loseContext() {
        ASSERT_TRUE(context->recreate());
        renderer->contextLost();
        renderer->restore();
        textures->reloadAll();
    }
};

TEST_F(InFlightTest, PicturesComeAtOnceAndArriveWhenFirstNeededOrBetweenFrames) {
    std::vector<TextureRef> loaded;
    TextureRef shelf = shelfBehindNoise(loaded);
    // The sizes, and so the texture budget, are known before any pixel is.
    EXPECT_EQ(loaded.back()->width(), 300);
    EXPECT_EQ(loaded.back()->height(), 200);
    EXPECT_EQ(textures->totalBytes(), kNoisy * 300u * 200u * 4u + 4u * 4u * 4u);
    // Drawn straight away, behind the queue of noise: it waits for its own pixels only.
    EXPECT_EQ(drawn(shelf), kShelfDrawn);
    // The rest go up between frames as their decodes finish, with nothing asking for them.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::ranges::any_of(loaded, decoding) && std::chrono::steady_clock::now() < until) {
        textures->uploadDecoded();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(std::ranges::any_of(loaded, decoding));
    for (const auto& t : loaded) {
        EXPECT_TRUE(t->opaque());
        EXPECT_EQ(t->contentRect(), Rect(0, 0, 300, 200));
    }
}

TEST_F(InFlightTest, PicturesDroppedBeforeTheirDecodeFinishesLeaveNothingBehind) {
    writeNoise();
    std::vector<std::weak_ptr<Texture>> dropped;
    for (int i = 0; i < kNoisy; ++i) dropped.push_back(textures->load(noisy(i)));
    textures->removeUnused();
    EXPECT_TRUE(std::ranges::all_of(dropped, [](const auto& w) { return w.expired(); }));
    EXPECT_EQ(textures->cachedCount(), 0u);
    EXPECT_EQ(textures->totalBytes(), 0u);
    textures->uploadDecoded(); // nothing left for it
    // Loaded again, while the dropped decodes may still run, one decodes whole.
    TextureRef again = textures->load(noisy(3));
    EXPECT_TRUE(again->opaque());
    EXPECT_EQ(drawn(again)[3], 255);
    EXPECT_TRUE(missing.empty());
}

TEST_F(InFlightTest, DamageFoundWhenDecodingIsReportedOnceAndDrawsNothing) {
    std::string png = damagedPixels(solid(8, 8, {255, 0, 0, 255}));
    ASSERT_TRUE(writeFileAtomically((assetDir / "bruised.png").string(), png));
    ASSERT_TRUE(writeFileAtomically((assetDir / "bruised copy.png").string(), png));
    TextureRef bruised = textures->load("bruised.png");
    ASSERT_TRUE(bruised); // its header is whole
    EXPECT_EQ(bruised->width(), 8);
    EXPECT_TRUE(missing.empty()); // known only once its pixels are needed
    EXPECT_EQ(drawn(bruised), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(missing, (std::vector<std::string>{"bruised.png"}));
    // From now on the name, and any other with the same bytes, gives null.
    EXPECT_FALSE(textures->load("bruised.png"));
    EXPECT_FALSE(textures->load("bruised copy.png"));
    EXPECT_EQ(textures->cachedCount(), 0u);
    // A new context does not try it again: still clear, nothing more reported.
    loseContext();
    EXPECT_EQ(drawn(bruised), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(missing, (std::vector<std::string>{"bruised.png", "bruised copy.png"}));
}

TEST_F(InFlightTest, AContextLostWhileDecodesAreInFlightLosesNoPicture) {
    writeAsset("wall.png", solid(4, 4, {0, 200, 0, 255}));
    TextureRef wall = textures->load("wall.png");
    EXPECT_EQ(drawn(wall), (std::array<int, 4>{0, 200, 0, 255})); // uploaded to the old context
    std::vector<TextureRef> loaded;
    TextureRef shelf = shelfBehindNoise(loaded);
    loseContext();
    EXPECT_EQ(drawn(shelf), kShelfDrawn);
    EXPECT_EQ(drawn(wall), (std::array<int, 4>{0, 200, 0, 255}));
    for (const auto& t : loaded) EXPECT_NE(static_cast<const gl::GlTexture&>(*t).handle(), 0u);
}

TEST_F(InFlightTest, TexturesOutliveACacheThatGoesWithDecodesInFlight) {
    std::vector<TextureRef> loaded;
    TextureRef shelf = shelfBehindNoise(loaded);
    textures.reset(); // its workers are joined; what they had not reached stays to decode
    EXPECT_EQ(drawn(shelf), kShelfDrawn);
    for (const auto& t : loaded) EXPECT_TRUE(t->opaque());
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
