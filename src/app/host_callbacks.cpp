/*
 * Passes host events on to the game: the banner's room goes into the scaling globals, and video ad
 * events into the stored settings.
 */
#include "app/host_callbacks.h"

#include "app/globals.h"
#include "platform/base/log.h"
#include "platform/scene/message_box.h"
#include "platform/storage/settings.h"
#include "shell/banner_fit.h"
#include "shell/demo_class.h"

void onBannerRoom(const std::string& text) {
    int n = parseBannerValue(text.c_str());
    IsScaleWithAnimation = true;
    // The host sends the percentage less one, so a parsed 84 becomes 85. Both globals are set
    // before ScaleMyView_Global(), which receives no arguments.
    ScalePixels = static_cast<float>(n) + 1.0f;
    demoClass::ScaleMyView_Global();
    pv::logf("%d View Scale", n);
}

namespace {
void storeVideoAdAvailable(bool available, const char* message) {
    pv::messageBox(message, message);
    auto& store = pv::storage::settings();
    store.setBool("isAdColonyAdAvailable", available);
    // Flushed at once, so the flag does not wait for a later write.
    store.flush();
}
} // namespace

void onVideoAdAvailable() { storeVideoAdAvailable(true, "AdColony ad Available"); }
void onVideoAdShown() { storeVideoAdAvailable(false, "AdColony Video Compelte"); }
void onShareDone() { pv::logLine("Sharing Done"); }
