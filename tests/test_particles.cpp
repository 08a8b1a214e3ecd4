/*
 * Steps particle systems by hand at 60 frames a second and checks the list of live particles after
 * each step, without drawing anything. One table holds the expected limits of each of the game's
 * presets and feeds three parameterized suites: one for all presets, one for bursts, which throw
 * everything at once and end by themselves, and one for streams, which emit until stopped. play()
 * only arms a system; particles are born in step(). Equal calls give equal particles, so several
 * tests run two systems side by side and compare them field by field.
 */
#include "platform/particles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/palette.hpp"
#include "platform/runtime.hpp"
#include "tests/game_content.hpp"

namespace pf {
namespace {

// Frame counts in the tests turn into seconds through this step, so 30 frames are half a second.
constexpr float kFrame = 1.0f / 60;

struct PresetCase {
    std::string name;
    // This field also decides which suite a preset joins: above 0 it runs as a burst, otherwise as
    // a stream.
    int burst;           // particles a burst throws out; 0 for a steady stream
    std::size_t fewest;  // steady stream: live count once warmed up, at least
    std::size_t most;    // ... and at most
    // For the bursts in the table this is three times the burst, such as 72 for 24, so a replay or
    // two over live particles still fits.
    std::size_t cap;     // never more live particles than this
    // Upper limit for the life of a single particle. A burst has to last at least 60 percent of
    // it, so the value cannot simply be set generously high.
    float longestLife;   // seconds
    int towardsX;        // where a stream carries its particles from the emitter: -1, 1 or 0 for either
    int towardsY;
};

// GoogleTest finds this function by its name and argument type, and prints the preset's name
// instead of the raw bytes of the struct.
void PrintTo(const PresetCase& c, std::ostream* out) { *out << c.name; }

// The first row reads: a steady stream with 8 to 14 live particles once warmed up, never more than
// 20, each living up to 2.4 seconds and drifting upwards. A look added to the game needs a row
// here, or the test of the names fails.
const std::vector<PresetCase> kPresets = {
    {"gear_sparkles", 0, 8, 14, 20, 2.4f, 0, 1},   {"reward_stars", 24, 0, 0, 72, 1.25f, 0, 0},
    {"spray_drops", 0, 22, 38, 48, 0.6f, -1, -1},  {"dryer_air", 0, 15, 23, 36, 0.9f, -1, 0},
    {"power_on_burst", 32, 0, 0, 96, 1.05f, 0, 0}, {"final_celebration", 0, 50, 70, 90, 4.4f, 0, -1},
    {"bubbles", 0, 11, 19, 30, 1.7f, 0, 1},        {"progress_sparkle", 8, 0, 0, 24, 1.05f, 0, 0},
};

// Floats are compared exactly on purpose: two systems given the same calls must do the same
// arithmetic, so a tolerance would only hide a difference. The sizes are compared first, which
// keeps b[i] in range.
testing::AssertionResult sameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) {
        return testing::AssertionFailure() << "counts differ: " << a.size() << " vs " << b.size();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Particle& p = a[i];
        const Particle& q = b[i];
        bool same = p.position.x == q.position.x && p.position.y == q.position.y && p.velocity.x == q.velocity.x &&
                    p.velocity.y == q.velocity.y && p.size == q.size && p.rotation == q.rotation && p.spin == q.spin &&
                    p.age == q.age && p.lifetime == q.lifetime && p.color == q.color && p.art == q.art;
        if (!same) return testing::AssertionFailure() << "particle " << i << " differs";
    }
    return testing::AssertionSuccess();
}

// Points on the edge count as inside.
bool inside(const Box& box, Vec2 p) {
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y;
}

// The emitter stays in one place for the whole run; tests that move it call step() themselves.
void run(ParticleSystem& system, int frames, Vec3 emitter = {}) {
    for (int i = 0; i < frames; ++i) system.step(kFrame, emitter);
}

