// The skeleton on screen: what it hands the renderer, its box, its per-frame step, and real
// pixels from the atlas (orientation of plain and turned regions, a lost GL context).

#include "fixture.h"

#include "../render/gl_fixture.h"
#include "../scene/scene_fixture.h"
#include "platform/base/assets.h"
#include "platform/skeleton/skeleton_drawer.h"
#include "platform/skeleton/skeleton_node.h"

#include <filesystem>

namespace pv {
namespace {

using skeleton::test::dataFolder;

/// Keeps every run of triangles as well.
class TriangleRecorder : public testing::RecordingRenderer {
public:
    struct Run {
        const render::Texture* texture;
        std::vector<render::Vertex> vertices;
        int indexCount;
    };
    std::vector<Run> runs;
    void drawTriangles(const render::Texture* t, const render::Vertex* v, int vertexCount, const uint16_t*,
                       int indexCount, render::Blend) override {
        runs.push_back({t, std::vector<render::Vertex>(v, v + vertexCount), indexCount});
    }
};

class SkeletonNodeTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto r = std::make_unique<TriangleRecorder>();
        recorder = r.get();
        director().setRenderer(std::move(r));
        ASSERT_TRUE(assets::setRoot(dataFolder()));
        skeleton::DataCache::shared().clear();
        // Pages are fake textures of the size the atlases declare.
        setTextureLoader([this](const std::string& name) -> render::TextureRef {
            loaded.push_back(name);
            return name == "chain.png" ? std::make_shared<testing::FakeTexture>(64, 32)
                                       : std::make_shared<testing::FakeTexture>(64, 64);
        });
    }
    void TearDown() override {
        skeleton::DataCache::shared().clear();
        SceneTest::TearDown();
    }
    TriangleRecorder* recorder = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(SkeletonNodeTest, DrawsItsSlotsFromItsOriginWithColourAndOpacity) {
    auto node = SkeletonNode::create("chain.json", "chain.atlas");
    ASSERT_TRUE(node && node->loaded());
    EXPECT_EQ(loaded, std::vector<std::string>{"chain.png"});
    EXPECT_EQ(node->kind(), NodeKind::Skeleton);
    node->setPosition(200, 100);
    node->setOpacity(128);
    layer->add(node);
    frame();

    ASSERT_EQ(recorder->runs.size(), 1u); // one page: one draw
    const auto& run = recorder->runs[0];
    ASSERT_EQ(run.vertices.size(), 12u);
    EXPECT_EQ(run.indexCount, 18);
    // The arm (second in drawing order) at its skeleton-space corners, moved by the node.
    EXPECT_NEAR(run.vertices[4].x, 300, 1e-3);
    EXPECT_NEAR(run.vertices[4].y, 178, 1e-3);
    EXPECT_NEAR(run.vertices[7].x, 284, 1e-3);
    EXPECT_NEAR(run.vertices[7].y, 162, 1e-3);
    // Slot colour ff8000 at half opacity, premultiplied.
    EXPECT_EQ(run.vertices[4].r, 128);
    EXPECT_EQ(run.vertices[4].g, 64);
    EXPECT_EQ(run.vertices[4].b, 0);
    EXPECT_EQ(run.vertices[4].a, 128);

    // A child counts from the skeleton's origin.
    auto child = Node::create();
    node->add(child);
    EXPECT_EQ(child->toWorld({0, 0}), Vec2(200, 100));
}

TEST_F(SkeletonNodeTest, AnimatesWhileInTheRunningSceneAndBoxFollowsThePose) {
    // The ball is 64 across, resting on the origin; "Idle" lifts it 20 at 0.4 s.
    auto ball = SkeletonNode::create("Ball.json", "Ball.atlas");
    ASSERT_TRUE(ball);
    ball->setPosition(100, 50);
    ball->setScale(2);
    EXPECT_EQ(ball->boundingBox(), Rect(36, 50, 128, 128));
    ball->setMixDuration(0);
    ball->setAnimation(0, "Idle", false);
    wait(0.4); // not in the scene yet: nothing moves
    EXPECT_EQ(ball->boundingBox(), Rect(36, 50, 128, 128));

    layer->add(ball);
    wait(0.4);
    EXPECT_NEAR(ball->findBone("ball")->worldY, 52, 0.2);
    EXPECT_NEAR(ball->boundingBox().minY(), 90, 0.5);
    EXPECT_EQ(ball->currentAnimation(), "Idle");

    ball->setFlipY(true); // mirrored about the origin: the ball now hangs below it
    EXPECT_NEAR(ball->boundingBox().maxY(), 10, 0.5);
    ball->setScale(0);
    EXPECT_TRUE(ball->boundingBox().empty());
}

TEST_F(SkeletonNodeTest, MissingFilesGiveANodeThatDrawsNothing) {
    std::vector<events::Event> seen;
    events::resetMissing();
    events::setListener([&](const events::Event& e) { seen.push_back(e); });
    auto nobody = SkeletonNode::create("Nobody.json", "Nobody.atlas");
    events::setListener(nullptr);
    ASSERT_TRUE(nobody);
    EXPECT_FALSE(nobody->loaded());
    EXPECT_FALSE(nobody->setAnimation(0, "Idle", true)); // quietly: the file was reported
    EXPECT_EQ(nobody->findBone("hair"), nullptr);
    layer->add(nobody);
    frame();
    EXPECT_TRUE(recorder->runs.empty());
    EXPECT_TRUE(nobody->boundingBox().empty());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "Nobody.json");
}

