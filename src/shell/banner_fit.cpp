/*
 * Turns the banner percentage into an anchor and a vertical scale, and puts them on a layer. The
 * sign is used up in choosing the edge, so the scale itself is always positive. Both layer
 * functions read the global ScalePixels and clear the global IsScaleWithAnimation, so one new
 * value starts at most one animation.
 */
#include "shell/banner_fit.h"

#include "app/globals.h"
#include "platform/actions/actions.h"
#include "platform/scene/node.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
constexpr pv::Vec2 kTopEdge{0.5f, 1.0f};
constexpr pv::Vec2 kBottomEdge{0.5f, 0.0f};
constexpr float kSmallestScale = 0.01f;

float clampScale(float s) { return std::clamp(s, kSmallestScale, 1.0f); }
} // namespace

BannerFit layerFit(float scalePixels) {
    if (scalePixels < 0) return {kBottomEdge, clampScale(-scalePixels / 100.0f)};
    return {kTopEdge, clampScale(scalePixels / 100.0f)};
}

BannerFit wholeSceneFit(bool gravityBottom, float scalePixels) {
    if (gravityBottom) {
        // A value of the other sign keeps the bottom edge rather than mirroring the scene.
        if (scalePixels < 0) return {kBottomEdge, clampScale(-scalePixels / 100.0f)};
        return {kTopEdge, clampScale(scalePixels / 100.0f)};
    }
    // For -80 the target is 0.81 and the bottom edge stays; for 80 it is -0.79, so the top edge
    // stays at 0.8. Zero gives 0.01 at the bottom edge.
    double target = 0.01 - static_cast<double>(scalePixels) / 100.0;
    if (target <= 0) return {kTopEdge, clampScale(scalePixels / 100.0f)};
    return {kBottomEdge, clampScale(static_cast<float>(target))};
}

int parseBannerValue(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    bool digits = false;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        digits = true;
        // Capping at every digit keeps the product small, so a long run of digits cannot overflow.
        // Reading stops at the first other character: " -85px" gives -85.
        value = std::min<long long>(value * 10 + (*p - '0'), 1000000);
    }
    if (!digits) return 0;
    return static_cast<int>(negative ? -value : value);
}

void applyBannerFit(pv::Node& layer) {
    BannerFit fit = layerFit(ScalePixels);
    layer.setAnchor(fit.anchor);
    layer.setScaleY(fit.scaleY);
    IsScaleWithAnimation = false;
}

void animateBannerFit(pv::Node& layer) {
    if (!IsScaleWithAnimation) return;
    BannerFit fit = layerFit(ScalePixels);
    layer.setAnchor(fit.anchor);
    layer.run(pv::scaleTo(0.5f, 1.0f, fit.scaleY));
    IsScaleWithAnimation = false;
}
