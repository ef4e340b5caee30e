#pragma once
// A small scrolling list: a clipped window onto a row or a column of cells that the finger
// drags, that glides on after release, eases back when pulled past either end, shows a scroll
// bar while in use and reports a tap on a cell. The view's position is its centre.

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"

#include <functional>
#include <vector>

class VEScrollView : public pv::Layer {
public:
    enum ScrollType { Horizontal = 1, Vertical = 2 };
    using TapHandler = std::function<void(pv::Node& cell)>;

    static pv::Ref<VEScrollView> create() { return pv::create<VEScrollView>(); }
    bool init() override;

    void setScrollType(int type) { scrollType = type; }
    void setViewSize(pv::Size size);
    pv::Size viewSize() const { return viewSize_; }
    pv::Size scrollContentSize() const { return contentSize_; }

    void addCell(const pv::Ref<pv::Node>& cell);
    void removeCell(pv::Node* cell);
    void removeAllCells();
    const std::vector<pv::Ref<pv::Node>>& getAllCells() const;

    /// The container's position: (0, 0) shows the first cell at the start edge.
    pv::Vec2 getContentOffset() const;
    void setContentOffset(pv::Vec2 offset);
    /// Scrolling and touch on or off together.
    void setScrollTouchEnabled(bool on);
    void setTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }

    /// Lays the cells out from the start edge and measures the content.
    void reArrange();
    void makeScrollBar();
    void fadeScrollBar();
    /// One step of easing the content towards `target` along the axis; true once there.
    bool easing(float target);
    /// The cell under a point of the view's space; the tap handler is called with it.
    pv::Node* touchCheck(pv::Vec2 point);
    /// The window that takes touches, in the view's own space.
    pv::Rect touchBox() const;
    /// The scroll bar, once made.
    pv::Sprite* scrollBar() const { return scrollBar_.get(); }

    void touchBegan(pv::Vec2 point) override;
    void touchMoved(pv::Vec2 point) override;
    void touchEnded(pv::Vec2 point) override;
    void visit(pv::DrawContext& ctx, const pv::Affine& parentToWorld) override;

    int scrollType = 0;
    bool touching = false;
    bool scrollingOn = true;
    float speed = 0;
    int direction = 1;
    float overScroll = 0;

private:
    void step(float dt);
    void placeScrollBar();
    bool horizontal() const { return scrollType == Horizontal; }

    pv::Ref<pv::Node> container_;
    pv::Size viewSize_;
    pv::Size contentSize_;
    pv::Ref<pv::NineSliceSprite> scrollBar_;
    float barRatio_ = 0;
    pv::Size barSize_;
    pv::Vec2 previous_;
    pv::Vec2 start_;
    TapHandler tapHandler_;
};
