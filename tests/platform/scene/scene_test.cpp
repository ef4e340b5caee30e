/*
 * Checks the scene graph from the outside: tests build nodes, feed touches, keys and time to the
 * director, then compare boxes, recorded quads or logged strings with worked values. Geometry
 * tests read a node right after changing it, while drawing tests call draw() first and then look
 * into the renderer's quad list. Touch and scene-change tests depend on frames: a scene
 * replacement, posted work and a pending move wait until frame() or wait() lets the director go
 * on. The fixture's scene and layer are strong references, so tests about release must drop them
 * before expecting a scene to die.
 */
#include "platform/actions/actions.h"
#include "platform/base/events.h"
#include "platform/scene/menu.h"
#include "platform/scene/screen_walk.h"
#include "scene_fixture.h"

#include <thread>

namespace pv {
namespace {

using namespace std::chrono_literals;
using testing::RecordingLayer;
using GeometryTest = testing::SceneTest;
using TouchTest = testing::SceneTest;
using SceneChangeTest = testing::SceneTest;
using DrawTest = testing::SceneTest;

// Geometry --------------------------------------------------------------------------------------

TEST_F(GeometryTest, BoundingBoxFollowsScaleAndRotationAndIgnoresVisibility) {
    // Expected boxes are for a 100x50 picture centred on (200, 100), so the plain one starts at
    // (200 - 50, 100 - 25) = (150, 75). Doubling sx gives width 200 from x = 100, and a quarter
    // turn swaps the sides to 50x100 from (175, 50). A negative scale must still give a box of
    // positive size.
    struct Case {
        const char* what;
        float sx, sy, rotation;
        bool visible;
        Rect box;
    } cases[] = {
        {"plain", 1, 1, 0, true, {150, 75, 100, 50}},     {"scaled", 2, 1, 0, true, {100, 75, 200, 50}},
        {"hidden", 1, 1, 0, false, {150, 75, 100, 50}},   {"quarter turn", 1, 1, 90, true, {175, 50, 50, 100}},
        {"mirrored", -1, 1, 0, true, {150, 75, 100, 50}},
    };
    for (auto& c : cases) {
        auto s = Sprite::create("100x50.png");
        s->setPosition(200, 100);
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rotation);
        s->setVisible(c.visible);
        Rect b = s->boundingBox();
        // The tolerance is for the rotated case, where sine and cosine in floats seldom give whole
        // numbers.
        EXPECT_NEAR(b.minX(), c.box.minX(), 1e-3) << c.what;
        EXPECT_NEAR(b.minY(), c.box.minY(), 1e-3) << c.what;
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3) << c.what;
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3) << c.what;
    }
    // Scale zero collapses the box to nothing, and an empty box must not contain even the point
    // the sprite stands on; hit tests on shrunken buttons count on this.
    auto gone = Sprite::create("100x50.png");
    gone->setPosition(200, 100);
    gone->setScale(0);
    EXPECT_TRUE(gone->boundingBox().empty());
    EXPECT_FALSE(gone->boundingBox().contains({200, 100}));
}

TEST_F(GeometryTest, ClockwiseRotationAndSpaceConversions) {
    auto parent = Node::create();
    parent->setContentSize({100, 100});
    parent->setAnchor(0.5f, 0.5f);
    parent->setPosition(500, 400);
    parent->setRotation(90); // clockwise: the parent's "right" points down
    layer->add(parent);
    // The point lies 50 to the right of the anchor at the parent's centre. Turned clockwise by 90
    // degrees that becomes 50 down, so (500, 400) leads to (500, 350), and y grows upwards.
    // toLocal() must undo this exactly, within rounding.
    Vec2 w = parent->toWorld({100, 50});
    EXPECT_NEAR(w.x, 500, 1e-3);
    EXPECT_NEAR(w.y, 350, 1e-3);
    Vec2 back = parent->toLocal(w);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 50, 1e-3);
}

