// The play library's own rules: where a finger goes down on a thing that others partly hide,
// and the guard that stops a player tapping for ever at a game that does not answer.
#include "game_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace play_test {
namespace {

using pv::play::Box;
using pv::play::PlayFailure;
using pv::play::Seen;

Seen picture(std::string name, Box box, Box cover = {}) {
    Seen s;
    s.kind = "picture";
    s.picture = std::move(name);
    s.box = box;
    s.cover = cover;
    s.visible = true;
    s.opacity = 255;
    return s;
}

TEST(VisiblePoint, FindsThePartThatNothingDrawnOverItHides) {
    const Box fruitBox{100, 100, 100, 100};
    const Seen back = picture("wall.png", {0, 0, 1024, 768}, {0, 0, 1024, 768});
    const Seen fruit = picture("fruit.png", fruitBox);
    Seen mother = picture("", {90, 0, 90, 400}, {90, 0, 90, 400});
    mother.kind = "skeleton";
    const Seen glass = picture("shelf.png", {0, 0, 1024, 768}); // drawn over, but hides nothing
    Seen gone = picture("board.png", {0, 0, 1024, 768}, {0, 0, 1024, 768});
    gone.visible = false;
    const Seen twin = picture("fruit.png", {150, 100, 100, 100}, {150, 100, 100, 100});

    // The centre is free: the finger goes there, whatever lies beneath.
    auto free = Play::visiblePoint({back, fruit, glass, gone, twin}, fruit);
    ASSERT_TRUE(free);
    EXPECT_FLOAT_EQ(free->first, 150);
    EXPECT_FLOAT_EQ(free->second, 150);

    // Behind the mother but for a sliver at the right: the point nearest the centre in it.
    auto sliver = Play::visiblePoint({back, fruit, mother, glass}, fruit);
    ASSERT_TRUE(sliver);
    EXPECT_GT(sliver->first, 180);
    EXPECT_LE(sliver->first, 190);
    EXPECT_FLOAT_EQ(sliver->second, 150);

    // Wholly hidden, or not on the screen at all.
    mother.cover = mother.box = {0, 0, 400, 400};
    EXPECT_FALSE(Play::visiblePoint({back, fruit, mother}, fruit));
    EXPECT_FALSE(Play::visiblePoint({back, mother}, fruit));
}

TEST(VisiblePoint, WhatTheSceneHandsTheFingerToFirstCoversWithItsWholeBox) {
    const Seen fruit = picture("fruit32.png", {100, 100, 100, 100});
    const Seen neighbour = picture("fruit33.png", {50, 50, 120, 200}); // drawn before, taken first
    auto isFruit = [](const Seen& s) { return s.picture.rfind("fruit", 0) == 0; };
    auto spot = Play::visiblePoint({neighbour, fruit}, fruit, isFruit);
    ASSERT_TRUE(spot);
    EXPECT_GT(spot->first, 170);
    EXPECT_FALSE(Play::visiblePoint({fruit, picture("fruit34.png", {0, 0, 300, 300})}, fruit, isFruit));
}

class PlayGuard : public GameTest {};

TEST_F(PlayGuard, APlayerThatTapsOnePointForEverIsStopped) {
    Play& p = start(kIpad);
    // A corner of the title that answers nothing.
    try {
        for (int tap = 0; tap < 1000; ++tap) p.tap(2, 2);
        FAIL() << "a thousand taps at one point went on";
    } catch (const PlayFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("times running"), std::string::npos) << failure.what();
    }
    // Taps elsewhere in between are a player trying things: no failure.
    for (int tap = 0; tap < 400; ++tap) p.tap(2, tap % 2 == 0 ? 6.0f : 2.0f);
}

} // namespace
} // namespace play_test