TEST(ParticlePresets, NamesAreExactlyTheGamesPresets) {
    std::vector<std::string> names = gameLooks().names();
    std::vector<std::string> expected;
    for (const PresetCase& c : kPresets) expected.push_back(c.name);
    // Both lists are sorted, so the order in which the game adds its looks does not matter here.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const std::string& name : gameLooks().names()) EXPECT_TRUE(gameLooks().knows(name));
    // These are near misses: wrong case, a trailing space, part of a name, and "confetti", which
    // is a sprite but not a look. Names have to match exactly.
    for (const char* name : {"", "sparkles", "Reward_Stars", "bubbles ", "confetti"}) {
        EXPECT_FALSE(gameLooks().knows(name)) << name;
    }
}

TEST(ParticlePresets, ANewEffectStartsAsTheGamesGearSparklesAndAnEmptyLookNeverEmits) {
    Runtime rt;
    // The looks are handed over before the effect is created, because a new effect takes its
    // default look from the runtime at that point.
    rt.setParticleLooks(&gameLooks());
    EXPECT_EQ(rt.createObject("fx").addParticles().preset(), "gear_sparkles");
    // An empty name is accepted and gives a system that never emits, whereas an unknown name
    // throws, as the next test shows.
    ParticleSystem none(gameLooks(), "");
    none.play();
    run(none, 60);
    EXPECT_TRUE(none.particles().empty());
    EXPECT_TRUE(none.artNames().empty());
}

TEST(ParticlePresets, UnknownPresetThrowsNamingIt) {
    try {
        ParticleSystem system(gameLooks(), "glitter_rain");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("glitter_rain"), std::string::npos) << e.what();
    }
}

// Looks belong to the runtime they were handed to: one without any knows no name, and a book of looks
// starts new effects as its first look unless told otherwise.
TEST(ParticlePresets, AnEffectKnowsOnlyItsRuntimesLooks) {
    Runtime bare;
    ParticleEffect& fx = bare.createObject("fx").addParticles();
    EXPECT_EQ(fx.preset(), "");
    // A name the game knows is still unknown to this runtime, which was given no looks.
    EXPECT_THROW(fx.setPreset("reward_stars"), std::invalid_argument);
    ParticleLooks looks;
    EXPECT_EQ(looks.defaultLook(), "");
    looks.add({.name = "dust", .art = {"puff"}, .colors = {palette::sky}, .burst = 3, .maxLive = 3, .life = {1, 1}});
    looks.add({.name = "rain", .art = {"drop"}, .colors = {palette::sky}, .rate = 10, .maxLive = 5, .life = {1, 1}});
    // Adding "dust" again replaces the first one but keeps its place, so the names stay dust, rain
    // and the default is still dust.
    looks.add({.name = "dust", .art = {"spark"}, .colors = {palette::sky}, .burst = 2, .maxLive = 2, .life = {1, 1}});
    EXPECT_EQ(looks.names(), (std::vector<std::string>{"dust", "rain"}));
    EXPECT_EQ(looks.defaultLook(), "dust");
    looks.setDefault("rain");
    EXPECT_EQ(looks.defaultLook(), "rain");
    EXPECT_FALSE(gameLooks().knows("dust"));
    ParticleSystem dust(looks, "dust");
    dust.play();
    run(dust, 1);
    // Two particles, not three, show that the burst comes from the second "dust".
    EXPECT_EQ(dust.particles().size(), 2u);
    EXPECT_EQ(dust.artNames(), (std::vector<std::string>{"spark"}));
}

// The name becomes part of the test's name, so preset names must be unique and made of letters,
// digits and underscores.
std::string caseName(const testing::TestParamInfo<PresetCase>& c) { return c.param.name; }

// Holds no state: each test builds its own systems from the preset's name, so tests cannot affect
// each other.
class EveryPreset : public testing::TestWithParam<PresetCase> {};

