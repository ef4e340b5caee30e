/*
 * Reads property lists into ParticleConfig objects and steps Emitter by hand in fixed slices of
 * time, with nothing drawn. Lists go through configOf, which turns any failure into null, except
 * where the reason for a refusal is itself tested. The emitter tests run in a fixture that seeds
 * the shared random generator, since birth values vary at random. Expected numbers follow from the
 * list's rates and lifespans, with small tolerances for the step size.
 */
#include "platform/particles/emitter.h"

#include "platform/base/random.h"

#include <gtest/gtest.h>

namespace pv::particles {
namespace {

// A sparkle much like the game's bursts: half a second of emission, short lives, additive light.
const char* kSparkle = R"(<plist version="1.0"><dict>
    <key>maxParticles</key><integer>40</integer>
    <key>duration</key><real>0.5</real>
    <key>particleLifespan</key><real>0.3</real>
    <key>particleLifespanVariance</key><real>0.1</real>
    <key>angle</key><real>90</real>
    <key>angleVariance</key><real>30</real>
    <key>speed</key><real>120</real>
    <key>gravityx</key><real>0</real>
    <key>gravityy</key><real>-200</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
    <key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>
    <key>finishColorAlpha</key><real>0</real>
    <key>startParticleSize</key><real>24</real>
    <key>finishParticleSize</key><real>-1</real>
    <key>rotationEnd</key><real>180</real>
    <key>sourcePositionVariancex</key><real>10</real>
    <key>sourcePositionVariancey</key><integer>5</integer>
    <key>emitterType</key><integer>0</integer>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>1</integer>
    <key>textureFileName</key><string>star particle.png</string>
</dict></plist>)";

// Null stands both for text that does not parse and for a list that fromPlist refuses, so a caller
// cannot tell the two apart. The config is copied into a shared const object, which is the form
// Emitter is given.
std::shared_ptr<const ParticleConfig> configOf(const std::string& xml) {
    auto list = plist::parse(xml);
    if (!list) return nullptr;
    auto config = ParticleConfig::fromPlist(*list);
    return config ? std::make_shared<const ParticleConfig>(*config) : nullptr;
}

class EmitterTest : public ::testing::Test {
protected:
    // A fixed seed makes the variances come out the same on each run; unseeding afterwards keeps
    // later tests from inheriting the sequence.
    void SetUp() override { random::seed(7); }
    void TearDown() override { random::unseed(); }
};

TEST(ParticleConfig, ReadsTheEmitterKeys) {
    auto c = configOf(kSparkle);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 40);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    // The derived rate is maxParticles over the mean lifespan, about 133 a second; the lifespan's
    // variance plays no part.
    EXPECT_FLOAT_EQ(c->emissionRate, 40 / 0.3f); // derived, as no rate is given
    EXPECT_EQ(c->mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(c->gravity, Vec2(0, -200));
    // The list gives x as a real and y as an integer, so both number forms must be read.
    EXPECT_EQ(c->positionVar, Vec2(10, 5));
    EXPECT_FLOAT_EQ(c->startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c->endColor.a, 0.0f);
    // A finish size of -1 is kept as written here and not replaced by the start size while
    // reading.
    EXPECT_FLOAT_EQ(c->endSize, -1.0f);
    EXPECT_FLOAT_EQ(c->endSpin, 180.0f);
    EXPECT_EQ(c->blend, render::Blend::Additive);
    EXPECT_EQ(c->texture, "star particle.png");
}

TEST(ParticleConfig, RefusesListsThatCannotMakeASystem) {
    // In order: a root that is no dictionary, no particle count, no lifespan, a count of zero, a
    // negative lifespan and an emitter type that is not supported.
    const char* cases[] = {
        "<plist><array/></plist>",
        "<plist><dict><key>particleLifespan</key><real>1</real></dict></plist>",
        "<plist><dict><key>maxParticles</key><integer>5</integer></dict></plist>",
        "<plist><dict><key>maxParticles</key><integer>0</integer><key>particleLifespan</key><real>1</real></dict>"
        "</plist>",
        "<plist><dict><key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>-1</real></dict>"
        "</plist>",
        "<plist><dict><key>maxParticles</key><integer>5</integer><key>particleLifespan</key><real>1</real>"
        "<key>emitterType</key><integer>2</integer></dict></plist>",
    };
    for (const char* xml : cases) {
        auto list = plist::parse(xml);
        // Each text must parse as a property list, so that the refusal below comes from fromPlist
        // and not from the parser.
        ASSERT_TRUE(list) << xml;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromPlist(*list, &error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
}

TEST_F(EmitterTest, ABurstEmitsForItsDurationAndThenEndsByItself) {
    Emitter emitter(configOf(kSparkle));
    size_t most = 0;
    int frames = 0;
    // The cap of 600 frames, ten seconds, lets a burst that never ends fail the test instead of
    // hanging it.
    for (; emitter.running() && frames < 600; ++frames) {
        emitter.update(1.0f / 60, {100, 200});
        most = std::max(most, emitter.particles().size());
        // The counter is raised after the body, so at 27 there have been 28 updates, or 0.467 s;
        // at 31 there have been 32, or 0.533 s. The two checks straddle the duration of 0.5 s.
        if (frames == 27) {
            EXPECT_TRUE(emitter.emitting()); // just under half a second
        }
        if (frames == 31) {
            EXPECT_FALSE(emitter.emitting());
        }
    }
    EXPECT_GT(most, 20u);
    // maxParticles limits those alive at once: 133 a second for half a second would make about 66
    // births in all.
    EXPECT_LE(most, 40u);
    // Emission ends at 0.5 s and the last particle lives at most 0.4 s more.
    EXPECT_LE(frames, 56);
    // The latest end, 0.9 s, is 54 frames, and the bound above leaves two to spare. 45 frames are
    // 0.75 s, which asks that late particles live on after emission stops; a life lasts 0.2 to 0.4
    // s.
    EXPECT_GE(frames, 45);

    emitter.reset();
    EXPECT_TRUE(emitter.running());
    emitter.update(0.1f, {0, 0});
    EXPECT_FALSE(emitter.particles().empty());
    emitter.stop();
    // 30 frames are 0.5 s, longer than the longest life of 0.4 s. Without stop(), emission would
    // go on until 0.5 s after the reset and leave particles alive at this point.
    for (int i = 0; i < 30; ++i) emitter.update(1.0f / 60, {0, 0});
    EXPECT_FALSE(emitter.running());
}

TEST_F(EmitterTest, ParticlesMoveChangeAndFadeAsTheListSays) {
    auto gravity = configOf(R"(<plist><dict>
        <key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>1</real>
        <key>emissionRate</key><real>1000</real>
        <key>angle</key><real>90</real><key>speed</key><real>100</real>
        <key>gravityx</key><real>20</real>
        <key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>0</real>
        <key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>30</real>
        <key>rotationStart</key><real>0</real><key>rotationEnd</key><real>90</real>
    </dict></plist>)");
    ASSERT_TRUE(gravity);
    Emitter up(gravity);
    // At 1000 a second, one step of a millisecond is enough for a birth, and maxParticles of 1
    // blocks any further one. The particle lives 1 s, so the 500 steps that follow bring it to the
    // middle of its life.
    up.update(0.001f, {50, 60});
    ASSERT_EQ(up.particles().size(), 1u);
    for (int i = 0; i < 500; ++i) up.update(0.001f, {500, 500}); // the emitter moves; its particle does not follow
    const Particle& p = up.particles().front();
    // position is an offset from bornAt, not a place in the scene: after half a second at speed
    // 100 its y is 50, not 110.
    EXPECT_EQ(p.bornAt, Vec2(50, 60));
    EXPECT_NEAR(p.position.y, 50, 1.5);  // 90 degrees is straight up
    EXPECT_NEAR(p.position.x, 2.5, 0.5); // half of 20 x 0.5²
    // Alpha, size and spin run in a straight line from start to finish, so at half life each is at
    // its midpoint: 0.5 between 1 and 0, 20 between 10 and 30, and 45 between 0 and 90.
    EXPECT_NEAR(p.colour.a, 0.5, 0.02);
    EXPECT_NEAR(p.size, 20, 0.2);
    EXPECT_NEAR(p.spin, 45, 0.5);

    // In this mode the particle circles its origin while its distance shrinks from maxRadius to
    // minRadius over its life. After half a second that is 50 of 100, turned by half of 180
    // degrees.
    auto radius = configOf(R"(<plist><dict>
        <key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>1</real>
        <key>emissionRate</key><real>1000</real><key>emitterType</key><integer>1</integer>
        <key>angle</key><real>0</real><key>maxRadius</key><real>100</real><key>minRadius</key><real>0</real>
        <key>rotatePerSecond</key><real>180</real>
    </dict></plist>)");
    ASSERT_TRUE(radius);
    Emitter circle(radius);
    circle.update(0.001f, {0, 0});
    for (int i = 0; i < 500; ++i) circle.update(0.001f, {0, 0});
    const Particle& q = circle.particles().front();
    EXPECT_NEAR(q.position.length(), 50, 1); // halfway in
    EXPECT_NEAR(q.position.x, 0, 2);         // a quarter turn, counter-clockwise, to the top
    EXPECT_GT(q.position.y, 0);
}

} // namespace
} // namespace pv::particles
