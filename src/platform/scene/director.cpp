/*
 * Runs the game one step at a time. A step runs the posted work, hands on the held finger move,
 * steps the running scene and then the one being left, advances the fade, and only then swaps
 * scenes; drawing follows separately. Scene changes and moves are stored when they are asked for
 * and take effect at these fixed points. A touch goes to a menu item if one is hit, otherwise to
 * the layers, and stays with that choice until it ends.
 */
#include "platform/scene/director.h"

#include "platform/base/events.h"
#include "platform/base/log.h"
#include "platform/scene/layer.h"
#include "platform/scene/menu.h"
#include "platform/scene/notifications.h"
#include "platform/scene/sprite.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace pv {

// Progress of one scene change. It is made only with a duration above zero; step() advances
// elapsed, and draw() reads the cover and which scene to show.
struct Director::Fade {
    double duration = 0;
    double elapsed = 0;
    Color3B color;
    /// How much of the colour covers the screen: up to full at the middle, then down again.
    float cover() const {
        double half = duration / 2;
        if (half <= 0) return 0;
        // With a duration of 1 s, the cover is 0.5 at 0.25 s, 1 at 0.5 s and 0.5 again at 0.75 s.
        double a = elapsed < half ? elapsed / half : 1 - (elapsed - half) / half;
        return static_cast<float>(std::clamp(a, 0.0, 1.0));
    }
    // Flips at the moment the cover is full, so the swap of pictures is hidden behind the colour.
    bool showsOld() const { return elapsed < duration / 2; }
};

namespace {

/// Every node below the root in drawing order (those behind their parent first). `f` must
/// not change the tree.
template <class F> void inDrawingOrder(Node& node, F&& f) {
    // Relies on the children being sorted by z, as the first loop stops at the first z of 0 or
    // more. Children with z of -1, 0 and 2 give: -1, the node itself, 0, 2.
    auto& kids = node.children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z() < 0; ++i) inDrawingOrder(*kids[i], f);
    f(node);
    for (; i < kids.size(); ++i) inDrawingOrder(*kids[i], f);
}

/// Topmost first.
template <class T> std::vector<Ref<T>> topmostFirst(Node& root) {
    // The walk is finished before the caller uses the list, and the Refs keep its entries alive,
    // so handlers may then change the tree.
    std::vector<Ref<T>> out;
    inDrawingOrder(root, [&](Node& n) {
        if (auto* t = dynamic_cast<T*>(&n)) out.push_back(std::static_pointer_cast<T>(t->shared_from_this()));
    });
    std::reverse(out.begin(), out.end());
    return out;
}