TEST_F(GeometryTest, ALayerScalesAboutItsAnchorWithoutMoving) {
    // The banner fit: 90 % high, top edge kept.
    layer->setAnchor(0.5f, 1.0f);
    // With the anchor on the top edge y = 768 stays put, and y = 0 rises to 768 - 768 * 0.9 =
    // 76.8.
    layer->setScale(1, 0.9f);
    EXPECT_NEAR(layer->toWorld({0, 768}).y, 768, 1e-3);
    EXPECT_NEAR(layer->toWorld({0, 0}).y, 76.8, 1e-3);
    // At scale 1 the mapping is the identity although the anchor is still (0.5, 1): for a layer
    // the anchor is only the pivot of scaling and does not shift the content.
    layer->setScale(1);
    EXPECT_EQ(layer->toWorld({10, 20}), Vec2(10, 20));
}

TEST_F(GeometryTest, ChildrenOrderByZThenArrivalAndReorder) {
    auto p = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    // Lower z comes first and equal z keeps the order of adding, so b (-1) leads, a and c (both 0)
    // follow as they came, and d (2) ends the list.
    p->add(a, 0);
    p->add(b, -1);
    p->add(c, 0);
    p->add(d, 2);
    auto order = [&] {
        std::vector<Node*> v;
        for (auto& n : p->children()) v.push_back(n.get());
        return v;
    };
    EXPECT_EQ(order(), (std::vector<Node*>{b.get(), a.get(), c.get(), d.get()}));
    a->setZ(0); // reordering puts it last among its equals
    EXPECT_EQ(order(), (std::vector<Node*>{b.get(), c.get(), a.get(), d.get()}));
    d->setZ(-5);
    EXPECT_EQ(order().front(), d.get());
    // Here p already holds a, so adding p to a would close a loop of parents. Both this and making
    // a its own parent must leave the tree as it was.
    a->add(p); // a node never holds an ancestor
    a->reparent(*a);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(a->parent(), p.get());
}

// Drawing ----------------------------------------------------------------------------------------

TEST_F(DrawTest, NegativeZDrawsBehindTheParent) {
    // The three sizes differ so that a texture's width tells which sprite a quad belongs to. The
    // front child is added first, which shows that z and not the order of adding puts the other
    // one behind the parent.
    auto parent = Sprite::create("10x10.png");
    auto behind = Sprite::create("20x20.png");
    auto front = Sprite::create("30x30.png");
    parent->add(front, 0);
    parent->add(behind, -1);
    layer->add(parent);
    director().draw();
    ASSERT_EQ(renderer->quads.size(), 3u);
    EXPECT_EQ(renderer->quads[0].texture->width(), 20);
    EXPECT_EQ(renderer->quads[1].texture->width(), 10);
    EXPECT_EQ(renderer->quads[2].texture->width(), 30);
}

TEST_F(DrawTest, SpritesDrawOnlyTheirContentAndOpaquePicturesUnblended) {
    // One picture is 100x100 with content only in the 50x60 area at (10, 20) and is not opaque;
    // any other name gives an opaque 64x32 one.
    setTextureLoader([](const std::string& name) -> render::TextureRef {
        if (name == "margin.png") return std::make_shared<testing::FakeTexture>(100, 100, false, Rect(10, 20, 50, 60));
        return std::make_shared<testing::FakeTexture>(64, 32, true);
    });
    auto s = Sprite::create("margin.png");
    s->setPosition(100, 100); // centred: the picture spans 50..150
    layer->add(s);
    auto wall = Sprite::create("wall.png");
    layer->add(wall);
    director().draw();
    ASSERT_EQ(renderer->quads.size(), 2u);
    // Refers into the renderer's list, so it is read only before the second draw(), which fills
    // that list anew.
    auto& q = renderer->quads[0];
    EXPECT_FLOAT_EQ(q.v[0].x, 60);  // 50 + 10
    EXPECT_FLOAT_EQ(q.v[0].y, 70);  // 50 + 20
    EXPECT_FLOAT_EQ(q.v[3].x, 110); // 60 + 50
    EXPECT_FLOAT_EQ(q.v[3].y, 130);
    // Texture coordinates are fractions of the whole picture, not of its content: 10 / 100 = 0.1
    // across, and 1 - 20 / 100 = 0.8 down from the top.
    EXPECT_FLOAT_EQ(q.v[0].u, 0.1f);
    EXPECT_FLOAT_EQ(q.v[0].v, 0.8f); // rows from the top: pixel row 20 from the bottom
    EXPECT_EQ(q.blend, render::Blend::Premultiplied);
    EXPECT_EQ(renderer->quads[1].blend, render::Blend::Opaque);
    // An opaque texture may go unblended only while the sprite itself is fully opaque. At opacity
    // 128 it has to blend, and white scaled by 128 / 255 gives the colour 128 as well as the
    // alpha.
    wall->setOpacity(128);
    director().draw();
    EXPECT_EQ(renderer->quads[1].blend, render::Blend::Premultiplied);
    EXPECT_EQ(renderer->quads[1].v[0].a, 128);
    EXPECT_EQ(renderer->quads[1].v[0].r, 128); // premultiplied
}

