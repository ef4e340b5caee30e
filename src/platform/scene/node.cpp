/*
 * Keeps the tree of nodes and runs each node's transforms, drawing, actions and timers. A parent
 * owns its children through shared references, while a child has only a plain pointer back, which
 * must be cleared or replaced whenever it leaves. Joining or leaving the running scene spreads
 * down the tree through setRunningTree. Callbacks may change the tree, the actions or the timers,
 * so the code that calls them works on copies or detached lists and looks things up again. Timers
 * take two steps: due ones are collected first, then fired by id.
 */
#include "platform/scene/node.h"

#include "platform/actions/action.h"
#include "platform/scene/director.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>

namespace pv {
namespace {
// Orders siblings of equal z; adding or reordering a node takes a new, higher number.
uint64_t nextArrival = 1;
// Ids are not reused, so one collected as due cannot match a later timer with the same key.
uint64_t nextTimerId = 1;
} // namespace

std::atomic<size_t> Node::live_{0};

Node::Node() : arrival_(nextArrival++) { ++live_; }

Node::~Node() {
    --live_;
    // A child held elsewhere outlives this node and must not keep a dangling parent pointer.
    for (auto& c : children_) c->parent_ = nullptr;
}

std::string Node::className() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free; if it fails, the raw name is
    // used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : raw;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Node::setZ(int z) {
    z_ = z;
    // Taken even when z is unchanged, so setZ(z()) moves a node in front of its equals.
    arrival_ = nextArrival++;
    if (parent_) parent_->childrenDirty_ = true;
}

bool Node::visibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Tree ----------------------------------------------------------------------------------

void Node::addChild(const Ref<Node>& child, int z, int tag) {
    if (!child) return;
    for (const Node* n = this; n; n = n->parent_)
        if (n == child.get()) return; // a node cannot hold itself or an ancestor
    // Without cleanup, actions and timers move along. A running child still gets onExit here, and
    // onEnter below if this node runs.
    if (child->parent_) child->parent_->detachChild(child.get(), false);
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // Last, so that onEnter finds the parent, z and tag already set.
    if (running_) child->setRunningTree(true);
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Ref<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

Node* Node::childByTag(int tag) const {
    // If several children share the tag, the one drawn first is returned.
    for (auto& c : children())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    Ref<Node> keep = *it; // lives until this function returns, even if nobody else holds it
    children_.erase(it);
    // Done before parent_ is cleared, so onExit can still reach the parent.
    if (keep->running_) keep->setRunningTree(false);
    keep->parent_ = nullptr;
    if (cleanup) {
        keep->stopAllActions();
        keep->cancelAllTimers();
    }
}

void Node::removeFromParent() {
    if (parent_) parent_->detachChild(this, true);
}

void Node::remove(Node* child) {
    if (child && child->parent_ == this) detachChild(child, true);
}

void Node::removeAllChildren() {
    // The list is emptied before any callback runs, so a child added by an onExit goes into the
    // new list and stays.
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        if (c->running_) c->setRunningTree(false);
        c->parent_ = nullptr;
        c->stopAllActions();
        c->cancelAllTimers();
    }
}

void Node::reparent(Node& newParent, int z) {
    // The old parent may hold the only other reference, which the move drops.
    Ref<Node> keep = shared_from_this();
    for (const Node* n = &newParent; n; n = n->parent_)
        if (n == this) return;
    // Unless both ends are running, the usual detach and add are used, so onExit and onEnter run
    // where the running state changes.
    if (!(parent_ && running_ && newParent.running_)) {
        if (parent_) parent_->detachChild(this, false);
        newParent.addChild(keep, z, tag_);
        return;
    }
    // From one place in the running scene to another: no exit and no new entry.
    auto& old = parent_->children_;
    old.erase(std::find(old.begin(), old.end(), keep));
    parent_ = &newParent;
    z_ = z;
    arrival_ = nextArrival++;
    newParent.children_.push_back(keep);
    newParent.childrenDirty_ = true;
}

// Life cycle ------------------------------------------------------------------------------

void Node::onEnter() { running_ = true; }
void Node::onExit() { running_ = false; }