// A node that is not running cuts off its whole subtree, while a paused one is only left out
// itself and its children are still searched.
void collectBusy(Node& node, std::vector<Ref<Node>>& out) {
    if (!node.running()) return;
    if (!node.paused() && node.hasWork()) out.push_back(node.shared_from_this());
    for (auto& c : node.children()) collectBusy(*c, out);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Defined here because destroying the unique_ptr to Fade needs the complete type, which the header
// only declares.
Director::Director() = default;
Director::~Director() = default;

Director& director() {
    // Never destroyed: at exit the GL context and the game's globals may already be gone.
    static auto* d = new Director;
    return *d;
}

// Scenes ---------------------------------------------------------------------------------------

void Director::run(Ref<Scene> scene) {
    // With no scene yet there is nothing to step or leave, so the first one starts at once instead
    // of waiting for the end of a step.
    if (!scene_) {
        startScene(std::move(scene));
        return;
    }
    replace(std::move(scene));
}

void Director::replace(Ref<Scene> scene, SceneChange how) {
    if (!scene) return;
    if (steppingOld_) return; // the scene a fade is leaving has no say any more
    // One request is held at a time: a second one before the end of the step replaces the first.
    pending_ = std::make_pair(std::move(scene), how);
}

Scene* Director::runningScene() const { return scene_.get(); }
bool Director::inTransition() const { return fade_ != nullptr; }

void Director::startScene(Ref<Scene> scene) {
    // Set before the tree starts running, so that whatever runs on entering already finds this
    // scene through runningScene().
    scene_ = std::move(scene);
    if (!scene_) return;
    events::report(events::Kind::Scene, scene_->title());
    scene_->setRunningTree(true);
}

void Director::applyPendingChange() {
    if (!pending_) return;
    auto [next, how] = std::move(*pending_);
    // Emptied before any scene is stopped or started, so a change requested while that happens is
    // kept for the next step.
    pending_.reset();
    if (leaving_) { // a fade still running ends now
        leave(leaving_);
        leaving_.reset();
        fade_.reset();
    }
    Ref<Scene> old = scene_;
    // Without an old scene there is nothing to fade from. With one, the old scene keeps running
    // beside the new one until the fade ends; in a plain change it is stopped before the new one
    // starts.
    if (how.fade.value > 0 && old) {
        leaving_ = old;
        fade_ = std::make_unique<Fade>();
        fade_->duration = how.fade.value;
        fade_->color = how.color;
        startScene(std::move(next));
        return;
    }
    if (old) leave(old);
    startScene(std::move(next));
}

void Director::leave(const Ref<Scene>& scene) {
    scene->setRunningTree(false);
    // Only noted here, since the scene's Refs still hold its pictures; step() prunes after the
    // change is complete.
    pruneTextures_ = true;
}

// The frame --------------------------------------------------------------------------------------

void Director::frame(double dt) {
    if (background_) return;
    auto t0 = std::chrono::steady_clock::now();
    step(dt);
    stats_.stepMs = msSince(t0);
    auto t1 = std::chrono::steady_clock::now();
    draw();
    stats_.drawMs = msSince(t1);
}

void Director::step(double dt) {
    if (background_) return;
    drainPosted();
    deliverMove();
    // A stall of 2.5 s counts as 0.1 s and a negative time as 0. Fades use the capped value too,
    // so one of 0.5 s takes at least five steps.
    dt = std::clamp(dt, 0.0, kMaxStep);
    time_ += dt;
    events::setTime(time_);
    ++frameNumber_;
    stepping_ = true;
    if (scene_) stepScene(*scene_, static_cast<float>(dt), false);
    if (leaving_) stepScene(*leaving_, static_cast<float>(dt), true);
    stepping_ = false;
    if (fade_) {
        fade_->elapsed += dt;
        if (fade_->elapsed >= fade_->duration) {
            fade_.reset();
            if (leaving_) leave(leaving_);
            leaving_.reset();
        }
    }
    // Comes after both scenes have been stepped, so neither is swapped out in the middle of its
    // walk, and after the fade check, so a fade that has just finished is already cleared.
    applyPendingChange();
    if (pruneTextures_) {
        // Pictures that only the old scene used go with it.
        pruneTextures_ = false;
        if (textures_) textures_->removeUnused();
    }
}

// Runs all actions of one tree, then its timers. Nodes are gathered into lists first because the
// callbacks may add, remove or pause nodes.
void Director::stepScene(Node& root, float dt, bool oldScene) {
    steppingOld_ = oldScene;
    // Holds the root for the whole step, even if a callback makes the director drop the scene.
    Ref<Node> keep = root.shared_from_this();
    // Buffers kept between frames, so that a frame's step allocates nothing.
    std::vector<Ref<Node>> busy;
    busy.swap(busy_);
    collectBusy(root, busy);
    // Checked again for each node, since an earlier node's action may have stopped or paused it.
    for (auto& n : busy)
        if (n->running() && !n->paused()) n->stepActions(dt);

    busy.clear();
    // Gathered anew because the actions may have changed which nodes are running and have work.
    collectBusy(root, busy);
    std::vector<Node::DueTimer> due;
    due.swap(due_);
    for (auto& n : busy) n->collectDueTimers(dt, frameNumber_, due);
    // Clearing drops the Refs but keeps the capacity. Swapped back uncleared, the list would hold
    // removed nodes alive until a later step.
    busy.clear();
    busy_.swap(busy);
    // Due earliest first: the one overdue the most; equal ones in the order they were made.
    std::stable_sort(due.begin(), due.end(), [](const Node::DueTimer& a, const Node::DueTimer& b) {
        // Timers of all nodes are sorted together: one overdue by 0.03 s fires before one overdue
        // by 0.01 s, whichever nodes they belong to.
        return a.overshoot != b.overshoot ? a.overshoot > b.overshoot : a.id < b.id;
    });
    for (auto& d : due)
        if (d.node->running() && !d.node->paused()) d.node->fireTimer(d.id, dt);
    due.clear();
    due_.swap(due);
    steppingOld_ = false;
}

void Director::draw() {
    if (!renderer_) return;
    auto& r = *renderer_;
    r.beginFrame(surfaceW_, surfaceH_, kDesignSize);
    r.clear({0, 0, 0, 1});
    DrawContext ctx{r};
    Scene* shown = fade_ && leaving_ && fade_->showsOld() ? leaving_.get() : scene_.get();
    if (shown) shown->visit(ctx, Affine::identity());
    if (fade_) {
        float a = fade_->cover();
        // The colour is scaled by the same cover as the alpha: at 0.5 a channel of 200 becomes 100
        // and the alpha becomes 128.
        auto ch = [a](uint8_t v) { return static_cast<uint8_t>(std::lround(v * a)); };
        auto alpha = static_cast<uint8_t>(std::lround(a * 255));
        Color3B c = fade_->color;
        render::Vertex quad[4] = {
            {0, 0, 0, 0, ch(c.r), ch(c.g), ch(c.b), alpha},
            {kDesignSize.width, 0, 0, 0, ch(c.r), ch(c.g), ch(c.b), alpha},
            {0, kDesignSize.height, 0, 0, ch(c.r), ch(c.g), ch(c.b), alpha},
            {kDesignSize.width, kDesignSize.height, 0, 0, ch(c.r), ch(c.g), ch(c.b), alpha},
        };
        if (alpha > 0) r.drawQuad(nullptr, quad);
    }
    r.endFrame();
    // Pictures decoded meanwhile go up now, between frames, rather than when first drawn.
    if (textures_) textures_->uploadDecoded();
    stats_.drawCalls = r.stats().drawCalls;
    // The counter is set only when the director made the cache itself; otherwise the figure is 0.
    stats_.textureBytes = textureBytes_ ? textureBytes_() : 0;
}

// Input ------------------------------------------------------------------------------------------

void Director::touchPixels(TouchPhase phase, int finger, float px, float py) {
    // At least 1, so that a surface without size does not divide by zero.
    float w = static_cast<float>(std::max(1, surfaceW_)), h = static_cast<float>(std::max(1, surfaceH_));
    // The y axis is turned over: on a 2048 x 1536 surface, pixel (512, 384) becomes (256, 576).
    touch(phase, finger, {px * kDesignSize.width / w, kDesignSize.height - py * kDesignSize.height / h});
}

void Director::touch(TouchPhase phase, int finger, Vec2 designPoint) {
    if (background_) return;
    switch (phase) {
    case TouchPhase::Began:
        // The followed finger coming down again means its lifting was lost: end that touch.
        if (finger_ == finger) touch(TouchPhase::Cancelled, finger, lastPoint_);
        if (finger_) return; // one finger is followed; others wait until it is lifted
        finger_ = finger;
        // Remembered so that dispatch() can drop the rest of this touch once another scene has
        // taken over.
        fingerScene_ = scene_;
        pendingMove_.reset();
        lastPoint_ = designPoint;
        dispatch(TouchPhase::Began, designPoint);
        return;
    case TouchPhase::Moved:
        if (finger_ != finger) return;
        // Several moves between two steps collapse into the last one.
        pendingMove_ = designPoint; // handed on once a frame
        return;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!finger_) return;
        // A release counts only from the followed finger, but a cancel with any finger number ends
        // the touch.
        if (phase == TouchPhase::Ended && finger_ != finger) return;
        // The held move goes out first, so the scene sees it before the end and lastPoint_ is
        // current for a cancel.
        deliverMove();
        finger_.reset();
        dispatch(phase, phase == TouchPhase::Ended ? designPoint : lastPoint_);
        return;
    }
}

