/*
 * Gives each rendering test its own context, renderer, texture cache and asset folder, with
 * helpers that build pictures and quads and look up pixels. A test calls begin(), draws in design
 * space, and calls finish(), which ends the frame and returns the surface as a picture. Names of
 * assets reported missing gather in a list that the test can inspect.
 */
#pragma once
// A headless GL context with a renderer and a texture cache, drawing the 1024 x 768 design
// space onto a small surface so that pixel checks stay quick.

#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/image.h"
#include "platform/render/headless_context.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace pv::render::testing {

constexpr Size kDesign{1024, 768};

/// A picture of one colour (straight alpha, as PNG files hold it).
inline Image solid(int w, int h, Color4B c) {
    Image img(w, h);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = c.r;
        img.pixels[i + 1] = c.g;
        img.pixels[i + 2] = c.b;
        img.pixels[i + 3] = c.a;
    }
    return img;
}

/// A quad over `r` in design space with texture coordinates over the whole texture.
inline void rectQuad(Vertex (&q)[4], const Rect& r, Color4B c = {255, 255, 255, 255}) {
    // Corners go bottom left, bottom right, top left, top right, with y pointing up. The v
    // coordinate runs the other way, 1 at the bottom and 0 at the top, because a picture's first
    // row is its top one.
    const float xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()};
    const float ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
    const float us[4] = {0, 1, 0, 1};
    const float vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) q[i] = {xs[i], ys[i], us[i], vs[i], c.r, c.g, c.b, c.a};
}

// Counts rows from the top, while design space counts from the bottom: at 8 units a pixel, pixel
// (2, 94) of the 96 rows covers x 16 to 24 and y 8 to 16.
inline std::array<int, 4> pixelAt(const Image& img, int x, int yFromTop) {
    const uint8_t* p = img.row(yFromTop) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        std::string error;
        // The context comes first, since the renderer and the textures need a current one for
        // their GL calls.
        context = HeadlessContext::create(kWidth, kHeight, &error);
        ASSERT_TRUE(context) << error;
        renderer = createGlRenderer();
        textures = std::make_unique<TextureCache>();
        // Naming the folder after the test keeps one test's files from being found by another.
        assetDir = std::filesystem::temp_directory_path() /
                   ("pv_render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(assetDir);
        assets::setRoot(assetDir.string());
        events::resetMissing();
        events::setListener([this](const events::Event& e) {
            if (e.kind == events::Kind::Missing) missing.push_back(e.name);
        });
    }

    void TearDown() override {
        // TearDown also runs when SetUp failed, and without a context glGetError must not be
        // called.
        if (context) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call went wrong";
        }
        // The listener captures this fixture, so it has to go before the fixture does.
        events::setListener({});
        // Textures and renderer go before the context, while their GL objects can still be deleted
        // in it.
        textures.reset();
        renderer.reset();
        context.reset();
        std::filesystem::remove_all(assetDir);
    }

    void writeAsset(const std::string& name, const Image& img) {
        ASSERT_TRUE(writeFileAtomically((assetDir / name).string(), encodePng(img)));
    }

    void begin(Color4F clearColour = {0, 0, 1, 1}) {
        renderer->beginFrame(kWidth, kHeight, kDesign);
        renderer->clear(clearColour);
    }

    Image finish() {
        // Queued draws are sent when the frame ends, so reading before this would miss them.
        renderer->endFrame();
        return context->read();
    }

    std::unique_ptr<HeadlessContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
    std::filesystem::path assetDir;
    std::vector<std::string> missing;
};

} // namespace pv::render::testing
