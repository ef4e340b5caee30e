#include "shell/demo_class.h"

#include "app/globals.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/host/bridge.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"
#include "shell/banner_fit.h"

namespace {
using pv::host::JavaCall;

void callHost(const char* method, std::optional<std::string> argument = std::nullopt) {
    pv::host::callStatic(JavaCall{java_class::kHostActivity,
                                  method,
                                  argument ? "(Ljava/lang/String;)V" : java_class::kHostObjectSignature,
                                  std::move(argument),
                                  {}});
}
} // namespace

void demoClass::JOVPromotion_ShowMoreButton() { callHost("showMore"); }
void demoClass::JOVPromotion_HideMoreButton() { callHost("hideMore"); }
void demoClass::JOVPromotion_ShowHomeScreenPopup(bool show) { callHost(show ? "mainScreenTrue" : "mainScreenFalse"); }

void demoClass::ShowFullScreenAd() {
    pv::host::callStatic(JavaCall{java_class::kEngineActivity, "showInterstitialAd", "()V", std::nullopt, {}});
}

void demoClass::My_LanguageCodeIs(int id) { callHost("call_multilang", std::to_string(id)); }

void demoClass::Open_Share_Sheet() {
    pv::host::callStatic(
        JavaCall{java_class::kHostBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", "Image_Save.png", {}});
}

void demoClass::saveToGallry(const std::string& path) {
    pv::host::callStatic(JavaCall{java_class::kHostBridge, "SaveImageToGallery", "(Ljava/lang/String;)V", path, {}});
}

void demoClass::Show_Banner() {
    pv::host::callStatic(JavaCall{java_class::kHostActivity, "getAd", java_class::kHostObjectSignature, {}, "adshow"});
}

void demoClass::Hide_Banner() {
    pv::host::callStatic(JavaCall{java_class::kHostActivity, "getAd", java_class::kHostObjectSignature, {}, "adhide"});
}

void demoClass::ShowAdColonyAd() {
    pv::host::callStatic(JavaCall{java_class::kAdActivity, "showAdColonyVideoAd", "()V", std::nullopt, {}});
}

void demoClass::setMultiTouchOn(bool on) {
    pv::host::callStatic(
        JavaCall{java_class::kEngineSurfaceView, on ? "multitouchon" : "multitouchoff", "()V", std::nullopt, {}});
}

bool demoClass::isAdcolonyAdAvailable() { return pv::storage::settings().getBool("isAdColonyAdAvailable"); }

void demoClass::GetHostInstance() { callHost("getInstance"); }

void demoClass::OpenURL(const std::string& url) {
    pv::host::callStatic(JavaCall{java_class::kEngineActivity, "openURL", "(Ljava/lang/String;)V", url, {}});
}

void demoClass::ScaleMyView_Global() {
    auto& store = pv::storage::settings();
    BannerFit fit = wholeSceneFit(store.getBool("Ad_Gravity_Bottom"), ScalePixels);
    pv::logf("Scale : %f", static_cast<double>(fit.scaleY));
    pv::Scene* scene = pv::director().runningScene();
    if (!scene || fit.scaleY == scene->scaleY()) return;
    scene->setAnchor(fit.anchor);
    scene->setScaleY(1.0f);
    scene->run(pv::scaleTo(0.5f, 1.0f, fit.scaleY));
    store.setFloat("Scale_Ratio", fit.scaleY);
    store.flush();
}