void Director::deliverMove() {
    if (!pendingMove_) return;
    Vec2 p = *pendingMove_;
    pendingMove_.reset();
    lastPoint_ = p;
    dispatch(TouchPhase::Moved, p);
}

void Director::dispatch(TouchPhase phase, Vec2 p) {
    // Nothing reaches a scene during a fade, nor a scene that came after the finger went down.
    if (!scene_ || inTransition() || fingerScene_.get() != scene_.get()) return;
    // Keeps the scene alive while its handlers run.
    Ref<Scene> scene = scene_;
    if (phase == TouchPhase::Began) {
        touchToMenu_ = false;
        trackedItem_.reset();
        for (auto& menu : topmostFirst<Menu>(*scene)) {
            if (!menu->running() || !menu->enabled() || !menu->visibleOnScreen()) continue;
            if (MenuItem* item = menu->itemAt(p)) {
                touchToMenu_ = true;
                trackedItem_ = std::static_pointer_cast<MenuItem>(item->shared_from_this());
                item->setSelected(true);
                // Returning here keeps the whole touch from the layers; touchToMenu_ stays set for
                // the moves and the end that follow.
                return;
            }
        }
    }
    if (touchToMenu_) {
        auto item = trackedItem_.lock();
        // The item is gone, yet the touch still belongs to the menu, so the layers do not receive
        // its remainder.
        if (!item) return;
        // hits() takes a point in the parent's space, so an item without a parent cannot be hit.
        bool over = item->running() && item->enabled() && item->parent() && item->hits(item->parent()->toLocal(p));
        if (phase == TouchPhase::Moved) {
            // Sliding off the item deselects it and sliding back selects it again.
            item->setSelected(over);
        } else {
            item->setSelected(false);
            trackedItem_.reset();
            // Runs last, after the selection and tracking are cleared, because the callback may
            // remove the item. A cancel never activates.
            if (phase == TouchPhase::Ended && over) item->activate();
        }
        return;
    }
    // No layer takes the touch from the others: each running layer with touch on gets it, topmost
    // first.
    for (auto& layer : topmostFirst<Layer>(*scene)) {
        if (!layer->running() || !layer->touchEnabled()) continue;
        Vec2 local = layer->toLocal(p);
        switch (phase) {
        case TouchPhase::Began: layer->touchBegan(local); break;
        case TouchPhase::Moved: layer->touchMoved(local); break;
        case TouchPhase::Ended: layer->touchEnded(local); break;
        case TouchPhase::Cancelled: layer->touchCancelled(local); break;
        }
    }
}

