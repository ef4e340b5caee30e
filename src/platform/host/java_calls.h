#pragma once
// The host's Java methods that the game calls, by class, name and signature, so that game
// code asks for "the more-apps button" and never spells a JNI signature itself. Each
// function makes the call through pv::host::callStatic.

#include <string>
#include <string_view>

namespace pv::host::java {

/// The host's own classes, as JNI paths.
inline constexpr std::string_view kHostActivity = "com/quorvelapps/plumvaleTown/plumvaletown";
inline constexpr std::string_view kNativeBridge = "com/quorvelapps/plumvaleTown/AndroidJNI";
/// The engine's Java side, which a host ships with the library (see docs/java-host.md).
inline constexpr std::string_view kEngineActivity = "town/plumvale/engine/PlumvaleActivity";
inline constexpr std::string_view kSurfaceView = "town/plumvale/engine/PlumvaleSurfaceView";
inline constexpr std::string_view kRenderer = "town/plumvale/engine/PlumvaleRenderer";
inline constexpr std::string_view kAdActivity = "town/plumvale/engine/ZentrovaActivityWithoutMoreRate";
/// A static method without arguments that returns the host activity object.
inline constexpr std::string_view kHostObjectSignature = "()Lcom/quorvelapps/plumvaleTown/plumvaletown;";

void showMoreButton();                            // "showMore"
void hideMoreButton();                            // "hideMore"
void showHomeScreenPopup(bool show);              // "mainScreenTrue" / "mainScreenFalse"
void showFullScreenAd();                          // "showInterstitialAd"
void tellLanguage(int languageId);                // "call_multilang" with the decimal text
void openShareSheet(const std::string& fileName); // "SaveImageAndroidJNI"
void saveToGallery(const std::string& path);      // "SaveImageToGallery"
void showBanner(bool show);                       // "getAd", then "adshow" / "adhide" on what it returns
void showVideoAd();                               // "showAdColonyVideoAd"
void setMultiTouch(bool on);                      // "multitouchon" / "multitouchoff"
void backOnTitle();                               // "getInstance", the title screen's back key
void openUrl(const std::string& url);             // "openURL"
/// The engine's message box: a dialog with a title, a text and one button to close it.
void showMessageBox(const std::string& title, const std::string& text); // "showMessageBox"

} // namespace pv::host::java
