/*
 * Scrolls a row or a column of cells by moving the container that holds them, clipped to a window
 * centred on the view's own origin. A drag shifts the container and leaves its last movement in
 * speed; the release splits that into a direction and a magnitude, and the per-frame step then
 * glides or eases back with them. In a row the container's x runs from minus the hidden width up
 * to 0, in a column its y runs from 0 up to the hidden height. scrollType has to be set before
 * cells are laid out, since until then reArrange only logs and returns.
 */
#include "menus/scroll_view.h"

#include "app/globals.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {
// A touch ending nearer than this to where it began counts as a tap; the path in between is not
// measured.
constexpr float kTapDistance = 10;
constexpr float kMinBarLength = 30;
constexpr int kFadeTag = 7;
} // namespace

bool VEScrollView::init() {
    container_ = add(pv::Node::create());
    everyFrame(&VEScrollView::step);
    setTouchEnabled(true);
    return true;
}

// Existing cells are not laid out again here: their positions and contentSize_ follow the new
// window at the next reArrange.
void VEScrollView::setViewSize(pv::Size size) {
    viewSize_ = size;
    setContentSize(size);
    container_->setY(0);
}

void VEScrollView::addCell(const pv::Ref<pv::Node>& cell) {
    container_->add(cell);
    reArrange();
}

void VEScrollView::removeCell(pv::Node* cell) {
    container_->remove(cell);
    reArrange();
}

void VEScrollView::removeAllCells() {
    container_->removeAllChildren();
    reArrange();
}

const std::vector<pv::Ref<pv::Node>>& VEScrollView::getAllCells() const { return container_->children(); }

pv::Vec2 VEScrollView::getContentOffset() const { return container_->position(); }

void VEScrollView::setContentOffset(pv::Vec2 offset) {
    container_->setPosition(offset);
    reArrange();
}

// Switching off also makes step return early, so a glide or an ease back under way freezes where
// it is.
void VEScrollView::setScrollTouchEnabled(bool on) {
    scrollingOn = on;
    setTouchEnabled(on);
    reArrange();
}

void VEScrollView::reArrange() {
    if (scrollType != Horizontal && scrollType != Vertical) {
        pv::logf("wrong scroll type");
        return;
    }
    // Cells are placed by their centres from the left or top edge of the window. In a column 300
    // high, cells of 100 and 60 start with the cursor at 150 and land at y 100 and 20, for a total
    // of 160.
    float cursor = horizontal() ? -viewSize_.width / 2 : viewSize_.height / 2;
    float total = 0;
    for (const auto& cell : container_->children()) {
        cell->setAnchor(0.5f, 0.5f);
        pv::Size size = cell->boundingBox().size;
        if (horizontal()) {
            cell->setPosition(cursor + size.width / 2, 0);
            cursor += size.width;
            total += size.width;
        } else {
            cell->setPosition(0, cursor - size.height / 2);
            cursor -= size.height;
            total += size.height;
        }
    }
    total = std::floor(std::abs(total));
    contentSize_ = horizontal() ? pv::Size{total, viewSize_.height} : pv::Size{viewSize_.width, total};
}

void VEScrollView::visit(pv::DrawContext& ctx, const pv::Affine& parentToWorld) {
    // The early return comes before the clip is pushed, so that each push keeps its matching pop.
    if (!visible()) return;
    pv::Affine world = parentToWorld * nodeToParent();
    ctx.renderer.pushClip(
        world.applyRect({{-viewSize_.width / 2, -viewSize_.height / 2}, {viewSize_.width, viewSize_.height}}));
    Layer::visit(ctx, parentToWorld);
    ctx.renderer.popClip();
}

// Under a banner fit the list shows higher on the screen than its layout says, and its
// window for touches follows.
pv::Rect VEScrollView::touchBox() const {
    pv::Rect box{{-viewSize_.width / 2, -viewSize_.height / 2}, {viewSize_.width, viewSize_.height}};
    const pv::Node* grandparent = parent() ? parent()->parent() : nullptr;
    if (grandparent && grandparent->scaleY() != 1) box.origin.y += 60 * RatioY();
    return box;
}

