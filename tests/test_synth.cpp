#include "platform/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/sounds.hpp"
#include "tests/game_content.hpp"

namespace pf {
namespace {

constexpr double kFullScale = 32767.0;
constexpr int kNearSilence = 33;  // 0.1% of full scale

double dbfs(double level) { return 20.0 * std::log10(level / kFullScale); }

int peakOf(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (std::int16_t x : s) peak = std::max(peak, std::abs(int(x)));
    return peak;
}

double rmsOf(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t x : s) sum += double(x) * x;
    return std::sqrt(sum / double(s.size()));
}

// The difference at sample i of a clip played as a loop, so i = 0 spans the seam.
double differenceAt(const std::vector<std::int16_t>& s, std::size_t i, int order) {
    const std::size_t n = s.size();
    const double here = s[i], before = s[(i + n - 1) % n], after = s[(i + 1) % n];
    return order == 1 ? std::abs(here - before) : std::abs(after - 2 * here + before);
}

// Mean size of the first (order 1) or second (order 2) difference between neighbouring samples, around the loop.
double meanDifference(const std::vector<std::int16_t>& s, int order) {
    double sum = 0;
    for (std::size_t i = 0; i < s.size(); ++i) sum += differenceAt(s, i, order);
    return sum / double(s.size());
}

// Synthesizing the music takes a few tens of milliseconds, so each clip is made once for the whole suite.
const SoundClip& clipNamed(const std::string& name) {
    static std::map<std::string, SoundClip> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, gameSounds().synthesize(name)).first;
    return it->second;
}

// A looping clip plays its last sample and then its first: across that seam neither the step between samples
// nor its change (a kink, which a cut-off note makes) may stand out from the rest of the clip.
void expectSeamless(const SoundClip& clip) {
    const auto& s = clip.samples;
    for (int order : {1, 2}) {
        const double typical = meanDifference(s, order);
        for (std::size_t i : {s.size() - 1, std::size_t(0)})
            EXPECT_LE(differenceAt(s, i, order), 4.0 * typical)
                << clip.name << " at " << clip.sampleRate << " Hz, difference of order " << order << " at " << i;
    }
}

// A one-shot clip must start and end in silence, or it clicks.
void expectQuietEnds(const SoundClip& clip) {
    EXPECT_LE(std::abs(int(clip.samples.front())), kNearSilence) << clip.name << " at " << clip.sampleRate << " Hz";
    EXPECT_LE(std::abs(int(clip.samples.back())), kNearSilence) << clip.name << " at " << clip.sampleRate << " Hz";
}

struct GameSound {
    const char* name;
    bool loops;
};

// Every sound the scenes ask for, and whether they hold it looping.
const std::vector<GameSound> kGameSounds = {
    {"music_menu", true}, {"music_work", true}, {"spray", true},   {"towel", true},
    {"dryer", true},      {"laser", true},      {"stars", false},  {"power_on", false},
    {"tap", false},       {"whoosh", false},    {"camera", false}, {"unlock", false},
};

TEST(Synth, OffersEverySoundTheGamePlays) {
    const std::set<std::string> names(gameSounds().names().begin(), gameSounds().names().end());
    EXPECT_EQ(names.size(), gameSounds().names().size()) << "a name is listed twice";
    for (const GameSound& sound : kGameSounds) {
        EXPECT_TRUE(names.count(sound.name)) << sound.name;
        ASSERT_TRUE(gameSounds().knows(sound.name)) << sound.name;
        EXPECT_EQ(clipNamed(sound.name).loops, sound.loops) << sound.name;
    }
}

TEST(Synth, AddingTheGamesSoundsAgainChangesNothing) {
    SoundBook book = gameSounds();
    registerGameSounds(book);
    EXPECT_EQ(book.names(), gameSounds().names());
    EXPECT_EQ(book.synthesize("tap").samples, clipNamed("tap").samples);
}

