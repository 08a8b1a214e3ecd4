// The game's own mixer: no click anywhere (starts, stops, mute, pause), the music
// ducked under an effect, a ceiling no sample passes, and each sound's place.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/mixer.hpp"

namespace pf {
namespace {

// Each test builds its own Mixer, starts voices on generated sine clips, pulls stereo blocks out
// through mix() and measures them by rms, peak or the step between neighbouring samples. The mixer
// keeps its fades and voice positions from one mix() call to the next, so a call whose result is
// dropped still matters: it moves time past a fade before the next measurement.
constexpr int kRate = 44100;

// A loud sine, a whole number of cycles long, so it loops without a seam of its own.
std::shared_ptr<const MonoSamples> sine(double hz, double seconds, float level) {
    auto s = std::make_shared<MonoSamples>(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s->size(); ++i)
        (*s)[i] = std::int16_t(std::lround(level * 32767 * std::sin(2 * 3.14159265358979 * hz * double(i) / kRate)));
    return s;
}

struct Block {
    std::vector<std::int16_t> frames;
    float rms(int channel) const {
        double sum = 0;
        // Left and right samples alternate, so starting at the channel number (0 left, 1 right)
        // and stepping by 2 stays in one channel. The divisor is the frame count, half the vector,
        // so an empty block would give 0 / 0.
        for (std::size_t i = std::size_t(channel); i < frames.size(); i += 2) sum += double(frames[i]) * frames[i];
        return float(std::sqrt(sum / double(frames.size() / 2)) / 32768);
    }
    int peak() const {
        int p = 0;
        // Taken as int, -32768 counts as 32768, a magnitude that does not fit in 16 bits.
        for (std::int16_t s : frames) p = std::max(p, std::abs(int(s)));
        return p;
    }
};

Block mix(Mixer& m, double seconds) {
    // Two values per frame: 0.2 s is 8820 frames, so 17640 values, while Mixer::mix is given the
    // frame count.
    Block b{std::vector<std::int16_t>(std::size_t(seconds * kRate) * 2)};
    m.mix(b.frames.data(), int(b.frames.size() / 2));
    return b;
}

// The biggest step between two samples of one channel, as a share of full scale (both directions: 2).
double biggestJump(const std::vector<std::int16_t>& all) {
    int jump = 0;
    // The sample two places back is the previous one of the same channel. A swing from -32768 to
    // 32767 is 65535, which comes out just under 1.
    for (std::size_t i = 2; i < all.size(); ++i) jump = std::max(jump, std::abs(all[i] - all[i - 2]));
    return jump / 65536.0;
}

TEST(Mixer, NothingEverJumpsByAThirdOfFullScale) {
    // A 200 Hz tone at full level steps by under 0.03 of full scale a sample; only an edge could make a click.
    struct Case {
        const char* what;
        void (*act)(Mixer&, int voice);
    };
    const Case cases[] = {
        {"a loop stopped mid-wave", [](Mixer& m, int v) { m.stop(v); }},
        {"mute", [](Mixer& m, int) { m.setMasterGain(0); }},
        {"pause", [](Mixer& m, int) { m.setPaused(true); }},
        {"a hard pan", [](Mixer& m, int v) { m.setPan(v, 1); }},
    };
    for (const Case& c : cases) {
        Mixer m(kRate);
        m.setMasterGain(Mixer::kMasterGain);
        const int v = m.play(sine(200, 1, 0.9f), {.loop = true, .gain = 1});
        std::vector<std::int16_t> all = mix(m, 0.2).frames;
        c.act(m, v);
        std::vector<std::int16_t> after = mix(m, 0.2).frames;
        // Joined into one run, so the step across the moment of the action is measured too; two
        // separate blocks would hide it.
        all.insert(all.end(), after.begin(), after.end());
        EXPECT_LT(biggestJump(all), 1.0 / 3) << c.what;
        // The tone's own steepest step is about 0.9 * 32767 * 2 * pi * 200 / 44100 = 840, or 0.013
        // in this measure, so 0.05 leaves room for a fade but not for an edge.
        EXPECT_LT(biggestJump(all), 0.05) << c.what;
    }
}

TEST(Mixer, ALoopFadesInAndAStoppedSoundFadesOutOverAFewTensOfMilliseconds) {
    Mixer m(kRate);
    const int v = m.play(sine(441, 1, 0.5f), {.loop = true, .gain = 1});
    // Initialised left to right: first covers 0 to 10 ms and rest the 100 ms after it.
    const Block first = mix(m, 0.01), rest = mix(m, 0.1);
    EXPECT_LT(first.rms(0), rest.rms(0) * 0.4f) << "the first 10 ms are still coming in";
    m.stop(v);
    // The handle stops counting as playing at once, although the next block still carries the
    // fading sound.
    EXPECT_FALSE(m.playing(v));
    const Block going = mix(m, 0.01);
    EXPECT_GT(going.rms(0), 0.05f) << "a stop is not a cut";
    mix(m, Mixer::kStopFade);
    EXPECT_EQ(m.voicesPlaying(), 0);
    EXPECT_EQ(mix(m, 0.05).peak(), 0);
}

TEST(Mixer, TheMusicDucksUnderAnEffectAndComesBackAfter) {
    Mixer m(kRate);
    m.play(sine(220, 1, 0.3f), {.loop = true, .music = true, .gain = 1});
    mix(m, 0.2);
    // 0.1 s holds 22 whole cycles of 220 Hz, so the rms does not depend on where in the wave the
    // block starts.
    const float alone = mix(m, 0.1).rms(0);
    const int effect = m.play(sine(880, 1, 0.0f), {.loop = true, .gain = 1});  // silent: only the music is measured
    mix(m, 0.15);
    EXPECT_NEAR(mix(m, 0.1).rms(0) / alone, Mixer::kDuckedMusic, 0.03);
    m.stop(effect);
    mix(m, 1.5);
    EXPECT_NEAR(mix(m, 0.1).rms(0) / alone, 1.0f, 0.02);
}

TEST(Mixer, AnEffectAtNoVolumeDucksNothing) {
    Mixer m(kRate);
    m.play(sine(220, 1, 0.3f), {.loop = true, .music = true, .gain = 1});
    // The reverse of the silent clip at gain 1 above: these samples are loud but the gain is 0.
    // Together the two tests show that ducking follows a voice's gain, not its samples.
    m.play(sine(880, 1, 0.5f), {.loop = true, .gain = 0});
    mix(m, 0.3);
    EXPECT_FLOAT_EQ(m.musicDuck(), 1.0f);
}

TEST(Mixer, NoSamplePassesTheCeilingHoweverManySoundsPileUp) {
    Mixer m(kRate);
    m.setMasterGain(Mixer::kMasterGain);
    for (int k = 0; k < 8; ++k) m.play(sine(200 + 50 * k, 1, 0.9f), {.gain = 1, .pan = k % 2 ? 0.6f : -0.6f});
    const Block b = mix(m, 0.5);
    EXPECT_LE(b.peak(), int(Mixer::kCeiling * 32767) + 1);
    // Without a lower bound, a mix that was simply too quiet would pass the ceiling check.
    EXPECT_GT(b.peak(), int(Mixer::kCeiling * 32767 * 0.95f)) << "loud, just under the ceiling";
    EXPECT_LT(biggestJump(b.frames), 1.0 / 3);
}

TEST(Mixer, ASoundIsPlacedLeftOrRightAndTheMiddleIsEven) {
    struct Case {
        float pan;
        float leftOverRight;  // at least, or at most when below 1
    };
    for (const Case c : {Case{-0.6f, 3.0f}, Case{0.0f, 1.0f}, Case{0.6f, 1 / 3.0f}}) {
        Mixer m(kRate);
        m.play(sine(441, 1, 0.3f), {.gain = 1, .pan = c.pan});
        const Block b = mix(m, 0.2);
        const float ratio = b.rms(0) / b.rms(1);
        if (c.leftOverRight > 1) {
            EXPECT_GT(ratio, c.leftOverRight) << c.pan;
        } else if (c.leftOverRight < 1) {
            EXPECT_LT(ratio, c.leftOverRight) << c.pan;
        } else {
            EXPECT_NEAR(ratio, 1.0f, 1e-3f) << c.pan;
        }
    }
}

TEST(Mixer, MuteSilencesEverythingAndPauseHoldsEachSoundWhereItWas) {
    Mixer m(kRate);
    m.play(sine(441, 0.5, 0.5f), {.gain = 1});
    m.setMasterGain(0);
    mix(m, Mixer::kMasterFade);
    EXPECT_EQ(mix(m, 0.1).peak(), 0);
    m.setMasterGain(1);
    m.setPaused(true);
    mix(m, 1.0);  // longer than the clip: a paused one-shot is held, not used up
    EXPECT_EQ(m.voicesPlaying(), 1);
    m.setPaused(false);
    // Lets the sound come back up after the pause before it is measured. The two blocks use 0.1 s
    // of the half-second clip.
    mix(m, 0.05);
    EXPECT_GT(mix(m, 0.05).rms(0), 0.1f);
    EXPECT_EQ(m.play(nullptr, {}), -1);
}

TEST(Mixer, EveryVoiceBusyRefusesTheNextAndAStaleHandleDoesNothing) {
    Mixer m(kRate);
    auto clip = sine(441, 0.5, 0.1f);
    // Handles are above 0, as asserted below, so 0 can stand for none yet.
    int first = 0;
    for (int k = 0; k < Mixer::kVoices; ++k) {
        const int v = m.play(clip, {.loop = true});
        ASSERT_GT(v, 0);
        if (!first) first = v;
    }
    EXPECT_EQ(m.play(clip, {}), -1);
    m.stop(first);
    // Time for the stopped voice to fade out and give up its place, since every other voice loops
    // on.
    mix(m, 0.1);
    const int later = m.play(clip, {.loop = true});
    ASSERT_GT(later, 0);
    // The later sound can only have taken the place first gave up, so a handle must name one play
    // and not just a place; otherwise this would stop the wrong sound.
    m.stop(first);
    EXPECT_TRUE(m.playing(later));
}

}  // namespace
}  // namespace pf
