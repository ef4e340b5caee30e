/*
 * Puts the global director into a known state for each test and exposes what scene code asks of
 * the renderer. SetUp clears shared state, installs the texture loader and a RecordingRenderer,
 * then runs a scene; a test feeds touches and frames to the director and reads the records through
 * the renderer pointer. RecordingRenderer hands out FakeTargets, which wrap FakeTextures, so
 * render-texture code runs without a GPU. RecordingLayer does the same job for input, turning
 * callbacks into strings.
 */
#pragma once
// Scene tests without GL: textures that are only sizes, a renderer that records what it is
// given, and a director stepped in 1/60 s frames.

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "platform/scene/notifications.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pv::testing {

class FakeTexture : public render::Texture {
public:
    // An empty content rect means the whole picture: FakeTexture(100, 50) gets (0, 0, 100, 50). A
    // wholly clear picture therefore cannot be expressed here.
    FakeTexture(int w, int h, bool opaque = false, Rect content = {}) : w_(w), h_(h), opaque_(opaque) {
        content_ = content.empty() ? Rect(0, 0, static_cast<float>(w), static_cast<float>(h)) : content;
    }
    int width() const override { return w_; }
    int height() const override { return h_; }
    bool opaque() const override { return opaque_; }
    Rect contentRect() const override { return content_; }
    const std::string& name() const override { return name_; }
    bool rowsBottomUp() const override { return bottomUp; }
    bool bottomUp = false;

private:
    int w_, h_;
    bool opaque_;
    Rect content_;
    std::string name_ = "fake";
};

class FakeTarget : public render::RenderTarget {
public:
    // Rows are marked bottom up, as in a GL framebuffer, so code that shows the target as a
    // picture has to turn it.
    FakeTarget(int w, int h) : texture_(std::make_shared<FakeTexture>(w, h)) { texture_->bottomUp = true; }
    int width() const override { return texture_->width(); }
    int height() const override { return texture_->height(); }
    Image read() override { return Image(width(), height()); }
    bool savePng(const std::string& path) override {
        saved.push_back(path);
        return true;
    }
    render::TextureRef texture() const override { return texture_; }
    std::vector<std::string> saved;

private:
    std::shared_ptr<FakeTexture> texture_;
};

/// Keeps every quad it is asked to draw.
class RecordingRenderer : public render::Renderer {
public:
    struct Quad {
        // Borrowed: read through it only while something else holds the texture. The vertices are
        // copies.
        const render::Texture* texture;
        render::Vertex v[4];
        render::Blend blend;
    };
    // Emptied by beginFrame, whereas clips and targetLog grow through the whole test. Quads drawn
    // into a pushed target land here too.
    std::vector<Quad> quads;
    std::vector<Rect> clips;
    std::vector<std::string> targetLog; // "push WxH", "pop"

    void beginFrame(int, int, Size) override { quads.clear(); }
    void clear(Color4F) override {}
    void endFrame() override {}
    void drawQuad(const render::Texture* t, const render::Vertex (&q)[4], render::Blend b) override {
        Quad r{t, {q[0], q[1], q[2], q[3]}, b};
        quads.push_back(r);
    }
    // Triangles are not recorded, so they show up neither in quads nor in stats().
    void drawTriangles(const render::Texture*, const render::Vertex*, int, const uint16_t*, int,
                       render::Blend) override {}
    void pushClip(const Rect& r) override { clips.push_back(r); }
    void popClip() override {}
    void flush() override {}
    std::shared_ptr<render::RenderTarget> createTarget(int w, int h) override {
        return std::make_shared<FakeTarget>(w, h);
    }
    void pushTarget(render::RenderTarget& t, const Rect&) override {
        targetLog.push_back("push " + std::to_string(t.width()) + "x" + std::to_string(t.height()));
    }
    void popTarget() override { targetLog.push_back("pop"); }
    void contextLost() override { targetLog.push_back("lost"); }
    void restore() override { targetLog.push_back("restore"); }
    render::DrawStats stats() const override { return {static_cast<int>(quads.size()), 0, 0}; }
};

/// A running scene with one layer; pictures are named "<w>x<h>.png" ("100x50.png").
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director().reset();
        notifications::reset();
        setTextureLoader([](const std::string& name) -> render::TextureRef {
            int w = 0, h = 0;
            // Reads "100x50.png" as 100 by 50; a name that does not start with two such numbers
            // gives null, like a missing picture. Each successful load makes a new texture, so
            // equal names do not give equal pointers.
            if (std::sscanf(name.c_str(), "%dx%d", &w, &h) != 2) return nullptr;
            return std::make_shared<FakeTexture>(w, h, name.find("opaque") != std::string::npos);
        });
        auto r = std::make_unique<RecordingRenderer>();
        // Taken before the move, since the director owns the renderer from then on; the pointer is
        // good until setRenderer replaces it.
        renderer = r.get();
        director().setRenderer(std::move(r));
        director().setSurfaceSize(1024, 768);
        layer = Layer::create();
        scene = Scene::with(layer);
        director().run(scene);
    }
    void TearDown() override {
        // Reset comes while the renderer is still installed, so whatever the director lets go of
        // can still reach it. The layer and scene members keep their references until the fixture
        // itself is destroyed.
        director().reset();
        director().setRenderer(nullptr);
        setTextureLoader(nullptr);
        notifications::reset();
    }
    /// Frames of 1/60 s for that long (one frame at least).
    static void wait(double seconds) {
        // Rounds to the nearest frame: 0.5 s gives 30, and 0.01 s gives 0.6 + 0.5 = 1.1, cut to 1.
        // Zero still steps one frame.
        int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5));
        for (int i = 0; i < frames; ++i) director().frame(1.0 / 60);
    }
    static void frame(double dt = 1.0 / 60) { director().frame(dt); }

    static void down(float x, float y, int finger = 0) { director().touch(TouchPhase::Began, finger, {x, y}); }
    static void move(float x, float y, int finger = 0) { director().touch(TouchPhase::Moved, finger, {x, y}); }
    static void up(float x, float y, int finger = 0) { director().touch(TouchPhase::Ended, finger, {x, y}); }
    // The frame between press and release keeps the finger down for a step; the last frame lets
    // what the release set off run.
    static void tap(float x, float y) {
        down(x, y);
        frame();
        up(x, y);
        frame();
    }

    RecordingRenderer* renderer = nullptr;
    Ref<Layer> layer;
    Ref<Scene> scene;
};

/// A layer that writes down what reaches it.
class RecordingLayer : public Layer {
public:
    std::vector<std::string> log;
    bool init() override {
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }
    void touchBegan(Vec2 p) override { note("began", p); }
    void touchMoved(Vec2 p) override { note("moved", p); }
    void touchEnded(Vec2 p) override { note("ended", p); }
    void backKeyPressed() override { log.push_back("back"); }

private:
    // Coordinates are cut toward zero, so a touch that begins at (120.7, 40.2) is logged as "began
    // 120,40".
    void note(const char* what, Vec2 p) {
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                      std::to_string(static_cast<int>(p.y)));
    }
};

} // namespace pv::testing
