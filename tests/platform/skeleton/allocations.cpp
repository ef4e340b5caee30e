// Update and draw of a character allocate nothing, frame after frame, however its tracks move
// on: a scene shows three or four at once.

// The counting operator new below hands out malloc's memory, which its delete frees; the
// compiler cannot see that they pair up once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "fixture.h"

#include "../scene/scene_fixture.h"
#include "platform/base/assets.h"
#include "platform/skeleton/skeleton_node.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace pv {
namespace {

TEST(SkeletonFrames, UpdateAndDrawAllocateNothing) {
    ASSERT_TRUE(assets::setRoot(skeleton::test::dataFolder()));
    setTextureLoader([](const std::string&) { return std::make_shared<testing::FakeTexture>(64, 32); });
    testing::RecordingRenderer renderer; // takes triangles without keeping them
    DrawContext ctx{renderer};

    std::vector<Ref<SkeletonNode>> cast;
    for (int i = 0; i < 4; ++i) {
        auto node = SkeletonNode::create("chain.json", "chain.atlas");
        ASSERT_TRUE(node && node->loaded());
        // Loops giving way, plain entries ending, delays and a mix at every change.
        node->setAnimation(0, "idle", true);
        node->addAnimation(0, "linear", false);
        node->addAnimation(0, "attach", false, 0.3f);
        node->addAnimation(0, "order", false);
        node->addAnimation(0, "bezier", true);
        node->setAnimation(1, "turn", false);
        node->addAnimation(1, "wave", true, 0.5f);
        cast.push_back(node);
    }
    for (auto& node : cast) node->update(1.0f / 60); // first pose outside the count

    long before = allocations.load();
    ASSERT_GT(before, 0); // the count is live
    for (int frame = 0; frame < 600; ++frame) {
        for (auto& node : cast) {
            node->update(1.0f / 60);
            node->draw(ctx, node->nodeToWorld());
        }
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(cast[0]->currentAnimation(0), "bezier"); // the queue really moved on
    setTextureLoader(nullptr);
}

} // namespace
} // namespace pv