void VEScrollView::touchBegan(pv::Vec2 point) {
    // A touch that starts outside the window leaves touching false, so its later moves and its end
    // are ignored too.
    if (!touchBox().contains(point)) return;
    speed = 0;
    overScroll = 0;
    touching = true;
    previous_ = start_ = point;
    makeScrollBar();
}

void VEScrollView::touchMoved(pv::Vec2 point) {
    if (!touching) return;
    pv::Vec2 stepBy{point.x - previous_.x, point.y - previous_.y};
    previous_ = point;
    pv::Vec2 offset = container_->position();
    if (horizontal()) {
        // A list shorter than its window has no far end before its start.
        float far = std::max(0.0f, contentSize_.width - viewSize_.width);
        if (offset.x > 0)
            overScroll = offset.x;
        else if (offset.x < -far)
            overScroll = std::abs(std::trunc(offset.x + far));
        // Resistance grows with the pull: 50 units past the end of a 200 wide window halves the
        // finger's step, and at 100 the content stops following.
        float damping = overScroll > 0 ? 1 - 2 * overScroll / viewSize_.width : 1;
        speed = stepBy.x;
        container_->setX(offset.x + damping * stepBy.x);
    } else {
        float far = std::max(0.0f, contentSize_.height - viewSize_.height);
        if (offset.y < 0)
            overScroll = std::abs(std::trunc(offset.y));
        else if (offset.y > far)
            overScroll = offset.y - far;
        float damping = overScroll > 0 ? 1 - 2 * overScroll / viewSize_.height : 1;
        speed = stepBy.y;
        container_->setY(offset.y + damping * stepBy.y);
    }
}

void VEScrollView::touchEnded(pv::Vec2 point) {
    if (!touching) return;
    fadeScrollBar();
    // The sign moves into direction because step counts speed down towards 0: a last movement of
    // -8 becomes direction -1 and speed 8.
    if (speed != 0) {
        direction = speed > 0 ? 1 : -1;
        speed = std::abs(speed);
    }
    touching = false;
    if (std::hypot(point.x - start_.x, point.y - start_.y) < kTapDistance) touchCheck(point);
}

pv::Node* VEScrollView::touchCheck(pv::Vec2 point) {
    // Cell boxes are in the container's space, so the point goes through world space into it and
    // the current scroll is accounted for. Where boxes overlap, the earliest child wins.
    pv::Vec2 inside = container_->toLocal(toWorld(point));
    const auto& cells = container_->children();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]->boundingBox().contains(inside)) continue;
        pv::logf("click node %d %p\n", static_cast<int>(i), static_cast<void*>(cells[i].get()));
        if (tapHandler_) tapHandler_(*cells[i]);
        return cells[i].get();
    }
    return nullptr;
}

bool VEScrollView::easing(float target) {
    float position = horizontal() ? container_->x() : container_->y();
    // Each call covers a fifth of what is left, so 100 goes to 80, then 64. That alone would only
    // creep closer, hence the snap to the target within 0.1, reported as true by the call that
    // makes it.
    bool there = std::abs(target - position) < 0.1f;
    position = there ? target : position + (target - position) * 0.2f;
    if (horizontal())
        container_->setX(position);
    else
        container_->setY(position);
    return there;
}

