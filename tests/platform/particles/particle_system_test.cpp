/*
 * Runs ParticleSystem nodes in a live scene and looks at the triangles they hand to the renderer.
 * The fixture writes a good and a broken list into a temporary asset folder and gives the director
 * a renderer that keeps the last frame's batches. A test adds a system to the layer, lets time
 * pass with wait(), and then compares the recorded vertices and the node's state with what the
 * list's rate, speed and lifespan predict. Listener, seed and folder outlive a single call, so
 * each is put back before the test is over.
 */
#include "platform/particles/particle_system.h"

#include "../scene/scene_fixture.h"
#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/image.h"
#include "platform/base/random.h"

#include <filesystem>

namespace pv::particles {
namespace {

namespace fs = std::filesystem;

// A burst of a tenth of a second whose particles rise for half a second, on a 16 x 16 picture.
const char* kBurst = R"(<plist version="1.0"><dict>
    <key>maxParticles</key><integer>20</integer>
    <key>duration</key><real>0.1</real>
    <key>emissionRate</key><real>200</real>
    <key>particleLifespan</key><real>0.5</real>
    <key>angle</key><real>90</real>
    <key>speed</key><real>60</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
    <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
    <key>finishColorAlpha</key><real>1</real>
    <key>startParticleSize</key><real>8</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>blendFuncSource</key><integer>1</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>16x16.png</string>
</dict></plist>)";

// Keeps the particle batches drawn in the last frame.
class BatchRecorder : public testing::RecordingRenderer {
public:
    // The vertices are copied, as the caller's array need not outlast the draw call. The texture
    // is a plain pointer that does not keep the picture alive, and of the indices just their
    // number is kept.
    struct Batch {
        const render::Texture* texture;
        std::vector<render::Vertex> vertices;
        int indexCount;
        render::Blend blend;
    };
    std::vector<Batch> batches;
    void beginFrame(int w, int h, Size s) override {
        RecordingRenderer::beginFrame(w, h, s);
        // Without this the batches would pile up over the frames of a wait(), and a test could not
        // tell what the last one drew.
        batches.clear();
    }
    void drawTriangles(const render::Texture* t, const render::Vertex* v, int count, const uint16_t*, int indices,
                       render::Blend b) override {
        batches.push_back({t, std::vector<render::Vertex>(v, v + count), indices, b});
    }
};

class ParticleSystemTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        random::seed(3);
        auto recorder = std::make_unique<BatchRecorder>();
        // The plain pointer is taken before ownership moves to the director; it stays good as long
        // as the director keeps this renderer.
        batches = recorder.get();
        director().setRenderer(std::move(recorder));
        // The process id keeps test processes running side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("particles_test_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        ASSERT_TRUE(writeFileAtomically(folder_ / "Rising_Burst.plist", kBurst));
        // The text breaks off inside a key, so this file exists but cannot be parsed, unlike a
        // name that is not there at all.
        ASSERT_TRUE(writeFileAtomically(folder_ / "Broken_Burst.plist", "<plist><dict><key>"));
        ASSERT_TRUE(assets::setRoot(folder_));
        events::resetMissing();
    }
    void TearDown() override {
        random::unseed();
        fs::remove_all(folder_);
        SceneTest::TearDown();
    }
    // The centre of each particle drawn in the last frame.
    std::vector<Vec2> centres() const {
        std::vector<Vec2> out;
        // A particle takes four vertices in a row, and the first and last of them are opposite
        // corners, so their midpoint is the centre even when the quad is turned.
        for (const auto& batch : batches->batches)
            for (size_t i = 0; i + 3 < batch.vertices.size(); i += 4)
                out.push_back({(batch.vertices[i].x + batch.vertices[i + 3].x) / 2,
                               (batch.vertices[i].y + batch.vertices[i + 3].y) / 2});
        return out;
    }

    BatchRecorder* batches = nullptr;
    fs::path folder_;
};

