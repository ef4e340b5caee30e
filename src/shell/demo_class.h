#pragma once
// The game's only way to its Android host: each operation calls one Java method by class,
// name and signature. The host answers or ignores; nothing comes back that the game uses.
// Also the whole-scene banner fit, which the host's banner callback starts.

#include <string>

class demoClass {
public:
    static void JOVPromotion_ShowMoreButton();
    static void JOVPromotion_HideMoreButton();
    static void JOVPromotion_ShowHomeScreenPopup(bool show);
    static void ShowFullScreenAd();
    static void My_LanguageCodeIs(int id);
    static void Open_Share_Sheet();
    static void saveToGallry(const std::string& path);
    static void Show_Banner();
    static void Hide_Banner();
    static void ShowAdColonyAd();
    static void setMultiTouchOn(bool on);
    static bool isAdcolonyAdAvailable();
    /// The main screen's back key: asks the host for its activity and drops it.
    static void GetHostInstance();
    /// Opens a link through the engine's activity ("openURL").
    static void OpenURL(const std::string& url);

    /// Shrinks the running scene vertically to the room the banner leaves (ScalePixels).
    static void ScaleMyView_Global();

    // Kept for the host's interface; they have nothing to do.
    static void LoadJOVPromotion() {}
    static void Initialize_AdmobBanner() {}
    static bool isAdVisible() { return false; }
    static void StartAnimation() {}
    static void StopAnimation() {}
    static void ConfigureAdColony() {}
    static bool isValidForAdColonyAd() { return false; }
    static bool CheckInternetConnection() { return false; }
};