void VEScrollView::step(float /*dt*/) {
    if (!scrollingOn) return;
    if (!touching) {
        pv::Vec2 offset = container_->position();
        if (horizontal()) {
            // A list shorter than its window gets a range of 0, so it has a single resting place
            // at the start.
            float range = std::max(0.0f, contentSize_.width - viewSize_.width);
            if (offset.x > 0) {
                easing(0);
                speed = 0;
            } else if (offset.x < -range) {
                easing(-range);
                speed = 0;
            }
        } else if (scrollType == Vertical) {
            float range = std::max(0.0f, contentSize_.height - viewSize_.height);
            if (offset.y < 0) {
                easing(0);
                speed = 0;
            } else if (offset.y > range) {
                easing(range);
                speed = 0;
            }
        }
        // The glide loses 1 per frame, whatever the frame's length: a speed of 5 moves the content
        // 4, 3, 2 and 1 units and then rests. Being past either end has already cleared speed
        // above, so easing and gliding never compete.
        if (speed != 0) {
            speed = std::max(0.0f, speed - 1);
            float by = static_cast<float>(direction) * speed;
            if (horizontal())
                container_->setX(container_->x() + by);
            else
                container_->setY(container_->y() + by);
        }
    }
    placeScrollBar();
}

void VEScrollView::placeScrollBar() {
    if (!scrollBar_ || !scrollBar_->visible()) return;
    pv::Vec2 offset = container_->position();
    if (horizontal()) {
        float range = std::max(0.0f, contentSize_.width - viewSize_.width);
        // The clamp keeps the bar inside its track while the content is pulled past an end. With a
        // window of 200 and content of 800 the ratio is 0.25 and the bar 50 long; at x -600 it
        // starts at 50 and ends at 100, the right edge.
        float x = std::clamp(offset.x, -range, 0.0f);
        scrollBar_->setX(-viewSize_.width / 2 - x * barRatio_);
    } else {
        float range = std::max(0.0f, contentSize_.height - viewSize_.height);
        float y = std::clamp(offset.y, 0.0f, range);
        scrollBar_->setY(viewSize_.height / 2 - y * barRatio_);
    }
}

void VEScrollView::makeScrollBar() {
    float view = horizontal() ? viewSize_.width : viewSize_.height;
    float content = horizontal() ? contentSize_.width : contentSize_.height;
    if (content <= 0) return;
    barRatio_ = view / content;
    // The bar takes the same share of the window as the window takes of the content. For 100 over
    // 1000 that is 10, raised to 30, and the ratio drops from 0.1 to 0.08.
    float unclamped = view * barRatio_;
    float length = std::max(unclamped, kMinBarLength);
    // A bar held at its least length leaves less track to run along.
    barRatio_ -= (std::trunc(length) - std::trunc(unclamped)) / content;
    // The content fits the window, so there is nothing to scroll and no bar to show.
    if (barRatio_ >= 1) {
        if (scrollBar_) scrollBar_->setVisible(false);
        return;
    }
    if (!scrollBar_) {
        if (horizontal()) {
            scrollBar_ = add(pv::NineSliceSprite::create("scrollbar_horizontal.png", {{5, 5}, {1, 1}}), 2);
            // Anchored at its start edge, so a change of length extends the bar away from that
            // edge and placeScrollBar can position the edge directly.
            scrollBar_->setAnchor(0, 0.5f);
            scrollBar_->setPosition(-viewSize_.width / 2, -viewSize_.height / 2 + 6);
        } else {
            scrollBar_ = add(pv::NineSliceSprite::create("scrollbar_vertical.png", {{5, 5}, {1, 1}}), 2);
            scrollBar_->setAnchor(1, 1);
            scrollBar_->setPosition(viewSize_.width / 2 - 6, viewSize_.height / 2);
        }
    }
    pv::Size size = scrollBar_->contentSize();
    if (horizontal())
        size.width = length;
    else
        size.height = length;
    scrollBar_->setContentSize(size);
    barSize_ = size;
    scrollBar_->setVisible(true);
    if (scrollBar_->actionByTag(kFadeTag)) {
        scrollBar_->stopByTag(kFadeTag);
        scrollBar_->setOpacity(255);
    }
    placeScrollBar();
}

void VEScrollView::fadeScrollBar() {
    if (!scrollBar_) return;
    auto fade = pv::fadeOut(1s);
    fade->setTag(kFadeTag);
    scrollBar_->run(fade);
}
