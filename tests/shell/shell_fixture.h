#pragma once
// A game without a screen for the shell's tests: the real director, stepped by hand, silent
// audio, and an asset folder that holds only the (empty) sound files the tests listen for, so
// that every effect started shows as an event.

#include "app/globals.h"
#include "platform/audio/audio.h"
#include "platform/audio/silent/silent_output.h"
#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/render/texture.h"
#include "platform/scene/director.h"
#include "platform/scene/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

/// A picture with a size and no pixels: sprites and buttons get their real sizes, so hit tests
/// work without a GPU.
class FakePicture : public pv::render::Texture {
public:
    FakePicture(std::string name, int w, int h) : name_(std::move(name)), w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    bool opaque() const override { return false; }
    pv::Rect contentRect() const override { return {0, 0, static_cast<float>(w_), static_cast<float>(h_)}; }
    const std::string& name() const override { return name_; }

private:
    std::string name_;
    int w_, h_;
};

/// The sizes of the drawn pictures the tests touch; anything else is 100 x 100.
inline pv::Size fakePictureSize(const std::string& name) {
    if (name.starts_with("Setting_")) return {96, 96};
    if (name == "Indication_Hand.png") return {256, 256};
    if (name == "RoundIndication.png") return {200, 200};
    return {100, 100};
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("pv_shell_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        for (const char* name : {"Other button.mp3", "particle 1.mp3", "particle 2.mp3", "GOOD JOB .mp3",
                                 "THAT'S RIGHT .mp3", "trolly drag.mp3"})
            std::filesystem::copy_file(PLUMVALE_TEST_SOUND, folder_ / name);
        pv::assets::setRoot(folder_.string());
        pv::assets::setWritableFolder((folder_ / "data").string());
        pv::audio::install(std::make_unique<pv::audio::Audio>(std::make_unique<pv::audio::SilentOutput>()));
        pv::events::resetMissing();
        pv::events::setListener([this](const pv::events::Event& e) { events_.push_back(e); });
        pv::setTextureLoader([](const std::string& name) -> pv::render::TextureRef {
            pv::Size size = fakePictureSize(name);
            return std::make_shared<FakePicture>(name, static_cast<int>(size.width), static_cast<int>(size.height));
        });
        pv::director().reset();
        My_ScreenSize = {1024, 768};
        isIphone = isIphone5 = isIphone6 = false;
        I5_Width = I5_Height = 0;
        Phase_runningView = 2;
        music = music2 = 1;
        ScalePixels = 100;
        IsScaleWithAnimation = false;
    }
    void TearDown() override {
        pv::events::setListener(nullptr);
        pv::director().reset();
        pv::setTextureLoader(nullptr);
        std::filesystem::remove_all(folder_);
    }

    /// Runs the scene as the first one and steps one frame, so that it is in the running scene.
    void show(const pv::Ref<pv::Scene>& scene) {
        ASSERT_TRUE(scene);
        pv::director().run(scene);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) pv::director().step(1.0 / 60);
    }
    /// Steps whole frames for that many seconds.
    void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    void tap(pv::Vec2 at) {
        pv::director().touch(pv::TouchPhase::Began, 0, at);
        pv::director().touch(pv::TouchPhase::Ended, 0, at);
        frames(1);
    }

    /// Names of the events of a kind since the last call, which forgets them.
    std::vector<std::string> taken(pv::events::Kind kind) {
        std::vector<std::string> names;
        for (const auto& e : events_)
            if (e.kind == kind) names.push_back(e.name);
        std::erase_if(events_, [kind](const pv::events::Event& e) { return e.kind == kind; });
        return names;
    }
    std::vector<std::string> effects() { return taken(pv::events::Kind::Effect); }
    std::vector<std::string> hostCalls() { return taken(pv::events::Kind::Host); }
    static bool has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    std::filesystem::path folder_;
    std::vector<pv::events::Event> events_;
};
