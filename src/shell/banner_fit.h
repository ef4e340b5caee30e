#pragma once
// The banner fit: while the host shows an ad banner, a scene shrinks vertically to the room
// the banner leaves, keeping its top edge (or its bottom edge) where it is. ScalePixels holds
// the percent of the screen height to keep; its sign tells which edge stays.

#include "platform/base/geometry.h"

namespace pv {
class Node;
}

struct BannerFit {
    pv::Vec2 anchor; // the edge that stays: (0.5, 1) top, (0.5, 0) bottom
    float scaleY = 1;
};

/// The fit of a scene's own layer for that ScalePixels. The scale stays within (0, 1], so no
/// value from the host can mirror the scene or push it past the screen.
BannerFit layerFit(float scalePixels);
/// The fit of the whole running scene, which follows the stored banner gravity.
BannerFit wholeSceneFit(bool gravityBottom, float scalePixels);

/// Reads the host's banner text: a decimal integer, anything else 0. Any length is safe.
int parseBannerValue(const char* text);

/// ScaleMyView_Init: applies the layer fit at once and clears IsScaleWithAnimation.
void applyBannerFit(pv::Node& layer);
/// ScaleMyView: when a new banner value arrived, animates the layer to its fit over 0.5 s.
void animateBannerFit(pv::Node& layer);