TEST_P(EveryPreset, DrawsOnlyTheParticleSprites) {
    const std::set<std::string> sprites = {"gear", "star", "drop", "puff", "spark", "confetti", "bubble"};
    ParticleSystem system(gameLooks(), GetParam().name);
    ASSERT_FALSE(system.artNames().empty());
    for (const std::string& art : system.artNames()) EXPECT_TRUE(sprites.count(art)) << art;
    system.play();
    for (int i = 0; i < 120; ++i) {
        system.step(kFrame, {});
        for (const Particle& p : system.particles()) {
            // A particle stores its sprite as an index into artNames(), so a value outside the
            // list would have no sprite to draw.
            ASSERT_GE(p.art, 0);
            ASSERT_LT(p.art, static_cast<int>(system.artNames().size()));
        }
    }
}

TEST_P(EveryPreset, PlayWhilePlayingLeavesTheEffectUndisturbed) {
    ParticleSystem once(gameLooks(), GetParam().name);
    ParticleSystem twice(gameLooks(), GetParam().name);
    once.play();
    twice.play();
    for (int i = 0; i < 90; ++i) {
        // At frame 45 a burst is 0.75 seconds old and has to be playing still; had it ended,
        // play() would start a new one and the two systems would differ.
        if (i == 1 || i == 30 || i == 45) twice.play();
        once.step(kFrame, {1, 0.5f, 0});
        twice.step(kFrame, {1, 0.5f, 0});
        ASSERT_TRUE(sameParticles(once.particles(), twice.particles())) << "frame " << i;
        ASSERT_EQ(once.isPlaying(), twice.isPlaying());
    }
}

TEST_P(EveryPreset, StopEndsEmissionAndLiveParticlesFadeAway) {
    ParticleSystem system(gameLooks(), GetParam().name);
    system.play();
    run(system, 30);
    // Half a second in, bursts and streams alike must have live particles, or the checks after
    // stop() would prove nothing.
    std::size_t before = system.particles().size();
    ASSERT_GT(before, 0u);
    system.stop();
    EXPECT_FALSE(system.isPlaying());
    system.step(kFrame, {});
    EXPECT_GT(system.particles().size(), before / 2) << "stop must not remove particles at once";

    std::size_t last = system.particles().size();
    int frames = 0;
    // The limit of 600 frames, ten seconds, keeps the test from hanging if a particle never dies.
    while (!system.particles().empty() && frames < 600) {
        system.step(kFrame, {});
        ++frames;
        EXPECT_LE(system.particles().size(), last);
        last = system.particles().size();
        // A particle has age 0 after the step in which it is born, so a higher age on all of them
        // means none was added since stop().
        for (const Particle& p : system.particles()) ASSERT_GT(p.age, 0) << "born after stop";
    }
    EXPECT_TRUE(system.particles().empty());
    // Whatever is alive at stop() has at most one full life left; 0.05 seconds allows for three
    // frames of rounding.
    EXPECT_LE(static_cast<float>(frames) * kFrame, GetParam().longestLife + 0.05f);
    EXPECT_FALSE(system.isPlaying());
}

TEST_P(EveryPreset, ParticlesFadeInAtBirthAndOutBeforeDeath) {
    ParticleSystem system(gameLooks(), GetParam().name);
    system.play();
    int newborns = 0;
    int dying = 0;
    for (int i = 0; i < 400; ++i) {
        // Stopping streams at frame 300 leaves 100 frames in which particles only age and die, so
        // fading is checked after a stop as well.
        if (i == 300) system.stop();
        system.step(kFrame, {});
        for (const Particle& p : system.particles()) {
            ASSERT_GE(p.color.a, 0);
            ASSERT_LE(p.color.a, 1);
            ASSERT_GT(p.size, 0);
            if (p.age == 0) {
                ++newborns;
                EXPECT_LT(p.color.a, 0.05f);
            }
            // Less than one frame of life is left, so this is the last time the particle is seen
            // and it must be nearly transparent.
            if (p.lifetime - p.age < kFrame) {
                ++dying;
                EXPECT_LT(p.color.a, 0.1f);
            }
        }
    }
    // Without these counts the test would pass even if no particle was ever seen at birth or near
    // death.
    EXPECT_GT(newborns, 0);
    EXPECT_GT(dying, 0);
}

