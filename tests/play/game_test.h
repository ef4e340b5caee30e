#pragma once
// A game on the headless driver for a play test, started as a host starts it, played through
// the play library (tools/play) as a child plays it. A failed check inside a player ends the
// test with the player's own message.

#include "platform/audio/mp3.h"
#include "platform/base/image.h"
#include "tools/play/play.h"
#include "tools/play/scene_plays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

/// Whether the play tests fail where a thing a child handles is not in sight (two thirds of it
/// at least, Play::expectInSight); PLUMVALE_SIGHT, where it is set, holds over it.
inline constexpr bool kPlayTestsEnforceSight = true;

/// Turns the check on for a play test's game where the switch above says so.
inline void enforceSightIfSwitchedOn() {
    if (kPlayTestsEnforceSight && !std::getenv("PLUMVALE_SIGHT"))
        Play::setSightRule({pv::play::SightRule::Enforce, {}});
}

/// Names a screen size in a parameterised test's name ("1024x768").
inline std::string screenName(const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.text(); }

class GameTest : public ::testing::Test {
protected:
    /// Starts the game on a screen of that size; the title screen comes first.
    Play& start(ScreenSize screen, uint64_t seed = 1) {
        enforceSightIfSwitchedOn();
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
    /// The box of what a picture on the screen draws (its pixels that are not clear), which need
    /// not be its whole box: a thing may lie off the middle of its picture. A soft shadow counts
    /// with a lower `opacity`.
    std::optional<pv::play::Box> drawnBox(const pv::play::Seen& seen, int opacity = 128) {
        auto bytes = pv::readFile((std::filesystem::path(PLUMVALE_BAKED_ASSETS) / seen.picture).string());
        auto image = bytes ? pv::decodePng(*bytes) : std::nullopt;
        if (!image) return std::nullopt;
        int x0 = image->width, x1 = -1, y0 = image->height, y1 = -1;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                if (image->row(y)[x * 4 + 3] > opacity) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        if (x1 < 0) return std::nullopt;
        const float sx = seen.box.w / static_cast<float>(image->width);
        const float sy = seen.box.h / static_cast<float>(image->height);
        // Picture rows run top down, boxes bottom up.
        return pv::play::Box{seen.box.x + static_cast<float>(x0) * sx,
                             seen.box.y + seen.box.h - static_cast<float>(y1 + 1) * sy,
                             static_cast<float>(x1 + 1 - x0) * sx, static_cast<float>(y1 + 1 - y0) * sy};
    }
    /// Every picture, sound, skeleton and font the game asked for was there.
    void expectNothingMissing() {
        EXPECT_TRUE(game_->play().missing().empty())
            << "missing: " << ::testing::PrintToString(game_->play().missing());
    }
    /// How long a baked sound lasts, in seconds (0 when it does not decode).
    static double soundSeconds(const std::string& name) {
        auto bytes = pv::readFile((std::filesystem::path(PLUMVALE_BAKED_ASSETS) / name).string());
        auto pcm = bytes ? pv::audio::decodeMp3(*bytes, pv::audio::DecodeDepth::Whole) : std::nullopt;
        return pcm ? pcm->seconds() : 0.0;
    }
    /// No line of `voices` talks over another: each, as often as it started since the events were
    /// last forgotten, has ended (within a frame) when the next of them starts.
    void expectVoicesApart(const std::vector<std::string>& voices) {
        std::vector<std::pair<double, std::string>> started;
        for (const auto& e : game_->play().events())
            if (e.value("kind", "") == "effect" &&
                std::find(voices.begin(), voices.end(), e.value("name", "")) != voices.end())
                started.emplace_back(e.value("time", 0.0), e.value("name", ""));
        std::sort(started.begin(), started.end());
        for (size_t i = 0; i + 1 < started.size(); ++i) {
            const auto& [at, line] = started[i];
            EXPECT_LE(at + soundSeconds(line), started[i + 1].first + 1.0 / 60)
                << '"' << line << "\" still speaks when \"" << started[i + 1].second << "\" starts";
        }
    }
    void TearDown() override { game_.reset(); }

    std::unique_ptr<pv::play::DrivenGame> game_;
};

} // namespace play_test
