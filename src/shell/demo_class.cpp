/*
 * Forwards the game's requests to the Java bridge as plain calls without results. Two operations
 * work differently: the video ad query reads a stored setting, and the whole-scene fit computes a
 * scale, animates the running scene and saves the result.
 */
#include "shell/demo_class.h"

#include "app/globals.h"
#include "platform/actions/actions.h"
#include "platform/base/log.h"
#include "platform/host/java_calls.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"
#include "shell/banner_fit.h"

namespace java = pv::host::java;

void demoClass::JOVPromotion_ShowMoreButton() { java::showMoreButton(); }
void demoClass::JOVPromotion_HideMoreButton() { java::hideMoreButton(); }
void demoClass::JOVPromotion_ShowHomeScreenPopup(bool show) { java::showHomeScreenPopup(show); }
void demoClass::ShowFullScreenAd() { java::showFullScreenAd(); }
void demoClass::My_LanguageCodeIs(int id) { java::tellLanguage(id); }
void demoClass::Open_Share_Sheet() { java::openShareSheet("Image_Save.png"); }
void demoClass::saveToGallry(const std::string& path) { java::saveToGallery(path); }
void demoClass::Show_Banner() { java::showBanner(true); }
void demoClass::Hide_Banner() { java::showBanner(false); }
void demoClass::ShowAdColonyAd() { java::showVideoAd(); }
void demoClass::setMultiTouchOn(bool on) { java::setMultiTouch(on); }
// Answers from the settings store and does not call Java, so it is only as fresh as the last value
// stored there.
bool demoClass::isAdcolonyAdAvailable() { return pv::storage::settings().getBool("isAdColonyAdAvailable"); }
void demoClass::GetHostInstance() { java::backOnTitle(); }
void demoClass::OpenURL(const std::string& url) { java::openUrl(url); }

void demoClass::ScaleMyView_Global() {
    auto& store = pv::storage::settings();
    BannerFit fit = wholeSceneFit(store.getBool("Ad_Gravity_Bottom"), ScalePixels);
    pv::logf("Scale : %f", static_cast<double>(fit.scaleY));
    pv::Scene* scene = pv::director().runningScene();
    // Nothing is animated or saved when the scene already has the target scale.
    if (!scene || fit.scaleY == scene->scaleY()) return;
    scene->setAnchor(fit.anchor);
    // The animation starts from full height, so a change from 0.8 to 0.9 runs from 1 down to 0.9.
    scene->setScaleY(1.0f);
    scene->run(pv::scaleTo(0.5f, 1.0f, fit.scaleY));
    // Saves the target at once, while the scene is still moving towards it.
    store.setFloat("Scale_Ratio", fit.scaleY);
    store.flush();
}
