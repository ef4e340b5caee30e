// The helpers that scenes share: draws, prices, customers.

#include "shell/customers.h"
#include "shell/scene_kit.h"
#include "tests/shell/shell_fixture.h"

#include "platform/base/random.h"

#include <algorithm>
#include <set>

namespace {

// Checks the shared helpers mostly by value, with tables of inputs and the exact text or name
// expected. The random generator is seeded before each test and released after it, so the draws
// repeat from run to run. The effects test works instead through the global mic switch and the
// audio engine.
class SceneKitTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        pv::random::seed(11);
    }
    void TearDown() override {
        pv::random::unseed();
        ShellTest::TearDown();
    }
};

TEST_F(SceneKitTest, DistinctDrawsNeverRepeatAndStayInTheirRange) {
    for (int round = 0; round < 200; ++round) {
        // Asks for 5 different numbers from 1 to 12, both ends included.
        auto kinds = chance::distinct(5, 12);
        ASSERT_EQ(kinds.size(), 5u);
        EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()).size(), 5u);
        for (int k : kinds) {
            EXPECT_GE(k, 1);
            EXPECT_LE(k, 12);
        }
    }
    // Asking for 9 out of 1 to 6 gives the 6 there are; the call neither repeats a number nor
    // draws without end.
    EXPECT_EQ(chance::distinct(9, 6).size(), 6u) << "never more than the range holds";

    // With 1, 2, 3, 5 and 6 used, 4 is the one number left up to 6, so the answer is the same
    // whatever the seed.
    std::array used{1, 2, 3, 5, 6};
    for (int round = 0; round < 50; ++round) EXPECT_EQ(chance::other(used, 6), 4);
}

TEST_F(SceneKitTest, PricesShowAWholePartAndTwoDigitCents) {
    struct Case {
        Price price;
        const char* text;
    };
    // The digits run from tens to hundredths, so 1, 2, 0, 5 is 12.05. The last case carries: 1999
    // cents and 1 cent make 20.00.
    for (Case c : {Case{Price::fromDigits(1, 2, 0, 5), "12.05"}, Case{Price::fromDigits(0, 0, 0, 0), "0.00"},
                   Case{Price::fromDigits(3, 9, 9, 9), "39.99"}, Case{Price::fromCents(1999) + Price{0, 1}, "20.00"}})
        EXPECT_EQ(c.price.text(), c.text);
    EXPECT_EQ(Price::fromDigits(0, 7, 0, 3).centsText(), "03");
}

TEST_F(SceneKitTest, EachPathNamesItsCustomersItsOwnWay) {
    struct Case {
        Customer who;
        const char* skeleton;
        const char* walk;
        const char* walkWithBoy;
        const char* happy;
    };
    // The same code means different people on the two paths: 1 is man1 for one and Mom_2 for the
    // other. The men's and moms' animation names also differ in their capitals, so the spelling
    // must match exactly.
    for (Case c : {Case{customerOfShopperCode(1), "man1", "Walk_step_2", "Walk_step_2_withboy", "Happy"},
                   Case{customerOfShopperCode(5), "Mom_3", "Walk_Step_2", "Walk_Step_2_Withboy", "Laughing"},
                   Case{customerOfCandyShopperCode(1), "Mom_2", "Walk_Step_2", "Walk_Step_2_Withboy", "Laughing"},
                   Case{customerOfCandyShopperCode(6), "man2", "Walk_step_2", "Walk_step_2_withboy", "Happy"},
                   Case{customerOfMomNumber(4), "Mom_4", "Walk_Step_2", "Walk_Step_2_Withboy", "Laughing"}}) {
        EXPECT_EQ(skeletonName(c.who), c.skeleton);
        EXPECT_EQ(walkStep(c.who, 2), c.walk);
        EXPECT_EQ(walkStep(c.who, 2, true), c.walkWithBoy);
        EXPECT_EQ(happyReaction(c.who), c.happy);
    }
}

TEST_F(SceneKitTest, EffectsFollowTheMicSwitch) {
    music2 = 0;
    sound::effect("Other button.mp3");
    // No frame runs between the switch and this check, so the effect call itself has to bring the
    // volume in line.
    EXPECT_EQ(pv::audio::engine().effectsVolume(), 0.0f);
    EXPECT_EQ(effects().size(), 1u) << "a muted effect still starts, so timing stays the same";
    music2 = 1;
    sound::effect("Other button.mp3");
    EXPECT_EQ(pv::audio::engine().effectsVolume(), 1.0f);
}

} // namespace
