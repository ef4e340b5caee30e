#pragma once
// What the upkeep chapters' play tests share: the screens they play on, and what was heard.

#include "tests/play/game_test.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace upkeep_test {

using play_test::GameTest;
using play_test::Play;
using play_test::ScreenSize;
using pv::play::Box;
using pv::play::Seen;

inline const ScreenSize kScreens[] = {play_test::kIpad, play_test::kWidePhone, play_test::kFullHd};

/// One of these sounds (a line drawn at random from a list) was started since the play began.
inline bool heardAny(const Play& play, std::initializer_list<const char*> sounds) {
    return std::any_of(sounds.begin(), sounds.end(), [&](const char* s) { return play.heard(s); });
}

/// Each of these sounds was started at least once since the play began.
inline void expectHeard(const Play& play, std::initializer_list<const char*> sounds) {
    for (const char* sound : sounds) EXPECT_TRUE(play.heard(sound)) << sound << " was never heard";
}

/// Brings the game into the scene with its player's own way in.
inline void enter(Play& play, const std::string& scene) {
    const auto* player = pv::play::findScenePlay(scene);
    ASSERT_TRUE(player) << scene << " has no player";
    player->enter(play);
    ASSERT_EQ(play.scene(), scene);
}

/// Plays the scene to its end with its player.
inline void finish(Play& play, const std::string& scene) {
    const auto* player = pv::play::findScenePlay(scene);
    ASSERT_TRUE(player) << scene << " has no player";
    player->finish(play);
}

/// The number a picture's name carries after `prefix`, or 0.
inline int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0) return 0;
    return std::atoi(name.c_str() + prefix.size());
}

} // namespace upkeep_test
