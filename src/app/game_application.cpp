#include "app/game_application.h"

#include "app/device_class.h"
#include "app/globals.h"
#include "app/language.h"
#include "app/navigation.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"
#include "shell/demo_class.h"

#include <string>

namespace {

// Progress survives from launch to launch; the very first launch unlocks parking level 1.
// Both keys land in one write, so an interruption cannot leave the levels locked for good.
void applyFirstLaunchDefaults(pv::storage::Settings& store) {
    if (store.getBool("GameLaunchFirstTime")) {
        Phase5_Level = store.getInt("Phase5_Level");
        return;
    }
    Phase5_Level = 1;
    store.setBool("GameLaunchFirstTime", true);
    store.setInt("Phase5_Level", 1);
    store.flush();
}

void chooseLanguage(pv::storage::Settings& store) {
    LanguageID = startupLanguageNumber(store.getBool("IsLocalAppLanguage"), store.getInt("MyMultiLanguageID"),
                                       deviceLanguageNumber());
    demoClass::My_LanguageCodeIs(LanguageID);
    pv::logf("isIphone => %d", isIphone ? 1 : 0);
}

// The skeleton-flag names are numbered from 1000; the game itself only ever stores 1000 as the
// last one, so a store that asks for more passes was written by something else or damaged.
constexpr int kFirstFlagName = 1000;
constexpr int kMostFlagPasses = 100;

// Clears the per-name skeleton-data flags that earlier versions kept. A stored bound beyond the
// names the game writes costs at most kMostFlagPasses writes, not billions, and never overflows.
void resetSkeletonFlags(pv::storage::Settings& store) {
    for (int i = kFirstFlagName; i < kFirstFlagName + kMostFlagPasses && i <= store.getInt("SpineResetData"); ++i) {
        std::string name = store.getString(std::to_string(i));
        pv::logf("%s", name.c_str());
        store.setBool("SpineDataFlag_" + name, false);
        store.flush();
    }
    store.setInt("SpineIndex", 1);
    store.flush();
    store.setBool("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setInt("SpineResetData", kFirstFlagName);
    store.flush();
}

} // namespace

bool GameApplication::launchFinished() {
    auto& director = pv::director();
    applyDeviceClass(
        classifyScreen(static_cast<float>(director.surfaceWidth()), static_cast<float>(director.surfaceHeight())));
    My_ScreenSize = {1024, 768};

    auto& store = pv::storage::settings();
    applyFirstLaunchDefaults(store);
    chooseLanguage(store);
    resetSkeletonFlags(store);
    LanguageID = 13;
    store.setFloat("Scale_Ratio", 1.0f);
    store.flush();
    store.setBool("Ad_Gravity_Bottom", true);
    store.flush();

    director.run(openingScene());
    demoClass::Initialize_AdmobBanner();
    return true;
}

void GameApplication::didEnterBackground() {
    auto& audio = pv::audio::engine();
    audio.pauseMusic();
    audio.pauseAllEffects();
}

void GameApplication::willEnterForeground() {
    auto& audio = pv::audio::engine();
    audio.resumeMusic();
    audio.resumeAllEffects();
}

std::unique_ptr<pv::Application> makeGameApplication() { return std::make_unique<GameApplication>(); }
