/*
 * Turns each request of the game into a JavaCall and sends it through callStatic. Two helpers fill
 * in the common shapes, no argument and one string; calls with two strings or a follow-up method
 * build the record themselves.
 */
#include "platform/host/java_calls.h"

#include "platform/host/bridge.h"

namespace pv::host::java {
namespace {
constexpr std::string_view kVoid = "()V";
// A signature must agree with the number of strings sent along: one here, two in the next.
constexpr std::string_view kTakesString = "(Ljava/lang/String;)V";
constexpr std::string_view kTakesTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";

// The signature is the caller's choice, since some of these methods return the host object and
// others nothing. The two empty members are the string arguments and the follow-up method.
void call(std::string_view cls, std::string_view method, std::string_view signature) {
    callStatic({std::string(cls), std::string(method), std::string(signature), {}, {}});
}
void callWith(std::string_view cls, std::string_view method, std::string argument) {
    callStatic({std::string(cls), std::string(method), std::string(kTakesString), {std::move(argument)}, {}});
}
} // namespace

void showMoreButton() { call(kHostActivity, "showMore", kHostObjectSignature); }
void hideMoreButton() { call(kHostActivity, "hideMore", kHostObjectSignature); }
void showHomeScreenPopup(bool show) {
    call(kHostActivity, show ? "mainScreenTrue" : "mainScreenFalse", kHostObjectSignature);
}
void showFullScreenAd() { call(kEngineActivity, "showInterstitialAd", kVoid); }
// The number travels as decimal text, 3 as "3", because bridge arguments are all strings.
void tellLanguage(int languageId) { callWith(kHostActivity, "call_multilang", std::to_string(languageId)); }
void openShareSheet(const std::string& fileName) { callWith(kNativeBridge, "SaveImageAndroidJNI", fileName); }
void saveToGallery(const std::string& path) { callWith(kNativeBridge, "SaveImageToGallery", path); }
void showBanner(bool show) {
    // The static method is the same for both cases; only the method then called on the returned
    // object differs.
    callStatic(
        {std::string(kHostActivity), "getAd", std::string(kHostObjectSignature), {}, show ? "adshow" : "adhide"});
}
void showVideoAd() { call(kAdActivity, "showAdColonyVideoAd", kVoid); }
void setMultiTouch(bool on) { call(kSurfaceView, on ? "multitouchon" : "multitouchoff", kVoid); }
void backOnTitle() { call(kHostActivity, "getInstance", kHostObjectSignature); }
void openUrl(const std::string& url) { callWith(kEngineActivity, "openURL", url); }
void showMessageBox(const std::string& title, const std::string& text) {
    // The order matters: the title is the first Java argument, the text the second.
    callStatic({std::string(kEngineActivity), "showMessageBox", std::string(kTakesTwoStrings), {title, text}, {}});
}

} // namespace pv::host::java