TEST_F(DrawTest, FlippedSpritesMirrorTheirPicture) {
    auto s = Sprite::create("100x50.png");
    s->setFlipX(true);
    layer->add(s);
    director().draw();
    ASSERT_EQ(renderer->quads.size(), 1u);
    // The sprite stands at the origin and is centred, so its left corners have x = -50 and must
    // sample u = 1.
    for (auto& v : renderer->quads[0].v) EXPECT_FLOAT_EQ(v.u, v.x < 0 ? 1 : 0) << v.x; // left edge shows the right
}

TEST_F(DrawTest, AMissingPictureIsAnEmptySpriteReportedOnce) {
    std::vector<std::string> missing;
    // A failed load is a null texture: the sprite is still created, with size zero, and draws no
    // quad.
    setTextureLoader([&](const std::string& name) -> render::TextureRef {
        events::reportMissing(name);
        return nullptr;
    });
    // Clears what earlier tests may have reported, since a name already counted as missing would
    // raise no event here.
    events::resetMissing();
    events::setListener([&](const events::Event& e) {
        if (e.kind == events::Kind::Missing) missing.push_back(e.name);
    });
    auto s = Sprite::create("nothing here.png");
    // A second request for the same name must not add a second event.
    auto t = Sprite::create("nothing here.png");
    layer->add(s);
    director().draw();
    EXPECT_TRUE(renderer->quads.empty());
    EXPECT_EQ(s->contentSize(), Size());
    EXPECT_EQ(missing, (std::vector<std::string>{"nothing here.png"}));
    // The listener writes to a local vector by reference, so it must be taken off before the test
    // returns.
    events::setListener(nullptr);
}

TEST_F(DrawTest, TheScreenWalkListsWhatIsDrawnWithItsBoxOnScreen) {
    auto shelf = Node::create();
    shelf->setPosition(100, 100);
    shelf->setVisible(false);
    auto item = Sprite::create("40x20.png");
    item->setPosition(50, 50);
    item->setTag(7);
    item->setOpacity(250);
    shelf->add(item);
    layer->add(shelf);
    auto items = walkScreen(*director().runningScene());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, NodeKind::Picture);
    // The item's centre is at 100 + 50 = 150 both ways, and half of 40x20 taken off gives the
    // corner (130, 140).
    EXPECT_EQ(items[0].box, Rect(130, 140, 40, 20));
    // The item's own flag is still on; it counts as invisible through its hidden parent, yet it is
    // listed. The plain shelf node is not.
    EXPECT_FALSE(items[0].visible);
    EXPECT_EQ(items[0].opacity, 250);
    EXPECT_EQ(items[0].tag, 7);
}

// Touch -------------------------------------------------------------------------------------------

class TouchSceneTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Replaces the fixture's scene with one whose only layer logs what it hears. The frame()
        // lets that scene start before a test sends touches.
        rec = pv::create<RecordingLayer>();
        director().run(Scene::with(rec));
        frame();
    }
    Ref<RecordingLayer> rec;
};

