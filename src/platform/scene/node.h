#pragma once
// The scene graph's node: a place in its parent's space, children drawn in z order, and the
// node's own actions and timers, which run only while the node is part of the running scene.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/scene/handle.h"
#include "platform/scene/seconds.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace pv {

namespace render {
class Renderer;
}

class Action;
class Node;
using ActionRef = Ref<Action>;

/// What a drawn node is, for the driver's list of what is on screen.
enum class NodeKind { None, Picture, Text, Skeleton };

/// Passed down the tree while drawing.
struct DrawContext {
    render::Renderer& renderer;
    /// Set for an id pass: asked before each node draws its own content (its children are
    /// asked for themselves), and false leaves that content out.
    const std::function<bool(const Node&)>* paints = nullptr;
};

/// Names a timer: the member function it calls (or a text name for a lambda), so that the
/// same timer can be asked for again, found and cancelled.
class TimerKey {
public:
    TimerKey() = default;
    explicit TimerKey(std::string_view name) : text_(name) {}
    template <class T, class F> static TimerKey of(F T::*fn) {
        TimerKey k;
        k.type_ = &typeid(T);
        static_assert(sizeof(fn) <= sizeof(k.bytes_));
        std::memcpy(k.bytes_, &fn, sizeof(fn));
        return k;
    }
    bool operator==(const TimerKey& o) const {
        return type_ == o.type_ && std::memcmp(bytes_, o.bytes_, sizeof(bytes_)) == 0 && text_ == o.text_;
    }

private:
    const std::type_info* type_ = nullptr;
    unsigned char bytes_[2 * sizeof(void*)] = {};
    std::string text_;
};

