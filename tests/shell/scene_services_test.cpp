// The hint overlay, the particle burst and the two scene actions, on a bare scene.

#include "shell/hint_animation.h"
#include "shell/particle_setup.h"
#include "shell/scene_actions.h"
#include "tests/shell/shell_fixture.h"

#include "platform/actions/actions.h"
#include "platform/particles/particle_system.h"

using namespace std::chrono_literals;

namespace {

// Records which effects were stopped, over the silent output.
class StopRecorder : public pv::audio::Output {
public:
    // The ids go into the test's own vector, which it can read while the audio engine owns the
    // recorder.
    explicit StopRecorder(std::vector<pv::audio::SoundId>& stopped) : stopped_(stopped) {}
    const char* name() const override { return "recorder"; }
    pv::audio::DecodeDepth depth() const override { return silent_.depth(); }
    pv::audio::PreparedRef prepare(pv::audio::Pcm pcm) override { return silent_.prepare(std::move(pcm)); }
    void start(pv::audio::SoundId id, pv::audio::PreparedRef s, bool loop) override { silent_.start(id, s, loop); }
    // Recorded and not passed on to silent_; stopAll below adds no id, so the vector counts single
    // stops.
    void stop(pv::audio::SoundId id) override { stopped_.push_back(id); }
    void pauseAll() override {}
    void resumeAll() override {}
    void stopAll() override {}
    void setEffectsVolume(float) override {}
    void startMusic(std::shared_ptr<const std::string>, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}

private:
    pv::audio::SilentOutput silent_;
    std::vector<pv::audio::SoundId>& stopped_;
};

class SceneServicesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        layer_ = pv::Layer::create();
        show(pv::Scene::with(layer_));
    }
    pv::Ref<pv::Layer> layer_;
};

TEST_F(SceneServicesTest, TheHandSlidesFromItemToTargetAndOnlyTheLastSlideRuns) {
    auto hint = layer_->add(HintAnimation::create());
    auto& hand = hint->hand();
    hint->OneWayHintAnimation(0.5f, 100, 100, 500, 100, 1000, 1);
    hint->OneWayHintAnimation(0.5f, 200, 300, 600, 300, 1000, 1);
    // Checked before any frame has run: the hand is placed at once, at 200 + 50, and on the second
    // call's height.
    EXPECT_EQ(hand.position(), (pv::Vec2{250, 300})) << "50 units right of the item";
    wait(1.0);
    // Halfway along the 400 units from item to target, 250 + 200. A first slide still running
    // would pull the hand towards y 100.
    EXPECT_NEAR(hand.x(), 450, 2);
    EXPECT_EQ(hand.y(), 300);
    EXPECT_EQ(hand.opacity(), 255);
    wait(0.6);
    EXPECT_FALSE(hand.visible()) << "hidden while it jumps back";
    EXPECT_EQ(hand.position(), (pv::Vec2{250, 300}));
    wait(0.15);
    EXPECT_TRUE(hand.visible());

    hint->HideHint();
    EXPECT_EQ(hand.opacity(), 0);
    // Longer than the 1.6 s in which the slide ran and jumped back, so a slide left alive would
    // have moved the hand from its parking place.
    wait(2);
    EXPECT_EQ(hand.position(), (pv::Vec2{10000, 100000}));
}

TEST_F(SceneServicesTest, TheHandBlinksAndKeepsTheScaleTheDelayedBlinkGaveIt) {
    auto hint = layer_->add(HintAnimation::create());
    auto& hand = hint->hand();
    hint->HideHint();
    // The blink has to undo HideHint, which left the hand at opacity 0.
    hint->BlinkHint({300, 300});
    wait(0.5);
    EXPECT_EQ(hand.opacity(), 255);
    EXPECT_FLOAT_EQ(hand.scale(), 0.5f) << "a fresh overlay blinks at half size";

    hint->BlinkHint({400, 300}, 1.0f);
    // With a delay the hand shrinks to nothing at once and gets its size when the delay is over,
    // here after 1 s.
    EXPECT_EQ(hand.scale(), 0.0f);
    wait(1.05);
    EXPECT_FLOAT_EQ(hand.scale(), 0.5f);
    hint->BlinkHint({500, 300});
    // No delay this time, so the scale is kept and is right without waiting.
    EXPECT_FLOAT_EQ(hand.scale(), 0.5f);
}

