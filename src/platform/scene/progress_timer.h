#pragma once
// A bar that shows part of a picture: it grows from its midpoint along the axes that its
// change rate names, as a percentage goes from 0 to 100.

#include "platform/scene/sprite.h"

namespace pv {

class ProgressTimer : public Node {
public:
    explicit ProgressTimer(Ref<Sprite> sprite);
    static Ref<ProgressTimer> create(Ref<Sprite> sprite) { return pv::create<ProgressTimer>(std::move(sprite)); }

    /// 0 to 100.
    float percentage() const { return percent_; }
    void setPercentage(float p);
    /// Where the bar grows from, as a fraction of the picture: (0, 0) fills from the left.
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    /// How much each axis takes part: (1, 0) grows horizontally only.
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 barChangeRate() const { return rate_; }
    Sprite* sprite() const { return sprite_.get(); }

    /// The part of the picture shown, as fractions of its size.
    Rect shownFraction() const;

    NodeKind kind() const override { return NodeKind::Picture; }
    Rect worldBox() const override;
    void draw(DrawContext& ctx, const Affine& toWorld) override;

private:
    Ref<Sprite> sprite_;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

} // namespace pv
