#pragma once
// A splash: one picture for half a second, then the title screen.

#include "platform/scene/layer.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite.h"

class SplashScreen : public pv::Layer {
public:
    static pv::Ref<SplashScreen> create() { return pv::create<SplashScreen>(); }
    static pv::Ref<pv::Scene> scene();
    bool init() override;
    /// Opens the title screen at once.
    void RunMyScene();

    pv::Ref<pv::Sprite> splash;
};
