#include "platform/scene/progress_timer.h"

#include <algorithm>

namespace pv {

ProgressTimer::ProgressTimer(Ref<Sprite> sprite) : sprite_(std::move(sprite)) {
    setAnchor(0.5f, 0.5f);
    if (sprite_) setContentSize(sprite_->contentSize());
}

void ProgressTimer::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

Rect ProgressTimer::shownFraction() const {
    float alpha = percent_ / 100;
    // Along an axis that takes part the bar is `alpha` long; along one that does not, whole.
    float hx = ((1 - rate_.x) + alpha * rate_.x) / 2, hy = ((1 - rate_.y) + alpha * rate_.y) / 2;
    Vec2 lo{midpoint_.x - hx, midpoint_.y - hy}, hi{midpoint_.x + hx, midpoint_.y + hy};
    // Kept inside the picture by sliding, so a bar from an edge grows from that edge.
    if (lo.x < 0) hi.x -= lo.x, lo.x = 0;
    if (hi.x > 1) lo.x -= hi.x - 1, hi.x = 1;
    if (lo.y < 0) hi.y -= lo.y, lo.y = 0;
    if (hi.y > 1) lo.y -= hi.y - 1, hi.y = 1;
    lo.x = std::max(lo.x, 0.0f);
    lo.y = std::max(lo.y, 0.0f);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect ProgressTimer::worldBox() const {
    Size s = contentSize();
    Rect f = shownFraction();
    return nodeToWorld().applyRect(
        {f.minX() * s.width, f.minY() * s.height, f.size.width * s.width, f.size.height * s.height});
}

void ProgressTimer::draw(DrawContext& ctx, const Affine& toWorld) {
    if (!sprite_ || !sprite_->texture() || percent_ <= 0 || opacity() == 0) return;
    sprite_->setOpacity(opacity());
    sprite_->setColor(color());
    Size s = sprite_->contentSize();
    Rect f = shownFraction();
    Rect local{f.minX() * s.width, f.minY() * s.height, f.size.width * s.width, f.size.height * s.height};
    Rect whole = sprite_->textureRect();
    Rect tex{whole.minX() + local.minX(), whole.minY() + local.minY(), local.size.width, local.size.height};
    sprite_->drawPiece(ctx, toWorld, tex, local);
}

} // namespace pv
