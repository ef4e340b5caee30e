/*
 * Draws quads and triangles through the GL renderer and checks the resulting pixels and the counts
 * in its stats. The tests cover blending, clipping, culling and batching; the last depends on
 * draws being queued and sent later, which is also why textures dropped in mid-frame and very long
 * runs of quads get tests of their own. Stats are read after finish(), when the last batch has
 * gone out. Expected colours are worked out by hand over the blue that begin() clears to, unless a
 * test picks another background.
 */
#include "gl_fixture.h"

namespace pv::render::testing {
namespace {

constexpr Rect kScreen{0, 0, 1024, 768};

using Pixel = std::array<int, 4>;

// Blending and scaling in 8 bits may round differently from one GL implementation to another, so
// each channel may be off by 2.
void expectNear(const Pixel& got, const Pixel& want, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " channel " << i;
}

using RendererTest = GlTest;

TEST_F(RendererTest, BlendsPremultipliedPicturesOverWhatIsThere) {
    // A half-transparent red picture (straight alpha in the file) over blue.
    auto red = textures->generate("half red", [] { return solid(4, 4, {255, 0, 0, 128}); });
    ASSERT_TRUE(red);
    EXPECT_FALSE(red->opaque());
    begin();
    Vertex q[4];
    rectQuad(q, kScreen);
    // Premultiplied, the picture is 128, 0, 0 at alpha 128. It leaves 127/255 of the blue beneath,
    // which gives 128, 0, 127.
    renderer->drawQuad(red.get(), q);
    Image out = finish();
    expectNear(pixelAt(out, 64, 48), {128, 0, 127, 255}, "half red over blue");

    // Vertex colour scales the picture: opacity 0.5 as premultiplied white 128.
    auto green = textures->generate("green", [] { return solid(4, 4, {0, 255, 0, 255}); });
    begin({0, 0, 0, 1});
    rectQuad(q, kScreen, {128, 128, 128, 128});
    renderer->drawQuad(green.get(), q);
    expectNear(pixelAt(finish(), 10, 10), {0, 128, 0, 255}, "faded green over black");
}

TEST_F(RendererTest, OpaqueAndPlainColourDraws) {
    auto grey = textures->generate("grey", [] { return solid(2, 2, {90, 90, 90, 255}); });
    ASSERT_TRUE(grey->opaque());
    struct Case {
        const char* what;
        const Texture* texture;
        Color4B colour;
        Blend blend;
        Pixel expected; // over blue
    };
    // Faded grey is 90 * 128 / 255 = 45 in each channel, plus 127 of the blue: 45, 45, 172.
    // Additive draws leave the blue whole and add their colour as it stands: red 100 at alpha 60
    // still adds 100.
    const Case cases[] = {
        {"opaque picture", grey.get(), {255, 255, 255, 255}, Blend::Opaque, {90, 90, 90, 255}},
        {"opaque picture, premultiplied", grey.get(), {255, 255, 255, 255}, Blend::Premultiplied, {90, 90, 90, 255}},
        // Asked for no blending, but the vertices fade it: it must still blend.
        {"faded opaque picture", grey.get(), {128, 128, 128, 128}, Blend::Opaque, {45, 45, 172, 255}},
        {"plain colour", nullptr, {0, 200, 0, 255}, Blend::Premultiplied, {0, 200, 0, 255}},
        {"half plain colour", nullptr, {100, 0, 0, 128}, Blend::Premultiplied, {100, 0, 127, 255}},
        {"additive", nullptr, {100, 0, 0, 0}, Blend::Additive, {0, 0, 255, 255}}, // alpha 0: culled
        {"additive glow", nullptr, {100, 0, 0, 60}, Blend::Additive, {100, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        begin();
        Vertex q[4];
        rectQuad(q, kScreen, c.colour);
        renderer->drawQuad(c.texture, q, c.blend);
        expectNear(pixelAt(finish(), 30, 30), c.expected, c.what);
    }
}

TEST_F(RendererTest, ClipsToNestedRectanglesInDesignSpace) {
    begin();
    // A new clip narrows the one around it and never widens it: the second rectangle reaches x
    // 1024, but nothing shows beyond 512. Popping it brings back the outer clip.
    renderer->pushClip({0, 0, 512, 768});   // left half
    renderer->pushClip({256, 0, 768, 384}); // with this: x 256-512, bottom half
    Vertex q[4];
    rectQuad(q, kScreen, {255, 0, 0, 255});
    renderer->drawQuad(nullptr, q);
    renderer->popClip();
    rectQuad(q, {0, 700, 1024, 68}, {0, 255, 0, 255}); // top strip, left half only
    renderer->drawQuad(nullptr, q);
    renderer->popClip();
    rectQuad(q, {1000, 0, 24, 768}, {255, 255, 255, 255}); // unclipped again
    renderer->drawQuad(nullptr, q);
    Image out = finish();
    // 128 x 96 pixels: 8 design units a pixel.
    expectNear(pixelAt(out, 40, 80), {255, 0, 0, 255}, "inside both clips");
    // Pixel (20, 80) covers x 160 to 168 and y 120 to 128: within the outer clip but short of the
    // inner one's left edge at 256.
    expectNear(pixelAt(out, 20, 80), {0, 0, 255, 255}, "left of the inner clip");
    expectNear(pixelAt(out, 40, 20), {0, 0, 255, 255}, "above the inner clip");
    expectNear(pixelAt(out, 20, 2), {0, 255, 0, 255}, "top strip in the outer clip");
    expectNear(pixelAt(out, 100, 2), {0, 0, 255, 255}, "top strip outside the outer clip");
    expectNear(pixelAt(out, 127, 50), {255, 255, 255, 255}, "after the clips are popped");
}

TEST_F(RendererTest, CullsWhatCannotBeSeenAndCountsIt) {
    begin();
    Vertex q[4];
    rectQuad(q, {1030, 100, 50, 50}); // right of the screen
    renderer->drawQuad(nullptr, q);
    // This quad ends exactly at y 0, so it shares an edge with the screen but no area, and that
    // counts as out of sight.
    rectQuad(q, {100, -80, 50, 80}); // below, touching the edge
    renderer->drawQuad(nullptr, q);
    rectQuad(q, {100, 100, 50, 50}, {0, 0, 0, 0}); // transparent
    renderer->drawQuad(nullptr, q);
    renderer->pushClip({0, 0, 100, 100});
    rectQuad(q, {500, 500, 50, 50}); // on screen but outside the clip
    renderer->drawQuad(nullptr, q);
    renderer->popClip();
    rectQuad(q, {1000, 700, 100, 100}, {255, 0, 0, 255}); // partly on screen: drawn
    renderer->drawQuad(nullptr, q);
    // The whole triangle lies below and left of the screen; triangles are culled like quads.
    const Vertex tri[3] = {{-50, -50}, {-10, -50}, {-30, -10}};
    const uint16_t idx[3] = {0, 1, 2};
    renderer->drawTriangles(nullptr, tri, 3, idx, 3);
    Image out = finish();
    DrawStats stats = renderer->stats();
    // The five are the quads right of the screen, below it, transparent and outside the clip, and
    // the triangle. Culled draws do not enter the quad count.
    EXPECT_EQ(stats.culled, 5);
    EXPECT_EQ(stats.quads, 1);
    EXPECT_EQ(stats.drawCalls, 1);
    expectNear(pixelAt(out, 127, 0), {255, 0, 0, 255}, "the partly visible quad");
}

TEST_F(RendererTest, BatchesConsecutiveDrawsOfOneTextureAndBlend) {
    auto a = textures->generate("a", [] { return solid(2, 2, {255, 0, 0, 200}); });
    auto b = textures->generate("b", [] { return solid(2, 2, {0, 255, 0, 200}); });
    // Draws one frame of small quads in the given order and returns its stats. They stand 10 units
    // apart and do not overlap; even 50 of them end at x 498, so none is culled and the counts
    // depend on batching alone.
    auto quadsAt = [&](const std::vector<std::pair<const Texture*, Blend>>& draws) {
        begin();
        float x = 0;
        for (auto [texture, blend] : draws) {
            Vertex q[4];
            rectQuad(q, {x, 10, 8, 8});
            renderer->drawQuad(texture, q, blend);
            x += 10;
        }
        finish();
        return renderer->stats();
    };
    std::vector<std::pair<const Texture*, Blend>> same(50, {a.get(), Blend::Premultiplied});
    DrawStats stats = quadsAt(same);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.quads, 50);

    // The two draws of the first texture are not gathered across the one between them: draw order
    // is kept, as overlapping pictures rely on it. A change of blend splits a batch in the same
    // way.
    EXPECT_EQ(
        quadsAt({{a.get(), Blend::Premultiplied}, {b.get(), Blend::Premultiplied}, {a.get(), Blend::Premultiplied}})
            .drawCalls,
        3);
    EXPECT_EQ(quadsAt({{a.get(), Blend::Premultiplied}, {a.get(), Blend::Additive}}).drawCalls, 2);

    // Triangles join a batch of quads of the same texture.
    begin();
    Vertex q[4];
    rectQuad(q, {0, 0, 10, 10});
    renderer->drawQuad(a.get(), q);
    // The six indices make two triangles over the quad's own four corners, and the stats count
    // them as one more quad.
    renderer->drawTriangles(a.get(), q, 4, std::array<uint16_t, 6>{0, 1, 2, 2, 1, 3}.data(), 6);
    finish();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().quads, 2);
}

TEST_F(RendererTest, APictureDroppedMidFrameStillDrawsWhereItWasDrawn) {
    // Draws are sent at the end of the frame; a texture freed before that must not hand its
    // GL name to the next new texture while a draw still uses it.
    auto red = textures->generate("red", [] { return solid(2, 2, {255, 0, 0, 255}); });
    begin();
    Vertex q[4];
    rectQuad(q, {0, 0, 512, 768});
    renderer->drawQuad(red.get(), q);
    red.reset();
    auto green = textures->generate("green", [] { return solid(2, 2, {0, 255, 0, 255}); });
    rectQuad(q, {512, 0, 512, 768});
    renderer->drawQuad(green.get(), q);
    Image out = finish();
    // Had the new texture taken over the GL name of the dropped one, this half would come out
    // green.
    expectNear(pixelAt(out, 10, 10), {255, 0, 0, 255}, "the dropped picture");
    expectNear(pixelAt(out, 100, 10), {0, 255, 0, 255}, "the new picture");
}

TEST_F(RendererTest, ManyDrawsOverflowingSixteenBitIndicesStillDraw) {
    begin({0, 0, 0, 1});
    Vertex q[4];
    for (int i = 0; i < 20000; ++i) { // 80000 vertices: more than one batch can index
        // Columns one unit wide sweep the screen again and again. Those around the middle are
        // drawn 20 times, each layer adding 10 of green and keeping 245/255 of what lies beneath,
        // which climbs to about 140 before rounding.
        rectQuad(q, {static_cast<float>(i % 1024), 0, 1, 768}, {0, 10, 0, 10});
        renderer->drawQuad(nullptr, q);
    }
    Image out = finish();
    // A 16-bit index reaches 65536 vertices, or 16384 quads. The remaining 3616 go into a second
    // batch, so two calls are enough if the first is filled.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->stats().quads, 20000);
    EXPECT_GT(pixelAt(out, 64, 48)[1], 100);
}

} // namespace
} // namespace pv::render::testing