// Each book holds only its own sounds, and a recipe of a name it has replaces the old one in place.
TEST(Synth, ABookKnowsOnlyTheSoundsAddedToIt) {
    SoundBook book;
    EXPECT_FALSE(book.knows("tap"));
    EXPECT_THROW(book.synthesize("tap"), std::invalid_argument);
    auto quiet = [](int, long long n) { return std::vector<float>(std::size_t(n), 0.0f); };
    book.add({"hum", 0.5, true, -6, 0, quiet});
    book.add({"beep", 0.1, false, -6, 0.01, quiet});
    book.add({"hum", 0.25, true, -6, 0, quiet});
    EXPECT_EQ(book.names(), (std::vector<std::string>{"hum", "beep"}));
    EXPECT_EQ(book.seconds("hum"), 0.25);
    EXPECT_FALSE(SoundBook().knows("hum"));
    EXPECT_TRUE(gameSounds().knows("tap"));
    EXPECT_FALSE(gameSounds().knows("hum"));
}

TEST(Synth, RejectsUnknownNamesNamingThem) {
    for (const std::string name : {"", "Tap", "tap ", "Music", "explosion"}) {
        EXPECT_FALSE(gameSounds().knows(name)) << '"' << name << '"';
        try {
            gameSounds().synthesize(name);
            ADD_FAILURE() << '"' << name << "\" synthesized";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find('"' + name + '"'), std::string::npos) << e.what();
        }
        EXPECT_THROW(gameSounds().seconds(name), std::invalid_argument) << '"' << name << '"';
    }
}

TEST(Synth, RejectsSampleRatesItCannotRender) {
    for (int rate : {0, -44100, 7999, 192001}) EXPECT_THROW(gameSounds().synthesize("tap", rate), std::invalid_argument) << rate;
}

TEST(Synth, MusicIsASoftLoopOfUsefulLength) {
    for (const std::string name : {"music_menu", "music_work"}) {
        const SoundClip& clip = clipNamed(name);
        EXPECT_TRUE(clip.loops) << name;
        EXPECT_GE(gameSounds().seconds(name), 16.0) << name;
        EXPECT_LE(gameSounds().seconds(name), 24.0) << name;
        EXPECT_NEAR(dbfs(peakOf(clip.samples)), -10.0, 2.0) << name;
    }
}

class EachSound : public testing::TestWithParam<std::string> {};

TEST_P(EachSound, LastsAsLongAsSoundSecondsSays) {
    const SoundClip& clip = clipNamed(GetParam());
    EXPECT_EQ(clip.name, GetParam());
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_NEAR(double(clip.samples.size()), gameSounds().seconds(GetParam()) * 44100.0, 1.0);
}

TEST_P(EachSound, IsAudibleWithHeadroomAndNoOffset) {
    const auto& s = clipNamed(GetParam()).samples;
    ASSERT_FALSE(s.empty());
    EXPECT_GT(dbfs(rmsOf(s)), -40.0) << "too quiet to hear";
    EXPECT_LT(dbfs(peakOf(s)), -1.0) << "too close to clipping";
    double sum = 0;
    for (std::int16_t x : s) sum += x;
    EXPECT_LT(std::abs(sum / double(s.size())), 0.002 * kFullScale) << "DC offset";
}

TEST_P(EachSound, IsTheSameEveryTime) { EXPECT_EQ(gameSounds().synthesize(GetParam()).samples, clipNamed(GetParam()).samples); }

TEST_P(EachSound, LoopsSeamlesslyOrStartsAndEndsInSilence) {
    const SoundClip& clip = clipNamed(GetParam());
    if (clip.loops)
        expectSeamless(clip);
    else
        expectQuietEnds(clip);
}

TEST_P(EachSound, KeepsItsLengthAndShapeAtOtherSampleRates) {
    for (int rate : {22050, 48000}) {
        const SoundClip clip = gameSounds().synthesize(GetParam(), rate);
        EXPECT_EQ(clip.sampleRate, rate);
        EXPECT_NEAR(double(clip.samples.size()), gameSounds().seconds(GetParam()) * rate, 1.0) << rate;
        EXPECT_LT(dbfs(peakOf(clip.samples)), -1.0) << rate;
        if (clip.loops)
            expectSeamless(clip);
        else
            expectQuietEnds(clip);
    }
}

INSTANTIATE_TEST_SUITE_P(AllSounds, EachSound, testing::ValuesIn(gameSounds().names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace pf