TEST_P(EveryPreset, ParticlesAreBornInsideTheSpawnAreaWhereverTheEmitterIs) {
    ParticleSystem system(gameLooks(), GetParam().name);
    system.play();
    int newborns = 0;
    for (int i = 0; i < 600; ++i) {
        // The emitter crosses the screen from (-4, 2) to about (3.97, -1.59) in 600 frames, so
        // births are checked all along the way.
        Vec3 emitter{-4.0f + 0.0133f * static_cast<float>(i), 2.0f - 0.006f * static_cast<float>(i), 0};
        // Every 2.5 seconds is longer than any burst lives, so each call starts a new one; for a
        // running stream it changes nothing.
        if (i % 150 == 0) system.play();  // a burst that has ended starts again
        system.step(kFrame, emitter);
        Box area = system.area(emitter);
        for (const Particle& p : system.particles()) {
            // Older particles may have flown out of the area, so only those born in this step are
            // checked, against the area of the same emitter position.
            if (p.age > 0) continue;
            ++newborns;
            EXPECT_TRUE(inside(area, p.position)) << "frame " << i << " at " << p.position.x << ", " << p.position.y;
        }
    }
    EXPECT_GT(newborns, 0);
}

TEST_P(EveryPreset, AreaIsAroundTheEmitterAndMovesWithIt) {
    ParticleSystem system(gameLooks(), GetParam().name);
    Box a = system.area({0, 0, 0});
    Box b = system.area({2, -1, 5});
    EXPECT_LE(a.min.x, 0);
    EXPECT_GE(a.max.x, 0);
    EXPECT_LE(a.min.y, 0);
    EXPECT_GE(a.max.y, 0);
    // Moving the emitter by 2 and -1 moves the box by the same amounts, so its size does not
    // depend on the position.
    EXPECT_FLOAT_EQ(b.min.x - a.min.x, 2);
    EXPECT_FLOAT_EQ(b.max.y - a.max.y, -1);
}

TEST_P(EveryPreset, SameCallsGiveTheSameParticles) {
    ParticleSystem a(gameLooks(), GetParam().name);
    ParticleSystem b(gameLooks(), GetParam().name);
    // The calls include a stop, a restart over live particles and a jump of the emitter, so
    // equality has to survive more than one plain run.
    for (ParticleSystem* s : {&a, &b}) {
        s->play();
        run(*s, 50, {0.5f, 1, 0});
        s->stop();
        run(*s, 10, {0.5f, 1, 0});
        s->play();
        run(*s, 50, {-1, 0, 0});
    }
    ASSERT_FALSE(a.particles().empty());
    EXPECT_TRUE(sameParticles(a.particles(), b.particles()));

    // clear() returns to the state of a new system, sequence included.
    a.clear();
    EXPECT_TRUE(a.particles().empty());
    EXPECT_FALSE(a.isPlaying());
    ParticleSystem fresh(gameLooks(), GetParam().name);
    a.play();
    fresh.play();
    run(a, 40);
    run(fresh, 40);
    EXPECT_TRUE(sameParticles(a.particles(), fresh.particles()));
}

TEST_P(EveryPreset, ZeroTimeStepChangesNothing) {
    ParticleSystem system(gameLooks(), GetParam().name);
    system.play();
    system.step(0, {});
    EXPECT_TRUE(system.particles().empty()) << "nothing is born in no time";
    EXPECT_TRUE(system.isPlaying());
    run(system, 20);
    std::vector<Particle> before = system.particles();
    // The emitter is moved far away during these steps, so a particle born or shifted by mistake
    // would show up in the comparison.
    for (int i = 0; i < 10; ++i) system.step(0, {3, 3, 0});
    // A negative step is ignored like a zero one; otherwise ages would run backwards.
    system.step(-kFrame, {3, 3, 0});
    EXPECT_TRUE(sameParticles(before, system.particles()));
    EXPECT_TRUE(system.isPlaying());
}