TEST_F(TouchSceneTest, AMenuItemTakesTheTouchFirst) {
    int taps = 0;
    auto item = MenuItem::create("100x100.png", "100x100.png", [&](MenuItem&) { ++taps; });
    item->setPosition(200, 200);
    rec->add(Menu::create(item), 10);
    tap(200, 200);
    EXPECT_EQ(taps, 1);
    // A touch the item takes is not passed on, so the layer beneath logs neither its beginning nor
    // its end.
    EXPECT_TRUE(rec->log.empty());

    item->setEnabled(false); // a disabled item lets the touch through
    tap(200, 200);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"began 200,200", "ended 200,200"}));

    rec->log.clear();
    item->setEnabled(true);
    item->parent()->setVisible(false); // so does an item whose menu is hidden
    tap(200, 200);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(rec->log.size(), 2u);
}

TEST_F(TouchSceneTest, AMenuItemIsFoundWhereItIsOnScreen) {
    int taps = 0;
    auto item = MenuItem::create("40x40.png", "40x40.png", [&](MenuItem&) { ++taps; });
    item->setPosition(50, 50);
    auto menu = Menu::create(item);
    menu->setPosition(800, 600); // a menu placed away from the origin
    rec->add(menu);
    tap(50, 50);
    EXPECT_EQ(taps, 0);
    // The item's place is its menu's plus its own, (850, 650), and at 40x40 it reaches 20 to each
    // side. The tap at (50, 50) would hit only if the menu's position were left out.
    tap(850, 650);
    EXPECT_EQ(taps, 1);
    item->setScale(0); // an absent button takes nothing, not even at its own position
    tap(850, 650);
    EXPECT_EQ(taps, 1);
    // Two taps missed, the first and the last, and each logs a began and an ended.
    EXPECT_EQ(rec->log.size(), 4u); // the taps that missed went to the layer
}

TEST_F(TouchSceneTest, AMenuItemCallsBackOnlyWhenReleasedOverIt) {
    int taps = 0;
    auto item = MenuItem::create("100x100.png", "100x100.png", [&](MenuItem&) { ++taps; });
    item->setPosition(200, 200);
    rec->add(Menu::create(item));
    down(200, 200);
    // Selection follows the press at once, without a frame.
    EXPECT_TRUE(item->selected());
    move(600, 600);
    // A move is held until the frame, so the item learns only here that the finger has left it.
    frame();
    EXPECT_FALSE(item->selected());
    up(600, 600);
    frame();
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(rec->log.empty()); // the drag belonged to the item
}

TEST_F(TouchSceneTest, OneFingerIsFollowed) {
    down(10, 10, 0);
    // The last argument tells the fingers apart. While finger 0 is down, the down, move and up of
    // finger 1 leave no trace, and that up must not end finger 0's drag.
    down(20, 20, 1);
    move(30, 30, 1);
    frame();
    up(20, 20, 1);
    move(40, 40, 0);
    frame();
    up(40, 40, 0);
    down(50, 50, 1); // now another finger may start
    down(60, 60, 1); // down again without an up in between: the lost up is made good
    EXPECT_EQ(rec->log, (std::vector<std::string>{"began 10,10", "moved 40,40", "ended 40,40", "began 50,50",
                                                  "ended 50,50", "began 60,60"}));
}

TEST_F(TouchSceneTest, AtMostOneMoveAFrame) {
    down(10, 10);
    move(11, 11);
    move(12, 12);
    move(13, 13);
    // Only the newest position survives until the frame: 11 and 12 are dropped and 13 is
    // delivered.
    frame();
    move(14, 14);
    up(15, 15); // the move still pending goes first
    EXPECT_EQ(rec->log, (std::vector<std::string>{"began 10,10", "moved 13,13", "moved 14,14", "ended 15,15"}));
}

TEST_F(TouchSceneTest, ACancelOrGoingToTheBackgroundEndsTheDrag) {
    down(10, 10);
    move(20, 20);
    frame();
    // The cancel carries (0, 0), which is no real position; the layer gets an ordinary end at the
    // last place it was told of.
    director().touch(TouchPhase::Cancelled, 0, {0, 0});
    EXPECT_EQ(rec->log.back(), "ended 20,20");

    rec->log.clear();
    down(30, 30);
    // The end arrives at once, without a frame, because none may run while in the background.
    director().enterBackground();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"began 30,30", "ended 30,30"}));
    up(30, 30); // the finger lifted later is no news
    director().enterForeground();
    EXPECT_EQ(rec->log.size(), 2u);
}

