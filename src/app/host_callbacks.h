#pragma once
// What the host tells the game. The hosts call these on the frame thread.

#include <string>

/// The room the host's banner leaves, as decimal text (the percent of the screen height, less one).
void onBannerRoom(const std::string& text);
/// A video ad can be shown now.
void onVideoAdAvailable();
/// A video ad was watched to its end.
void onVideoAdShown();
/// The share sheet closed.
void onShareDone();