TEST_P(EveryPreset, HugeTimeStepStaysBounded) {
    const PresetCase& c = GetParam();
    ParticleSystem system(gameLooks(), c.name);
    system.play();
    run(system, 10);
    // A thousand seconds outlast every particle. The step must not pile up all the births due in
    // that time, nor leave particles past their lifetime in the list.
    system.step(1000, {});
    EXPECT_LE(system.particles().size(), c.cap);
    for (const Particle& p : system.particles()) EXPECT_LT(p.age, p.lifetime);
    // A burst is over after such a step, while a stream goes on until it is stopped.
    EXPECT_EQ(system.isPlaying(), c.burst == 0);
    system.step(0.5f, {});
    EXPECT_LE(system.particles().size(), c.cap);
}

INSTANTIATE_TEST_SUITE_P(Particles, EveryPreset, testing::ValuesIn(kPresets), caseName);

// Splits the table in two with no overlap: true gives the three bursts, false the five streams.
std::vector<PresetCase> presetsWhere(bool burst) {
    std::vector<PresetCase> list;
    for (const PresetCase& c : kPresets) {
        if ((c.burst > 0) == burst) list.push_back(c);
    }
    return list;
}

// A type of its own lets this suite be instantiated with the bursts alone; the stream suite does
// the same for the others.
class BurstPreset : public testing::TestWithParam<PresetCase> {};

TEST_P(BurstPreset, EmitsOnceEndsByItselfAndPlaysAgain) {
    const PresetCase& c = GetParam();
    ParticleSystem system(gameLooks(), c.name);
    EXPECT_FALSE(system.isPlaying());
    // The second round shows that a burst that ended by itself can be played again and is just as
    // large.
    for (int round = 0; round < 2; ++round) {
        system.play();
        EXPECT_TRUE(system.isPlaying());
        system.step(kFrame, {});
        EXPECT_EQ(system.particles().size(), static_cast<std::size_t>(c.burst)) << "round " << round;
        int frames = 1;
        while (system.isPlaying() && frames < 600) {
            std::size_t count = system.particles().size();
            system.step(kFrame, {});
            ++frames;
            EXPECT_LE(system.particles().size(), count) << "a burst emits only once";
        }
        EXPECT_FALSE(system.isPlaying());
        EXPECT_TRUE(system.particles().empty());
        EXPECT_LE(static_cast<float>(frames) * kFrame, c.longestLife + 0.05f);
        // The effect must not end too early either. For reward_stars the two limits are 0.75 and
        // 1.3 seconds.
        EXPECT_GE(static_cast<float>(frames) * kFrame, c.longestLife * 0.6f);
    }
}

TEST_P(BurstPreset, PlayRightAfterStopThrowsAFullNewBurst) {
    const PresetCase& c = GetParam();
    ParticleSystem system(gameLooks(), c.name);
    system.play();
    run(system, 10);
    system.stop();
    system.play();
    system.step(kFrame, {});
    // The old particles are still alive after ten frames and the new burst joins them: 24 and 24
    // make 48 for reward_stars, within its cap of 72.
    EXPECT_EQ(system.particles().size(), 2 * static_cast<std::size_t>(c.burst));
    EXPECT_TRUE(system.isPlaying());
}

TEST_P(BurstPreset, ReplayingOverAndOverStaysUnderTheCap) {
    const PresetCase& c = GetParam();
    ParticleSystem system(gameLooks(), c.name);
    // Each round adds a burst on top of the last. With 24 a frame, reward_stars reaches its cap of
    // 72 on the third frame, so from the fourth on the system has to hold the number down.
    for (int i = 0; i < 120; ++i) {
        system.stop();
        system.play();
        system.step(kFrame, {});
        ASSERT_LE(system.particles().size(), c.cap);
    }
}

TEST_P(BurstPreset, FliesOutInEveryDirection) {
    ParticleSystem system(gameLooks(), GetParam().name);
    system.play();
    system.step(kFrame, {1, 1, 0});
    int quadrants[4] = {};
    // The index adds 1 for moving right and 2 for moving up, so 3 is up and to the right and 0 is
    // down and to the left.
    for (const Particle& p : system.particles()) ++quadrants[(p.velocity.x > 0 ? 1 : 0) + (p.velocity.y > 0 ? 2 : 0)];
    // An even spread would put a quarter in each direction. Half of that is enough here: 3 of 24,
    // 4 of 32 or 1 of 8.
    for (int q : quadrants) EXPECT_GE(q, GetParam().burst / 8);
}

