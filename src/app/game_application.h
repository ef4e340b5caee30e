#pragma once
// The game's application object: start-up, and following the game into the background and back.

#include "platform/host/engine.h"

#include <memory>

class GameApplication : public pv::Application {
public:
    bool launchFinished() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
};

std::unique_ptr<pv::Application> makeGameApplication();
