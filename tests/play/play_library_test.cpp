// The play library's own rules: where a finger goes down on a thing that others partly hide,
// the check that a thing a child handles is in sight, and the guard that stops a player
// tapping for ever at a game that does not answer.
#include "game_test.h"

#include "platform/scene/director.h"
#include "platform/scene/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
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

// A thing half under a small picture drawn over it, on a screen of its own in the game: the
// check meets the shortfall as its rule says, and names what it measured.
class InSight : public GameTest {
protected:
    void SetUp() override {
        Play& p = start(kWidePhone);
        auto layer = pv::Layer::create();
        auto fruit = layer->add(pv::Sprite::create("Stall1_Fresh_Food3.png"));
        fruit->setPosition(500, 400);
        front = layer->add(pv::Sprite::create("Phase_1_Cart_front-part.png"));
        front->setPosition(500, 400 - fruit->contentSize().height / 2 - front->contentSize().height / 2 + 20);
        pv::director().replace(pv::Scene::with(layer));
        p.wait(0.1);
        ruleBefore = Play::sightRule();
    }
    void TearDown() override {
        Play::setSightRule(ruleBefore);
        GameTest::TearDown();
    }
    // Raises the front until the fruit shows that share of itself or less.
    float hideTo(float share) {
        for (int step = 0; step < 200; ++step) {
            auto shows = play().sightOf("Stall1_Fresh_Food3.png", 500, 400);
            if (!shows || *shows <= share) return shows.value_or(-1);
            front->setY(front->y() + 2);
        }
        return -1;
    }
    pv::Ref<pv::Sprite> front;
    pv::play::SightRule ruleBefore;
};

TEST_F(InSight, AShortfallIsReportedOrFailsThePlayNamingSceneThingShareAndScreen) {
    using pv::play::Moment;
    using pv::play::SightRule;
    const std::string file = game_->dataFolder() + "/sight.jsonl";
    Play::setSightRule({SightRule::Report, file});
    // Mostly in sight: nothing to say.
    ASSERT_GE(play().expectInSight("Stall1_Fresh_Food3.png", 500, 400, Moment::Take).value_or(0), 0.67f);
    const float shows = hideTo(0.5f);
    ASSERT_GT(shows, 0.3f);
    // Reported: the play goes on, and the line holds what was measured.
    EXPECT_TRUE(play().expectInSight("Stall1_Fresh_Food3.png", 500, 400, Moment::Carry));
    auto lines = pv::readFile(file);
    ASSERT_TRUE(lines);
    const auto line = nlohmann::json::parse(*lines);
    EXPECT_EQ(line["picture"], "Stall1_Fresh_Food3.png");
    EXPECT_EQ(line["screen"], "1136x640");
    EXPECT_EQ(line["moment"], "carry");
    EXPECT_NEAR(line["fraction"].get<double>(), shows, 0.01);
    EXPECT_EQ(line["hidden_by"][0]["what"], "Phase_1_Cart_front-part.png");

    // Enforced: the play fails, and says so.
    Play::setSightRule({SightRule::Enforce, {}});
    try {
        play().expectInSight("Stall1_Fresh_Food3.png", 500, 400, Moment::Take);
        FAIL() << "a thing half hidden was taken";
    } catch (const PlayFailure& failure) {
        const std::string why = failure.what();
        for (const char* part :
             {"Layer on 1136x640", "Stall1_Fresh_Food3.png", "when taken", "hidden by Phase_1_Cart_front-part.png"})
            EXPECT_NE(why.find(part), std::string::npos) << why;
        EXPECT_NE(why.find(std::to_string(std::lround(shows * 100)) + "%"), std::string::npos) << why;
    }
    // Off: nothing is measured.
    Play::setSightRule({SightRule::Off, {}});
    EXPECT_FALSE(play().expectInSight("Stall1_Fresh_Food3.png", 500, 400, Moment::Take));
}

TEST(SightRule, ReadsOffReportAndEnforce) {
    using pv::play::SightRule;
    EXPECT_EQ(SightRule::parse("off")->mode, SightRule::Off);
    EXPECT_EQ(SightRule::parse("enforce")->mode, SightRule::Enforce);
    EXPECT_EQ(SightRule::parse("report:/tmp/a b")->file, "/tmp/a b");
    for (const char* bad : {"", "report:", "on", "Enforce"}) EXPECT_FALSE(SightRule::parse(bad)) << bad;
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
