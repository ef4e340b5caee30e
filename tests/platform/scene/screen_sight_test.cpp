// How much of a thing shows, measured from what is drawn: a small picture drawn over it hides
// it though the screen walk's cover misses it; what floats over on purpose, the thing's own
// children and faint or hidden pictures hide nothing; off the screen counts as out of sight.

#include "../render/gl_fixture.h"
#include "platform/scene/director.h"
#include "platform/scene/layer.h"
#include "platform/scene/screen_sight.h"
#include "platform/scene/screen_walk.h"
#include "platform/scene/sprite.h"

#include <algorithm>

namespace pv {
namespace {

using render::testing::solid;

class ScreenSightTest : public render::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        writeAsset("thing.png", solid(100, 100, {200, 40, 40, 255}));
        // A plank with a clear slit through its middle, as a cart's front has: no opaque middle.
        Image plank = solid(100, 60, {120, 80, 40, 255});
        for (int y = 28; y < 32; ++y)
            for (int x = 0; x < 100; ++x) plank.row(y)[x * 4 + 3] = 0;
        writeAsset("plank.png", plank);
        setTextureLoader([this](const std::string& name) { return textures->load(name); });
        root = Node::create();
        thing = root->add(Sprite::create("thing.png"));
        thing->setPosition(200, 200); // 150 to 250 both ways
    }
    void TearDown() override {
        root.reset();
        setTextureLoader(nullptr);
        GlTest::TearDown();
    }
    Ref<Sprite> over(Node& parent, Vec2 at) {
        auto s = parent.add(Sprite::create("plank.png"));
        s->setPosition(at);
        return s;
    }
    Sight measure(const std::function<bool(const Node&)>& hides = [](const Node&) { return true; }) {
        auto sight = measureSight(*renderer, *root, *thing, {0, 0, 1024, 768}, hides);
        EXPECT_TRUE(sight);
        return sight.value_or(Sight{});
    }

    Ref<Node> root;
    Ref<Sprite> thing;
};

TEST_F(ScreenSightTest, ASmallPictureDrawnOverAThingHidesWhatItDrawsThoughItsCoverIsEmpty) {
    EXPECT_FLOAT_EQ(measure().fraction(), 1.0f);
    // Over the lower half of the thing: rows 150 to 200 of it, but for the slit.
    auto plank = over(*root, {200, 170});
    const auto walked = walkScreen(*root);
    auto entry = std::find_if(walked.begin(), walked.end(), [&](const ScreenItem& i) { return i.node == plank.get(); });
    ASSERT_NE(entry, walked.end());
    EXPECT_TRUE(entry->cover.empty()) << "the screen walk's cover would have seen it";

    const Sight sight = measure();
    EXPECT_NEAR(sight.fraction(), 0.52f, 0.03f);
    ASSERT_EQ(sight.hiddenBy.size(), 1u);
    EXPECT_EQ(sight.hiddenBy[0].first, plank.get());
    EXPECT_EQ(sight.shown + sight.hiddenBy[0].second, sight.own);
    EXPECT_EQ(sight.offScreen, 0);
}

TEST_F(ScreenSightTest, WhatFloatsOverOnPurposeItsOwnChildrenAndFaintPicturesHideNothing) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    auto overlay = [](const Node& n) { return n.tag() == 7; };
    const Case cases[] = {
        {"an overlay, as the hint's hand",
         [this] {
             over(*root, {200, 200})->setTag(7);
         }},
        {"what an overlay holds",
         [this] {
             auto layer = root->add(Node::create());
             layer->setTag(7);
             over(*layer, {200, 200});
         }},
        {"the thing's own child",
         [this] {
             over(*thing, {50, 50});
         }},
        {"a hidden picture",
         [this] {
             over(*root, {200, 200})->setVisible(false);
         }},
        {"a faint picture",
         [this] {
             over(*root, {200, 200})->setOpacity(100);
         }},
        {"a picture beneath it",
         [this] {
             over(*root, {200, 200})->setZ(-1);
         }},
    };
    for (const Case& c : cases) {
        root->removeAllChildren();
        thing = root->add(Sprite::create("thing.png"));
        thing->setPosition(200, 200);
        c.make();
        const std::function<bool(const Node&)> hides = [&](const Node& n) {
            for (const Node* p = &n; p; p = p->parent())
                if (overlay(*p)) return false;
            return true;
        };
        EXPECT_FLOAT_EQ(measure(hides).fraction(), 1.0f) << c.what;
    }
    // The same plank, plainly over it, against those: it hides 60 rows of 100 but the slit.
    over(*root, {200, 200});
    EXPECT_NEAR(measure().fraction(), 0.44f, 0.03f);
}

TEST_F(ScreenSightTest, WhatLiesOffTheScreenIsOutOfSight) {
    thing->setPosition(1024, 400); // half beyond the right edge
    const Sight sight = measure();
    EXPECT_NEAR(sight.fraction(), 0.5f, 0.02f);
    EXPECT_EQ(sight.shown + sight.offScreen, sight.own);
    EXPECT_TRUE(sight.hiddenBy.empty());
    // A thing that draws nothing shows nothing.
    thing->setOpacity(0);
    EXPECT_EQ(measure().own, 0);
    EXPECT_FLOAT_EQ(measure().fraction(), 0.0f);
}

} // namespace
} // namespace pv