void Director::backKey() {
    if (background_ || !scene_ || inTransition()) return;
    Ref<Scene> scene = scene_;
    // A scene change requested by one layer waits for the next step, so the layers below it still
    // get the key.
    for (auto& layer : topmostFirst<Layer>(*scene))
        if (layer->running() && layer->backKeyEnabled()) layer->backKeyPressed();
}

// Life cycle -------------------------------------------------------------------------------------

void Director::enterBackground() {
    if (background_) return;
    // Must come before background_ is set, as touch() ignores everything in the background and the
    // scene would never see its touch end.
    if (finger_) touch(TouchPhase::Cancelled, *finger_, lastPoint_);
    background_ = true;
    if (app_) app_->didEnterBackground();
}

void Director::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (app_) app_->willEnterForeground();
}

void Director::post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

void Director::drainPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postMutex_);
        // The queue is taken under the lock but run outside it, so work may itself call post()
        // without deadlock; what it adds waits for the next step.
        work.swap(posted_);
    }
    for (auto& w : work) w();
}

void Director::setSurfaceSize(int pixelWidth, int pixelHeight) {
    surfaceW_ = pixelWidth;
    surfaceH_ = pixelHeight;
}

// Having an application tells the two cases apart: without one this is a launch, with one it is a
// new context.
void Director::surfaceCreated(int pixelWidth, int pixelHeight, const engine::ApplicationFactory& makeApplication) {
    setSurfaceSize(pixelWidth, pixelHeight);
    if (!app_) {
        // A renderer given beforehand (tests, tools), or a texture loader installed by the
        // host, comes with its own way to textures and its own restoring.
        bool own = !renderer_;
        if (own) renderer_ = render::createGlRenderer();
        if (own && !textures_ && !hasTextureLoader()) {
            ownsGraphics_ = true;
            textures_ = std::make_unique<render::TextureCache>();
            // The loader and the byte counter keep a plain pointer to the cache, so textures_ must
            // outlive their use.
            setTextureLoader([cache = textures_.get()](const std::string& name) { return cache->load(name); });
            textureBytes_ = [cache = textures_.get()] { return cache->totalBytes(); };
        }
        if (makeApplication) app_ = makeApplication();
        if (app_) app_->launchFinished();
        return;
    }
    // A new GL context: everything GL held is gone and made again.
    if (ownsGraphics_) {
        if (renderer_) {
            renderer_->contextLost();
            renderer_->restore();
        }
        if (textures_) textures_->reloadAll();
    }
    if (contextRestorer_) contextRestorer_();
    // Sent after the renderer, the textures and the host's restorer are done, so listeners can
    // rebuild on top of them.
    notifications::post(notifications::kContextRestored);
    notifications::post("event_come_to_foreground");
}

// Stops each tree before letting go of it. The application, renderer, textures and surface size
// stay, and frameNumber_ goes on counting.
void Director::reset() {
    pending_.reset();
    fade_.reset();
    if (leaving_) leaving_->setRunningTree(false);
    leaving_.reset();
    if (scene_) scene_->setRunningTree(false);
    scene_.reset();
    finger_.reset();
    fingerScene_.reset();
    pendingMove_.reset();
    trackedItem_.reset();
    stats_ = {};
    touchToMenu_ = false;
    background_ = false;
    time_ = 0;
    events::setTime(0);
    {
        std::lock_guard lock(postMutex_);
        posted_.clear();
    }
}

// The host's entries -------------------------------------------------------------------------------

namespace engine {
void surfaceCreated(int pixelWidth, int pixelHeight, const ApplicationFactory& makeApplication) {
    director().surfaceCreated(pixelWidth, pixelHeight, makeApplication);
}
void surfaceResized(int pixelWidth, int pixelHeight) { director().setSurfaceSize(pixelWidth, pixelHeight); }
void frame(double elapsedSeconds) { director().frame(elapsedSeconds); }
void touch(TouchPhase phase, int finger, float pixelX, float pixelY) {
    director().touchPixels(phase, finger, pixelX, pixelY);
}
void backKey() { director().backKey(); }
void enterBackground() { director().enterBackground(); }
void enterForeground() { director().enterForeground(); }
void post(std::function<void()> work) { director().post(std::move(work)); }
} // namespace engine

} // namespace pv