/// A node of the scene graph. Positions count from the parent's bottom-left corner, y up,
/// rotation in clockwise degrees about the anchor. Opacity and colour belong to the node alone
/// and are not passed to children. Children with negative z draw behind their parent; equal z
/// keeps the order in which they were added or last reordered.
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kNoTag = -1;
    static constexpr long kForever = -1;
    /// Times this close to due count as due, so that rounding never costs a frame.
    static constexpr double kTimeSlack = 1e-6;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static Ref<Node> create() { return pv::create<Node>(); }
    /// Nodes alive now, in any scene or none: what a leak makes grow.
    static size_t liveCount() { return live_.load(std::memory_order_relaxed); }
    /// The build, run once by `create`; false means the object is not made.
    virtual bool init() { return true; }

    // Geometry -------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    void setX(float x) { position_.x = x; }
    void setY(float y) { position_.y = y; }

    /// The anchor as a fraction of the content size; (0.5, 0.5) is the centre.
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    void setAnchor(float x, float y) { anchor_ = {x, y}; }
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }

    /// The horizontal scale (the uniform one when both are equal).
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }

    // Identity and look --------------------------------------------------------------------
    int z() const { return z_; }
    /// Moves the node among its siblings: last among those of the same z.
    void setZ(int z);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    /// Visible, and so is every ancestor.
    bool visibleOnScreen() const;
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    /// For the driver's list of what is on screen; pictures, texts and skeletons override it.
    virtual NodeKind kind() const { return NodeKind::None; }
    /// The class name without namespaces ("Phase_1"), used to name the scene on show.
    virtual std::string className() const;

    // Tree -------------------------------------------------------------------------------
    /// Adds a child (at its own z, or the one given) and hands it back; it joins the running
    /// scene if this node is in it. A child of another parent moves here.
    template <class T> Ref<T> add(Ref<T> child) {
        if (child) addChild(child, child->z(), child->tag());
        return child;
    }
    template <class T> Ref<T> add(Ref<T> child, int z) {
        if (child) addChild(child, z, child->tag());
        return child;
    }
    template <class T> Ref<T> add(Ref<T> child, int z, int tag) {
        addChild(child, z, tag);
        return child;
    }
    void addChild(const Ref<Node>& child, int z, int tag);
    Node* parent() const { return parent_; }
    /// The children in drawing order.
    const std::vector<Ref<Node>>& children() const;
    Node* childByTag(int tag) const;
    template <class T> T* childByTag(int tag) const { return dynamic_cast<T*>(childByTag(tag)); }

    /// Takes the node out of its parent and stops its actions and timers. Safe from inside
    /// the node's own callbacks: the node lives on until the callback returns, and longer if
    /// someone else holds it.
    void removeFromParent();
    void remove(Node* child);
    void removeAllChildren();
    /// Moves the node under another parent, keeping it alive, with its actions and timers.
    void reparent(Node& newParent, int z);
    void reparent(Node& newParent) { reparent(newParent, z_); }

    // Transforms -----------------------------------------------------------------------
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Affine worldToNode() const;
    Vec2 toWorld(Vec2 local) const { return nodeToWorld().apply(local); }
    Vec2 toLocal(Vec2 world) const { return worldToNode().apply(world); }
    /// The box of the content in the parent's space: follows scale and rotation, ignores
    /// visibility, and is empty at scale 0.
    virtual Rect boundingBox() const;
    /// The content box in design space (the screen), for the driver and hit tests.
    virtual Rect worldBox() const;

    // Actions --------------------------------------------------------------------------
    /// Starts an action on this node; it waits while the node is not in the running scene.
    /// An action object that is already running elsewhere is copied. Returns what runs.
    ActionRef run(ActionRef action);
    void stop(const ActionRef& action);
    void stop(Action* action);
    /// Stops every action of this node that carries the tag (an idle loop, say).
    void stopByTag(int tag);
    void stopAllActions();
    Action* actionByTag(int tag) const;
    int runningActionCount() const;

    // Timers -----------------------------------------------------------------------------
    /// Calls the member function once after the delay (0: the next frame). Asking again while
    /// it is pending keeps the first due time.
    template <class T> void after(Seconds delay, void (T::*fn)()) {
        schedule(TimerKey::of(fn), bound(fn), 0, 0, delay.value);
    }
    /// Calls it every `interval` seconds (0: every frame), `repeats` more times after the
    /// first (kForever: until cancelled), the first time after `delay`.
    template <class T> void every(Seconds interval, void (T::*fn)(), long repeats = kForever) {
        schedule(TimerKey::of(fn), bound(fn), interval.value, repeats, interval.value);
    }
    template <class T> void every(Seconds interval, void (T::*fn)(), long repeats, Seconds delay) {
        schedule(TimerKey::of(fn), bound(fn), interval.value, repeats, delay.value);
    }
    template <class T> void everyFrame(void (T::*fn)(float)) {
        auto self = static_cast<T*>(this);
        schedule(
            TimerKey::of(fn), [self, fn](float dt) { (self->*fn)(dt); }, 0, kForever, 0);
    }
    template <class T> void everyFrame(void (T::*fn)()) { every(0, fn); }
    template <class T> void cancel(void (T::*fn)()) { cancel(TimerKey::of(fn)); }
    template <class T> void cancel(void (T::*fn)(float)) { cancel(TimerKey::of(fn)); }
    template <class T> bool isScheduled(void (T::*fn)()) const { return isScheduled(TimerKey::of(fn)); }

    /// Timers of lambdas, named by text.
    void after(Seconds delay, std::string_view name, std::function<void()> fn);
    void everyFrame(std::string_view name, std::function<void(float)> fn);
    void cancel(std::string_view name) { cancel(TimerKey(name)); }

    /// The general form behind the others. `repeats` counts calls after the first.
    void schedule(TimerKey key, std::function<void(float)> fn, float interval, long repeats, float delay);
    void cancel(const TimerKey& key);
    bool isScheduled(const TimerKey& key) const;
    void cancelAllTimers();

    // Pause and life cycle -------------------------------------------------------------
    /// Holds this node's actions and timers (not its children's).
    void pause();
    void resume();
    bool paused() const { return paused_; }
    /// A node that pause() leaves running, such as a panel that must still lead out of a
    /// frozen scene.
    void setPauseExempt(bool exempt) { pauseExempt_ = exempt; }

    /// True while the node is part of the running scene.
    bool running() const { return running_; }
    /// Called when the node joins / leaves the running scene; overrides call the base.
    virtual void onEnter();
    virtual void onExit();

    // Drawing --------------------------------------------------------------------------
    /// Draws the node and its children; invisible nodes draw nothing below them.
    virtual void visit(DrawContext& ctx, const Affine& parentToWorld);
    /// Draws the node's own content with the given node-to-world transform.
    virtual void draw(DrawContext& ctx, const Affine& toWorld);

    // For the director ---------------------------------------------------------------------
    struct TimerSlot {
        uint64_t id = 0;
        TimerKey key;
        std::function<void(float)> fn;
        float interval = 0;
        long repeatsLeft = 0; // calls still to come after the next; kForever for no end
        double remaining = 0; // seconds until due
        uint64_t madeInFrame = 0;
    };
    struct DueTimer {
        Ref<Node> node;
        uint64_t id = 0;
        double overshoot = 0;
    };
    /// Advances this node's actions by dt.
    void stepActions(float dt);
    /// Counts dt off this node's timers and lists those that fall due.
    void collectDueTimers(float dt, uint64_t frame, std::vector<DueTimer>& out);
    /// Calls a due timer if it is still scheduled.
    void fireTimer(uint64_t id, float dt);
    bool hasWork() const { return !actions_.empty() || !timers_.empty(); }

protected:
    /// Layers and scenes: the anchor is the pivot of scale and rotation but does not move
    /// the node, whose position is its bottom-left corner.
    void setAnchorMovesNode(bool moves) { anchorMovesNode_ = moves; }
    void sortChildren() const;

private:
    friend class Director;
    template <class T> std::function<void(float)> bound(void (T::*fn)()) {
        static_assert(std::is_base_of_v<Node, T>, "timers call member functions of the node itself");
        auto self = dynamic_cast<T*>(this);
        if (!self) return [](float) {}; // a member of another class: nothing to call it on
        return [self, fn](float) { (self->*fn)(); };
    }
    void detachChild(Node* child, bool cleanup);
    void setRunningTree(bool running);

    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    int tag_ = kNoTag;
    uint64_t arrival_ = 0;
    static std::atomic<size_t> live_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool anchorMovesNode_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool pauseExempt_ = false;

    Node* parent_ = nullptr;
    mutable std::vector<Ref<Node>> children_;
    mutable bool childrenDirty_ = false;

    std::vector<ActionRef> actions_;
    std::vector<TimerSlot> timers_;
};

} // namespace pv