TEST_F(SceneServicesTest, TheRingIsTransparentUntilItsDelayThenPulsesAboveTheHand) {
    auto hint = layer_->add(HintAnimation::create());
    auto& ring = hint->ring();
    hint->RoundHint({512, 384}, 2.0f);
    EXPECT_GT(ring.z(), hint->hand().z());
    // The checks at 1.9 s and 2.1 s stand on either side of the 2 s delay.
    wait(1.9);
    EXPECT_EQ(ring.opacity(), 0);
    wait(0.2);
    EXPECT_EQ(ring.opacity(), 255);
    float a = ring.scale();
    wait(0.25);
    EXPECT_NE(ring.scale(), a) << "already pulsing";
    hint->HideRoundHint();
    EXPECT_EQ(ring.opacity(), 0);
}

TEST_F(SceneServicesTest, BurstsGoWhereTheyShouldWithTheirSound) {
    auto burst = layer_->add(ParticleSetup::create());
    // Collected anew at each call, as the number of systems under the burst changes during the
    // test.
    auto systems = [&] {
        std::vector<pv::particles::ParticleSystem*> found;
        for (auto& c : burst->children())
            if (auto* s = dynamic_cast<pv::particles::ParticleSystem*>(c.get())) found.push_back(s);
        return found;
    };
    burst->ShowParticle(false, {100, 200}, 0);
    frames(1);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->position(), (pv::Vec2{100, 200}));
    EXPECT_EQ(effects(), (std::vector<std::string>{"particle 1.mp3"}));

    // The phase-complete burst stands high on the screen whatever point is given; on a tall
    // phone 44 higher.
    I5_Height = 44;
    burst->ShowParticle(true, {900, 100}, 1.0f);
    wait(0.9);
    // A delayed burst adds its system when the delay ends, so at 0.9 s of 1 s there is still just
    // the first.
    EXPECT_EQ(systems().size(), 1u);
    wait(0.15);
    ASSERT_EQ(systems().size(), 2u);
    // 556 is 512 + 44, and the point {900, 100} has no part in it.
    EXPECT_EQ(systems()[1]->position(), (pv::Vec2{384, 556}));
    EXPECT_EQ(systems()[1]->z(), 10000);
    EXPECT_EQ(effects(), (std::vector<std::string>{"particle 2.mp3"}));
}

TEST_F(SceneServicesTest, ASoundCueLastsAsLongAsItsActionAndTheSequenceWaitsForIt) {
    std::vector<pv::audio::SoundId> stopped;
    // Installed before the cue runs, so that the sound starts and stops on the recorder.
    pv::audio::install(std::make_unique<pv::audio::Audio>(std::make_unique<StopRecorder>(stopped)));
    auto cart = layer_->add(pv::Node::create());
    auto cue = SoundCueAction::create("trolly drag.mp3", 2.0f);
    cart->run(pv::sequence(cue, pv::moveTo(1.0s, {100, 0})));
    frames(1);
    // Decoding does not follow the simulated time; waiting here makes sure the sound is ready
    // before the clock moves on.
    pv::audio::engine().waitUntilDecoded();
    EXPECT_EQ(effects(), (std::vector<std::string>{"trolly drag.mp3"}));
    wait(1.9);
    EXPECT_TRUE(stopped.empty());
    // The move comes after the cue in the sequence, so the cart stands still for the full 2 s.
    EXPECT_EQ(cart->x(), 0);
    wait(0.2);
    ASSERT_EQ(stopped.size(), 1u) << "cut off when the 2 s are over";
    EXPECT_GT(cart->x(), 0);

    // Stopping the sequence early stops the sound too.
    cart->run(pv::sequence(SoundCueAction::create("trolly drag.mp3", 2.0f), pv::moveTo(1.0s, {0, 0})));
    // Well inside the 2 s, so the second stop can come from stopAllActions alone and not from the
    // cue running out.
    wait(0.5);
    pv::audio::engine().waitUntilDecoded();
    cart->stopAllActions();
    EXPECT_EQ(stopped.size(), 2u);
}

TEST_F(SceneServicesTest, AZOrderStepTakesEffectExactlyBetweenTwoMoves) {
    auto box = layer_->add(pv::Node::create());
    box->run(pv::sequence(pv::moveTo(1.0s, {100, 0}), ZOrderAction::create(5), pv::moveTo(1.0s, {200, 0})));
    // The first move ends at 1 s, so z is read at 0.95 s and at 1.05 s.
    wait(0.95);
    EXPECT_EQ(box->z(), 0);
    wait(0.1);
    EXPECT_EQ(box->z(), 5);
    // The z step takes no time of its own: 0.05 s into the second move the box is near 105.
    EXPECT_LT(box->x(), 110);
}

} // namespace
