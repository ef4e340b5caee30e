#pragma once
// A game on the headless driver for a play test, started as a host starts it, played through
// the play library (tools/play) as a child plays it. A failed check inside a player ends the
// test with the player's own message.

#include "tools/play/play.h"
#include "tools/play/scene_plays.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace play_test {

using pv::play::Play;
using pv::play::ScreenSize;

inline const ScreenSize kIpad{1024, 768};
inline const ScreenSize kWidePhone{1136, 640};
inline const ScreenSize kFullHd{1920, 1080};

} // namespace play_test

namespace pv::play {
inline void PrintTo(const ScreenSize& screen, std::ostream* out) { *out << screen.text(); }
} // namespace pv::play

namespace play_test {

/// Names a screen size in a parameterised test's name ("1024x768").
inline std::string screenName(const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.text(); }

class GameTest : public ::testing::Test {
protected:
    /// Starts the game on a screen of that size; the title screen comes first.
    Play& start(ScreenSize screen, uint64_t seed = 1) {
        pv::play::GameOptions options;
        options.screen = screen;
        options.seed = seed;
        options.assets = PLUMVALE_BAKED_ASSETS;
        std::string error;
        game_ = pv::play::DrivenGame::start(options, nullptr, &error);
        if (!game_) throw std::runtime_error("the game does not start: " + error);
        return game_->play();
    }
    Play& play() { return game_->play(); }
    /// Every picture, sound, skeleton and font the game asked for was there.
    void expectNothingMissing() {
        EXPECT_TRUE(game_->play().missing().empty())
            << "missing: " << ::testing::PrintToString(game_->play().missing());
    }
    void TearDown() override { game_.reset(); }

    std::unique_ptr<pv::play::DrivenGame> game_;
};

} // namespace play_test