TEST_F(ParticleSystemTest, ABurstRisesStaysWhereItWasBornAndRemovesItself) {
    auto burst = layer->add(ParticleSystem::create("Rising_Burst.plist"), 10000);
    burst->setPosition(100, 200);
    burst->setAutoRemoveOnFinish(true);
    wait(0.1);
    // All particles of a system must arrive in a single triangle draw.
    ASSERT_EQ(batches->batches.size(), 1u);
    const auto& batch = batches->batches.front();
    EXPECT_EQ(batch.blend, render::Blend::Additive);
    ASSERT_NE(batch.texture, nullptr);
    EXPECT_EQ(batch.texture->width(), 16);
    // Two triangles a particle: 6 indices for each 4 vertices, so 20 particles would make 80
    // vertices and 120 indices.
    EXPECT_EQ(batch.indexCount, static_cast<int>(batch.vertices.size() / 4 * 6));
    // The finish size of -1 means that the start size holds for the whole life, so 8 is right at
    // any age.
    EXPECT_NEAR(batch.vertices[3].x - batch.vertices[0].x, 8, 0.01); // its size, not its picture's

    // Moved away, the system leaves its particles rising above where they were born.
    burst->setPosition(600, 600);
    wait(0.2);
    std::vector<Vec2> seen = centres();
    ASSERT_FALSE(seen.empty());
    for (Vec2 c : seen) {
        EXPECT_NEAR(c.x, 100, 0.5);
        EXPECT_GT(c.y, 200);
        // Speed 60 over the full life of 0.5 s is a rise of 30 at most, so no centre may pass 230;
        // the extra 1 is tolerance.
        EXPECT_LT(c.y, 200 + 60 * 0.5 + 1);
    }
    // At 0.3 s emission is long over, having lasted 0.1 s, but particles are still alive: inactive
    // does not yet mean finished. The next wait passes 0.6 s, when the last of them is gone.
    EXPECT_FALSE(burst->isActive());
    EXPECT_FALSE(burst->finished());
    wait(0.5);
    EXPECT_TRUE(burst->finished());
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_TRUE(layer->children().empty());
}

TEST_F(ParticleSystemTest, AFinishedSystemStaysUnlessToldAndRestartsOnReset) {
    auto burst = layer->add(ParticleSystem::create("Rising_Burst.plist"));
    // The whole burst takes 0.1 s of emission and 0.5 s of life, so after 1 s it is over, yet the
    // node keeps its parent because removal was not asked for.
    wait(1.0);
    EXPECT_TRUE(burst->finished());
    EXPECT_EQ(burst->parent(), layer.get());
    burst->resetSystem();
    // At 200 a second, 0.05 s is time for about ten births, well inside the new emission period.
    wait(0.05);
    EXPECT_GT(burst->particleCount(), 0u);
    burst->stopSystem();
    // Particles born before the stop live on for up to 0.5 s, so the wait has to be longer than
    // that.
    wait(0.6);
    EXPECT_TRUE(burst->finished());
}

TEST_F(ParticleSystemTest, ABadListShowsNothingAndIsReportedOnce) {
    std::vector<std::string> missing;
    // The listener holds a reference to the local vector, so it must be taken off before the test
    // returns.
    events::setListener([&](const events::Event& e) {
        if (e.kind == events::Kind::Missing) missing.push_back(e.name);
    });
    for (const char* name : {"Broken_Burst.plist", "Broken_Burst.plist", "No_Such_Burst.plist"}) {
        auto system = layer->add(ParticleSystem::create(name));
        // A bad list still gives a node, one that is finished from the start. Callers can add and
        // configure it as usual, and with removal switched on it leaves the layer by itself.
        ASSERT_TRUE(system) << name;
        system->setAutoRemoveOnFinish(true);
        EXPECT_TRUE(system->finished());
    }
    wait(0.1);
    events::setListener(nullptr);
    EXPECT_TRUE(batches->batches.empty());
    EXPECT_TRUE(layer->children().empty());
    // The broken list is asked for twice but named once, and reports come in the order of first
    // use.
    EXPECT_EQ(missing, (std::vector<std::string>{"Broken_Burst.plist", "No_Such_Burst.plist"}));
}

} // namespace
} // namespace pv::particles