void Node::setRunningTree(bool run) {
    if (running_ == run) return; // children added by an onEnter have entered already
    // onEnter or onExit may take the node out of its parent and drop the last other reference.
    Ref<Node> keep = shared_from_this();
    if (run) {
        onEnter();
        running_ = true;
        // A copy, because entering children may add or remove siblings; the parent check skips
        // those that have left. A node enters before its children and leaves after them.
        auto kids = children();
        for (auto& c : kids)
            if (c->parent_ == this) c->setRunningTree(true);
    } else {
        auto kids = children();
        for (auto& c : kids)
            if (c->parent_ == this) c->setRunningTree(false);
        onExit();
        running_ = false;
    }
}

void Node::pause() {
    if (!pauseExempt_) paused_ = true;
}
void Node::resume() { paused_ = false; }

// Transforms ------------------------------------------------------------------------------

Affine Node::nodeToParent() const {
    Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    float rad = degreesToRadians(rotation_);
    float c = std::cos(rad), s = std::sin(rad);
    // Clockwise rotation with y up, then scale, about the pivot.
    Affine rs{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    // With content 100 by 50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the
    // pivot is (50, 25) and the shift (100, 50), so the corner lands at (100, 50). If the anchor
    // does not move the node, the origin is (250, 125) and the corner (150, 75); at scale 1 it
    // would be the position itself.
    Vec2 origin = anchorMovesNode_ ? position_ : position_ + pivot;
    Vec2 shift = rs.applyVector(pivot);
    rs.tx = origin.x - shift.x;
    rs.ty = origin.y - shift.y;
    return rs;
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParent() * t;
    return t;
}

Affine Node::worldToNode() const { return nodeToWorld().inverse(); }

Rect Node::boundingBox() const {
    if (scaleX_ == 0 || scaleY_ == 0) return Rect(position_, Size());
    return nodeToParent().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBox() const { return nodeToWorld().applyRect(Rect(0, 0, contentSize_.width, contentSize_.height)); }

// Drawing ---------------------------------------------------------------------------------

void Node::visit(DrawContext& ctx, const Affine& parentToWorld) {
    if (!visible_) return;
    Affine world = parentToWorld * nodeToParent();
    // Drawing never changes the tree, so the children are walked in place.
    auto& kids = children();
    size_t i = 0;
    // The children are sorted, so this stops where the node's own content belongs: with z of -1, 0
    // and 2 the order is -1, the node, 0, 2.
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(ctx, world);
    if (!ctx.paints || (*ctx.paints)(*this)) draw(ctx, world);
    for (; i < kids.size(); ++i) kids[i]->visit(ctx, world);
}

void Node::draw(DrawContext& /*ctx*/, const Affine& /*toWorld*/) {}

// Actions ---------------------------------------------------------------------------------

ActionRef Node::run(ActionRef action) {
    if (!action) return nullptr;
    // A started action carries its own progress, so a copy runs instead; callers must keep the
    // returned one to stop it later.
    if (action->started()) action = action->clone();
    action->elapsed = 0;
    action->start(*this);
    actions_.push_back(action);
    return action;
}

void Node::stop(Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const ActionRef& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    ActionRef keep = *it;
    // Off the list before its stop runs, so a nested call to stop it again finds nothing.
    actions_.erase(it);
    keep->stop();
}

void Node::stop(const ActionRef& action) { stop(action.get()); }

// Searches afresh each round, since stopping one action may change the list.
void Node::stopByTag(int tag) {
    while (Action* a = actionByTag(tag)) stop(a);
}

void Node::stopAllActions() {
    // Detached first, so an action started while these stop is kept.
    auto old = std::move(actions_);
    actions_.clear();
    for (auto& a : old) a->stop();
}

Action* Node::actionByTag(int tag) const {
    for (auto& a : actions_)
        if (a->tag() == tag) return a.get();
    return nullptr;
}

int Node::runningActionCount() const { return static_cast<int>(actions_.size()); }

void Node::stepActions(float dt) {
    if (actions_.empty()) return;
    Ref<Node> keep = shared_from_this();
    // The actions as they stand now, in a buffer kept between frames so that stepping
    // allocates nothing; actions started meanwhile wait for the next frame.
    static thread_local std::vector<ActionRef> spare;
    std::vector<ActionRef> snapshot;
    // Takes the buffer and leaves spare empty, so a nested step on another node cannot overwrite
    // this snapshot.
    snapshot.swap(spare);
    snapshot.assign(actions_.begin(), actions_.end());
    for (auto& a : snapshot) {
        // An earlier action's callback may have stopped this one, or taken the node away.
        if (std::find(actions_.begin(), actions_.end(), a) == actions_.end()) continue;
        a->elapsed += dt;
        // With a duration of 1, an elapsed time of 0.9999995 already counts as finished, and the
        // action is advanced to exactly 1.
        bool finished = a->elapsed + kTimeSlack >= a->duration();
        a->advanceTo(finished ? a->duration() : a->elapsed);
        if (!finished) continue;
        // Looked up again, because advanceTo may have stopped the action or changed the list.
        auto it = std::find(actions_.begin(), actions_.end(), a);
        if (it == actions_.end()) continue;
        actions_.erase(it);
        a->stop();
    }
    // Releases the actions now but keeps the capacity for the next call.
    snapshot.clear();
    spare.swap(snapshot);
}

// Timers ------------------------------------------------------------------------------------

void Node::schedule(TimerKey key, std::function<void(float)> fn, float interval, long repeats, float delay) {
    for (auto& t : timers_) {
        if (!(t.key == key)) continue;
        // A pending one-shot keeps its first due time; a repeating one takes the new rhythm.
        if (t.repeatsLeft == 0 && repeats == 0) return;
        // The id and the remaining time stay, and the new delay is ignored: a timer with 0.3
        // seconds left that is given an interval of 5 fires in 0.3 seconds, then every 5.
        t.fn = std::move(fn);
        t.interval = std::max(0.0f, interval);
        t.repeatsLeft = repeats;
        return;
    }
    TimerSlot slot;
    slot.id = nextTimerId++;
    slot.key = std::move(key);
    slot.fn = std::move(fn);
    slot.interval = std::max(0.0f, interval);
    slot.repeatsLeft = repeats;
    slot.remaining = std::max(0.0f, delay);
    // Lets collectDueTimers skip the timer in this frame, whose dt began before the timer existed.
    slot.madeInFrame = director().stepping() ? director().frameNumber() : 0;
    timers_.push_back(std::move(slot));
}

void Node::after(Seconds delay, std::string_view name, std::function<void()> fn) {
    schedule(
        TimerKey(name), [f = std::move(fn)](float) { f(); }, 0, 0, delay.value);
}

void Node::everyFrame(std::string_view name, std::function<void(float)> fn) {
    schedule(TimerKey(name), std::move(fn), 0, kForever, 0);
}

void Node::cancel(const TimerKey& key) {
    // This also stops a timer already collected as due, since fireTimer will not find its id.
    std::erase_if(timers_, [&](const TimerSlot& t) { return t.key == key; });
}

bool Node::isScheduled(const TimerKey& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const TimerSlot& t) { return t.key == key; });
}

