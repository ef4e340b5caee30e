/*
 * Draws into offscreen targets and checks both the target's own pixels and the screen's. Between
 * pushTarget and popTarget, draws and clears go to the target, with the given part of design space
 * stretched over it; after the pop they go to the screen again. A target can then be read back,
 * saved as a PNG, or drawn as a texture. Vertex colours and pixels read back are premultiplied,
 * while the saved file holds straight alpha.
 */
#include "gl_fixture.h"

namespace pv::render::testing {
namespace {

using RenderTargetTest = GlTest;

TEST_F(RenderTargetTest, DrawsIntoTheTargetAndSavesItUpright) {
    auto target = renderer->createTarget(64, 48);
    ASSERT_TRUE(target);
    begin();
    // The whole design space on 64 x 48 pixels makes 16 units a pixel, half the resolution of the
    // screen surface.
    renderer->pushTarget(*target, {0, 0, 1024, 768});
    renderer->clear({0, 0, 0, 0});
    Vertex q[4];
    rectQuad(q, {0, 384, 1024, 384}, {255, 0, 0, 255}); // top half red
    renderer->drawQuad(nullptr, q);
    rectQuad(q, {0, 0, 512, 384}, {0, 128, 0, 128}); // bottom left half-transparent green
    renderer->drawQuad(nullptr, q);
    renderer->popTarget();
    rectQuad(q, {0, 0, 100, 100}, {255, 255, 255, 255}); // the screen again
    renderer->drawQuad(nullptr, q);
    Image screen = finish();
    EXPECT_EQ(pixelAt(screen, 2, 94), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(screen, 100, 2), (std::array<int, 4>{0, 0, 255, 255})); // target drew not here

    Image shot = target->read();
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 48);
    // Row 5 lies in the upper half, where the red went, so the picture read back has its top row
    // first.
    EXPECT_EQ(pixelAt(shot, 10, 5), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(shot, 10, 40), (std::array<int, 4>{0, 128, 0, 128}));
    EXPECT_EQ(pixelAt(shot, 50, 40), (std::array<int, 4>{0, 0, 0, 0}));

    std::string path = (assetDir / "Image_Save.png").string();
    ASSERT_TRUE(target->savePng(path));
    auto back = decodePng(readFile(path).value_or(""));
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelAt(*back, 10, 5), (std::array<int, 4>{255, 0, 0, 255}));
    // Saving divides colour by alpha: 128 at alpha 128 becomes 128 * 255 / 128 = 255.
    EXPECT_EQ(pixelAt(*back, 10, 40), (std::array<int, 4>{0, 255, 0, 128})); // straight alpha in the file
    // A fully transparent pixel has no colour to recover, so its alpha alone is checked.
    EXPECT_EQ(pixelAt(*back, 50, 40)[3], 0);
    EXPECT_FALSE(target->savePng((assetDir / "no/such/folder/x.png").string()));
}

TEST_F(RenderTargetTest, ShowsAPartOfDesignSpaceAndDrawsAsAPicture) {
    // The photo of a phone-sized part of the screen, then the photo drawn on the screen.
    auto target = renderer->createTarget(16, 16);
    begin({0, 0, 0, 1});
    // The target shows x 512 to 1024 and y 384 to 768. The quad below ends at 768 and 576, halfway
    // along each side.
    renderer->pushTarget(*target, {512, 384, 512, 384});
    Vertex q[4];
    rectQuad(q, {0, 0, 768, 576}, {0, 255, 0, 255}); // covers the target's lower-left quarter
    renderer->drawQuad(nullptr, q);
    renderer->popTarget();
    TextureRef photo = target->texture();
    // Scaling by 64 and 48 stretches the 16 x 16 photo to 1024 x 768.
    quadVertices(q, visibleQuad(*photo), Affine{64, 0, 0, 48, 0, 0}, {255, 255, 255, 255});
    renderer->drawQuad(photo.get(), q);
    Image out = finish();
    // The photo fills the screen; its green quarter lands bottom left.
    EXPECT_EQ(pixelAt(out, 10, 90)[1], 255);
    EXPECT_EQ(pixelAt(out, 100, 10)[1], 0);
    EXPECT_EQ(pixelAt(out, 100, 90)[1], 0);
    EXPECT_EQ(pixelAt(out, 10, 10)[1], 0);
    // A target without area is refused with null.
    EXPECT_FALSE(renderer->createTarget(0, 10));
}

TEST_F(RenderTargetTest, APhotoTakenBetweenFramesLeavesTheScreenAlone) {
    begin({0, 0, 1, 1});
    finish();
    auto target = renderer->createTarget(32, 24);
    // No frame is open here: pushing and popping a target must work by itself between endFrame()
    // and the next beginFrame().
    renderer->pushTarget(*target, {0, 0, 1024, 768});
    renderer->clear({1, 1, 1, 1});
    Vertex q[4];
    rectQuad(q, {0, 0, 512, 768}, {255, 0, 0, 255});
    renderer->drawQuad(nullptr, q);
    renderer->popTarget();
    // No endFrame() follows the draws, so by the time the target is read they must already have
    // been carried out.
    Image photo = target->read();
    EXPECT_EQ(pixelAt(photo, 4, 4), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(photo, 28, 4), (std::array<int, 4>{255, 255, 255, 255}));
    // The screen keeps the blue of the finished frame, although the last clear and draw were white
    // and red.
    EXPECT_EQ(pixelAt(context->read(), 4, 4), (std::array<int, 4>{0, 0, 255, 255}));

    begin({0, 1, 0, 1}); // the next frame draws on the screen again
    EXPECT_EQ(pixelAt(finish(), 4, 4), (std::array<int, 4>{0, 255, 0, 255}));
}

} // namespace
} // namespace pv::render::testing