TEST_F(TouchSceneTest, AFingerThatWentDownOnTheOldSceneIsNothingToTheNewOne) {
    auto next = pv::create<RecordingLayer>();
    down(10, 10);
    // The finger is still down when the scene changes. Its later move and up belong to no one: the
    // new layer saw no began, and the old one gets no ended either.
    replaceScene(Scene::with(next));
    frame();
    move(20, 20);
    frame();
    up(20, 20);
    EXPECT_TRUE(next->log.empty());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"began 10,10"}));
    tap(30, 30);
    EXPECT_EQ(next->log, (std::vector<std::string>{"began 30,30", "ended 30,30"}));
}

TEST_F(TouchSceneTest, PixelsFromTheTopLeftBecomeDesignUnits) {
    // Twice the 1024x768 design size, so pixels are halved and y is turned over: (1024, 768)
    // becomes (512, 768 - 384).
    director().setSurfaceSize(2048, 1536);
    director().touchPixels(TouchPhase::Began, 0, 0, 0);
    director().touchPixels(TouchPhase::Ended, 0, 1024, 768);
    director().setSurfaceSize(1136, 640); // exact fit: stretched, not letterboxed
    // The axes scale separately, by 1024 / 1136 and 768 / 640, so the bottom right pixel corner
    // still lands on (1024, 0).
    director().touchPixels(TouchPhase::Began, 0, 1136, 640);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"began 0,768", "ended 512,384", "began 1024,0"}));
}

TEST_F(TouchSceneTest, TouchOffLayersHearNothingAndTheBackKeyReachesLayersWithItOn) {
    rec->setTouchEnabled(false);
    tap(5, 5);
    EXPECT_TRUE(rec->log.empty());
    // Switching touch off leaves the back key on; each has its own switch.
    director().backKey();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"back"}));
    rec->setBackKeyEnabled(false);
    director().backKey();
    EXPECT_EQ(rec->log.size(), 1u);
}

// Scene changes ------------------------------------------------------------------------------------

class Screen : public RecordingLayer {
public:
    // Turns true when the layer's scene is entered, which lets a test tell a requested change from
    // one carried out.
    bool entered = false;
    void onEnter() override {
        RecordingLayer::onEnter();
        entered = true;
    }
    void leave() { replaceScene(Scene::with(pv::create<RecordingLayer>())); }
    // The harshest thing a callback can do: ask for another scene and take its own layer out of
    // the tree while its method is still running. Nothing may touch the layer after the removal,
    // so that call stays last.
    void leaveAndVanish() {
        leave();
        removeFromParent();
    }
};

TEST_F(SceneChangeTest, AReplacementTakesEffectBetweenFrames) {
    std::vector<std::string> scenes;
    events::setListener([&](const events::Event& e) {
        if (e.kind == events::Kind::Scene) scenes.push_back(e.name);
    });
    auto next = pv::create<Screen>();
    replaceScene(Scene::with(next));
    // The request alone changes nothing: the old scene is still the running one until the next
    // frame.
    EXPECT_FALSE(next->entered);
    EXPECT_EQ(director().runningScene(), scene.get());
    frame();
    EXPECT_TRUE(next->entered);
    // The title is the class name of the layer the scene was made with, and the scene event
    // carries the same name.
    EXPECT_EQ(director().runningScene()->title(), "Screen");
    EXPECT_EQ(scenes, (std::vector<std::string>{"Screen"}));
    events::setListener(nullptr);
}

TEST_F(SceneChangeTest, ACallbackMayReplaceItsOwnSceneAndTheOldSceneIsReleased) {
    Weak<Screen> old;
    {
        // The strong reference ends with this block. Kept any longer, it would hold the screen
        // alive and old could never expire.
        auto screen = pv::create<Screen>();
        old = screen;
        director().run(Scene::with(screen));
        frame();
        screen->after(0.1s, &Screen::leaveAndVanish);
    }
    scene.reset();
    layer.reset();
    wait(0.5);
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(director().runningScene()->title(), "RecordingLayer");
}