TEST(SkeletonDrawer, BreaksRunsOnlyWherePagesChange) {
    // body and hand on page A, arm on page B: drawn body, arm, hand.
    std::string atlas = "a.png\nsize: 64,32\nbody\n  xy: 0, 0\n  size: 16, 16\nhand\n  xy: 16, 0\n  size: 16, 8\n"
                        "\nb.png\nsize: 16,8\narm\n  xy: 0, 0\n  size: 16, 8\n";
    std::string json = R"({"bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                  {"name": "arm", "bone": "root", "attachment": "arm"},
                  {"name": "hand", "bone": "root", "attachment": "hand"}],
        "skins": {"default": {"body": {"body": {"width": 16, "height": 16}},
                              "arm": {"arm": {"width": 16, "height": 8}},
                              "hand": {"hand": {"width": 16, "height": 8}}}}})";
    std::string error;
    auto data = skeleton::loadSkeleton("chain.json", json, "chain.atlas", atlas, 1, &error);
    ASSERT_TRUE(data) << error;
    skeleton::Skeleton sk(data);
    skeleton::SkeletonDrawer drawer(*data);
    testing::FakeTexture a(64, 32), b(16, 8);
    TriangleRecorder recorder;
    drawer.draw(recorder, sk, {&a, &b}, Affine::identity(), {1, 1, 1, 1});
    ASSERT_EQ(recorder.runs.size(), 3u);
    EXPECT_EQ(recorder.runs[0].texture, &a);
    EXPECT_EQ(recorder.runs[1].texture, &b);
    EXPECT_EQ(recorder.runs[2].texture, &a);

    // Fully transparent slots and pages that could not be had are left out; the rest join up.
    recorder.runs.clear();
    sk.slots()[1].color.a = 0;
    drawer.draw(recorder, sk, {&a, nullptr}, Affine::identity(), {1, 1, 1, 1});
    ASSERT_EQ(recorder.runs.size(), 1u);
    EXPECT_EQ(recorder.runs[0].vertices.size(), 8u);
}

/// The chain drawn for real: four times its size with its origin at (300, 200), so that on
/// the 128 x 96 surface one pixel is 8 design units.
class SkeletonPixels : public render::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        for (const char* f : {"chain.json", "chain.atlas", "chain.png"})
            std::filesystem::copy_file(dataFolder() + "/" + f, assetDir / f);
        skeleton::DataCache::shared().clear();
        setTextureLoader([this](const std::string& name) { return textures->load(name); });
        node = SkeletonNode::create("chain.json", "chain.atlas");
        ASSERT_TRUE(node && node->loaded());
        node->setPosition(300, 200);
        node->setScale(4);
    }
    void TearDown() override {
        node.reset();
        skeleton::DataCache::shared().clear();
        setTextureLoader(nullptr);
        GlTest::TearDown();
    }
    Image drawn() {
        begin({0, 0, 0, 1});
        DrawContext ctx{*renderer};
        node->visit(ctx, Affine::identity());
        return finish();
    }
    /// The pixel under a design point.
    static std::array<int, 4> at(const Image& img, float x, float y) {
        return render::testing::pixelAt(img, static_cast<int>(x / 8), static_cast<int>((768 - y) / 8));
    }
    void expectChain(const Image& img) {
        using P = std::array<int, 4>;
        // The body is turned a quarter left: its picture's top rows (red) face left.
        EXPECT_EQ(at(img, 684, 400), (P{255, 0, 0, 255}));
        EXPECT_EQ(at(img, 716, 400), (P{100, 0, 0, 255}));
        EXPECT_EQ(at(img, 650, 490), (P{0, 128, 0, 255})); // the green arm, tinted ff8000, over the body
        // The hand is stored turned; drawn along its bone (pointing up), its left half is down.
        EXPECT_EQ(at(img, 620, 452), (P{0, 0, 255, 255}));
        EXPECT_EQ(at(img, 620, 508), (P{0, 255, 255, 255}));
        EXPECT_EQ(at(img, 400, 600), (P{0, 0, 0, 255})); // nothing there
    }
    Ref<SkeletonNode> node;
};

TEST_F(SkeletonPixels, RegionsShowTheirPartOfThePageTheRightWayUp) {
    expectChain(drawn());
    EXPECT_TRUE(missing.empty());
}

TEST_F(SkeletonPixels, ComesBackAfterALostContext) {
    expectChain(drawn());
    textures->removeAll(); // a scene change empties the cache; the node still holds its pages
    ASSERT_TRUE(context->recreate());
    renderer->contextLost();
    renderer->restore();
    textures->reloadAll();
    expectChain(drawn());
}

} // namespace
} // namespace pv