INSTANTIATE_TEST_SUITE_P(Particles, BurstPreset, testing::ValuesIn(presetsWhere(true)), caseName);

class StreamPreset : public testing::TestWithParam<PresetCase> {};

TEST_P(StreamPreset, LongRunKeepsABoundedNumberOfLiveParticles) {
    const PresetCase& c = GetParam();
    ParticleSystem system(gameLooks(), c.name);
    system.play();
    system.step(kFrame, {});
    // Read after the first step, so the room for all later particles has to be reserved by then.
    std::size_t capacity = system.particles().capacity();
    std::size_t fewest = 1000;
    std::size_t most = 0;
    for (int i = 0; i < 10000; ++i) {
        system.step(kFrame, {});
        ASSERT_TRUE(system.isPlaying());
        std::size_t n = system.particles().size();
        ASSERT_LE(n, c.cap);
        // The count is still climbing during the first lifetime, so the range is measured only
        // afterwards; for gear_sparkles that is from about frame 150 of the 10000.
        if (static_cast<float>(i) * kFrame > c.longestLife + 0.1f) {
            fewest = std::min(fewest, n);
            most = std::max(most, n);
        }
    }
    EXPECT_GE(fewest, c.fewest);
    EXPECT_LE(most, c.most);
    EXPECT_EQ(system.particles().capacity(), capacity) << "the particle store grew while running";
}

TEST_P(StreamPreset, BlowsTheWayThePresetPoints) {
    const PresetCase& c = GetParam();
    const Vec3 emitter{1, -1, 0};
    ParticleSystem system(gameLooks(), c.name);
    system.play();
    // Three seconds give the particles time to drift clearly away from the emitter.
    run(system, 180, emitter);
    Vec2 sum;
    for (const Particle& p : system.particles()) {
        sum.x += p.position.x - emitter.x;
        sum.y += p.position.y - emitter.y;
    }
    float n = static_cast<float>(system.particles().size());
    if (c.towardsX != 0) {
        // Multiplying by the expected sign lets one check serve both directions: a mean offset of
        // -0.5 with towardsX -1 becomes 0.5, which is above 0.1.
        EXPECT_GT(sum.x / n * static_cast<float>(c.towardsX), 0.1f);
    }
    if (c.towardsY != 0) {
        EXPECT_GT(sum.y / n * static_cast<float>(c.towardsY), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Particles, StreamPreset, testing::ValuesIn(presetsWhere(false)), caseName);

TEST(ParticleTrail, ParticlesStayInTheWorldWhenTheEmitterMoves) {
    ParticleSystem system(gameLooks(), "reward_stars");
    system.play();
    system.step(kFrame, {-3, 0, 0});
    // The burst was born around x = -3 and the emitter then jumps to x = 4. Half a second later
    // the stars must still be left of the centre; if they were stored relative to the emitter they
    // would be near 4.
    for (int i = 0; i < 30; ++i) system.step(kFrame, {4, 2, 0});
    ASSERT_FALSE(system.particles().empty());
    for (const Particle& p : system.particles()) {
        EXPECT_LT(p.position.x, 0) << "particle followed the emitter";
    }
}

TEST(ParticleCelebration, ConfettiRainsFromTheWholeWidthOfTheScreen) {
    ParticleSystem system(gameLooks(), "final_celebration");
    Box area = system.area({0, 3.8f, 0});
    // The spawn area must be between 11 and 13 units wide.
    EXPECT_NEAR(area.max.x - area.min.x, 12, 1);
    system.play();
    run(system, 240, {0, 3.8f, 0});
    // Both start at 0, so an empty list, or confetti on one side only, fails the checks at the
    // end.
    float left = 0;
    float right = 0;
    for (const Particle& p : system.particles()) {
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
    }
    EXPECT_LT(left, -4);
    EXPECT_GT(right, 4);
}

}  // namespace
}  // namespace pf