TEST_F(SceneChangeTest, DuringARoundFadeTheNewSceneRunsAndTheOldOneIsShutOut) {
    auto oldLayer = pv::create<Screen>();
    director().run(Scene::with(oldLayer));
    frame();
    auto newLayer = pv::create<Screen>();
    int newTimer = 0;
    // Set before the layer is on stage; it fires during the fade only if the new scene is already
    // running then.
    newLayer->after(0.2s, "tick", [&] { ++newTimer; });
    replaceScene(Scene::with(newLayer), roundFade(1s));
    frame();
    EXPECT_TRUE(director().inTransition());
    // A late call of the old scene asks for another change: ignored.
    oldLayer->after(0.1s, &Screen::leave);
    tap(100, 100);
    // Neither the tap nor the back key may reach either layer while the fade lasts, as the two
    // empty logs show.
    director().backKey();
    wait(0.5);
    EXPECT_EQ(newTimer, 1);
    EXPECT_TRUE(oldLayer->log.empty());
    EXPECT_TRUE(newLayer->log.empty());
    // About 1.1 seconds have now passed, so the one second fade is over.
    wait(0.6);
    EXPECT_FALSE(director().inTransition());
    // Had the old layer's request been obeyed, another scene would be running here.
    EXPECT_EQ(director().runningScene(), newLayer->parent());
    EXPECT_FALSE(oldLayer->running());
    tap(100, 100);
    EXPECT_EQ(newLayer->log.size(), 2u);
}

TEST_F(SceneChangeTest, TheFadeCoversTheOldSceneThenUncoversTheNew) {
    auto oldLayer = LayerColor::create({255, 0, 0, 255});
    director().run(Scene::with(oldLayer));
    frame();
    replaceScene(Scene::with(LayerColor::create({0, 0, 255, 255})), roundFade(1s, Color3B::white()));
    frame();
    // A quarter of the way through, the veil is still closing over the old scene. Halfway it
    // covers all and the scenes change places beneath it, so at 0.75 the blue one is drawn.
    wait(0.25);
    ASSERT_EQ(renderer->quads.size(), 2u);
    EXPECT_EQ(renderer->quads[0].v[0].r, 255); // the old, red scene
    EXPECT_GT(renderer->quads[1].v[0].a, 100); // under a white veil
    wait(0.5);
    EXPECT_EQ(renderer->quads[0].v[0].b, 255); // the new, blue scene
    wait(0.5);
    // The veil's quad is gone once the fade has ended.
    EXPECT_EQ(renderer->quads.size(), 1u);
}

TEST_F(SceneChangeTest, PostedWorkWaitsForTheNextFrameAndTheBackgroundHoldsEverything) {
    int ran = 0, ticks = 0;
    layer->after(0.05s, "tick", [&] { ++ticks; });
    // Joining makes sure the work has been posted before the checks; it still has to wait for a
    // frame on the director's side.
    std::thread([&] { director().post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    director().enterBackground();
    wait(1);
    // Calling step() directly must not get round the hold either.
    director().step(1.0 / 60);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ticks, 0);
    director().enterForeground();
    frame();
    EXPECT_EQ(ran, 1);
    wait(0.1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SceneChangeTest, WeakHandlesIntoASceneEmptyWhenItGoes) {
    static Weak<Sprite> hint; // a global that points into a scene
    auto s = Sprite::create("10x10.png");
    layer->add(s);
    hint = s;
    // From here the scene tree is the sprite's only owner, so the handle shows whether the tree
    // still lives.
    s.reset();
    EXPECT_TRUE(hint);
    replaceScene(Scene::create());
    // The fixture's own references would keep the old scene alive after the replacement.
    layer.reset();
    scene.reset();
    frame();
    EXPECT_FALSE(hint);
    EXPECT_EQ(hint.get(), nullptr);
}

} // namespace
} // namespace pv
