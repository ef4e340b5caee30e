/*
 * Clears the shared isMainScreen flag, hides the promotion button and popup, and shows one picture
 * scaled to the screen ratios; init() arms a half-second timer, and when it fires RunMyScene()
 * replaces this scene with the title scene.
 */
#include "menus/splash_screen.h"

#include "app/globals.h"
#include "menus/main_screen.h"
#include "platform/scene/director.h"
#include "shell/demo_class.h"

using namespace std::chrono_literals;

pv::Ref<pv::Scene> SplashScreen::scene() { return pv::Scene::with(create()); }

bool SplashScreen::init() {
    isMainScreen = false;
    demoClass::JOVPromotion_HideMoreButton();
    demoClass::JOVPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);
    splash = add(pv::Sprite::create("Splash_iphone5_Landscape@ratina.png"));
    splash->setPosition(512 * RatioX(), 384 * RatioY());
    splash->setScale(1.25f * RatioX(), 1.25f * RatioY());
    setX(44);
    after(0.5s, &SplashScreen::RunMyScene);
    return true;
}

void SplashScreen::RunMyScene() { pv::replaceScene(mainscreen::scene()); }