void Node::cancelAllTimers() { timers_.clear(); }

void Node::collectDueTimers(float dt, uint64_t frame, std::vector<DueTimer>& out) {
    for (auto& t : timers_) {
        if (t.madeInFrame == frame) continue; // made during this frame's step: next frame
        t.remaining -= dt;
        // The shared reference keeps the node alive until its timer is fired.
        if (t.remaining <= kTimeSlack) out.push_back({shared_from_this(), t.id, -t.remaining});
    }
}

void Node::fireTimer(uint64_t id, float dt) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const TimerSlot& t) { return t.id == id; });
    if (it == timers_.end()) return;
    std::function<void(float)> fn;
    if (it->repeatsLeft == 0) {
        // Gone before the call, so the call may schedule it again.
        fn = std::move(it->fn);
        timers_.erase(it);
    } else {
        // With 2 repeats the timer fires three times: the count goes from 2 to 1 to 0, and the
        // third call removes it. kForever is negative and never counts down.
        if (it->repeatsLeft > 0) --it->repeatsLeft;
        // Lateness carries over to keep the rhythm: at -0.02 with an interval of 0.5, the next
        // call is due in 0.48. If late by more than an interval it becomes 0, so missed calls are
        // not made up in full.
        it->remaining = std::max(0.0, it->remaining + it->interval);
        // Copied, because the call may cancel this timer or add others, which would destroy or
        // move the slot's function while it runs.
        fn = it->fn;
    }
    Ref<Node> keep = shared_from_this();
    fn(dt);
}

} // namespace pv
