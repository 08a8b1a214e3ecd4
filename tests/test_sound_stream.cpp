// The music made a block at a time as it plays: the same samples as the whole clip, at
// every block edge, round the loop point and on into the next loop; and the mixer plays
// a stream as it plays the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mixer.hpp"
#include "platform/synth.hpp"
#include "platform/synth_score.hpp"
#include "tests/game_content.hpp"

namespace pf {
namespace {

using namespace synth;

// Uneven block sizes: single samples, the score's own chunk and the stream's ahead block and either side of them.
const std::vector<long long> kBlocks = {1, 7, 1023, ScoreStream::kChunk, 1025, 4095, SoundStream::kAhead, 4097, 9000};

// The first sample where the stream leaves the whole loop, -1 when none in `samples`.
long long firstDifference(const std::vector<std::int16_t>& whole, SoundStream& stream, long long samples) {
    const long long n = (long long)whole.size();
    std::vector<std::int16_t> block(9000);
    long long at = 0;
    for (std::size_t b = 0; at < samples; ++b) {
        const std::size_t got = stream.read(block.data(), std::size_t(kBlocks[b % kBlocks.size()]));
        if (got == 0) return at;
        for (std::size_t k = 0; k < got; ++k, ++at)
            if (block[k] != whole[std::size_t(at % n)]) return at;
    }
    return -1;
}

TEST(SoundStream, GivesTheWholeClipsSamplesAcrossEveryBlockEdgeAndRoundTheLoop) {
    const SoundBook& book = gameSounds();
    int streamed = 0;
    for (const std::string& name : book.names()) {
        if (!book.streams(name)) continue;
        ++streamed;
        const std::vector<std::int16_t> whole = book.synthesize(name).samples;
        std::unique_ptr<SoundStream> stream = book.stream(name);
        ASSERT_TRUE(stream) << name;
        EXPECT_EQ(stream->samples(), (long long)whole.size()) << name;
        const long long at = firstDifference(whole, *stream, (long long)whole.size() + 3 * 44100);
        if (at >= 0) {
            const SoundLevel level = book.measureLevel(name);
            char stated[96];
            std::snprintf(stated, sizeof stated, "{44100, %.17g, %.9gf}", level.mean, level.peak);
            ADD_FAILURE() << name << " leaves the whole clip at sample " << at << " of " << whole.size()
                          << "; if the score changed, its level is now " << stated;
        }
    }
    EXPECT_GE(streamed, 1) << "the music streams";
}

// A small loop where each hard case sits on an edge: a note and a grain ringing on past the loop's end into its
// start, echoes of the loop's end heard at its start, and two parts that fade where they meet.
Medley edgeCases() {
    constexpr int sr = 8000;
    Score a(sr, 3001);
    const int bell = a.voice({{{1.0, 1.0f, 0.05}, {2.7, 0.3f, 0.02}}, 0.002, 0.03, 3000});
    a.lead(bell, 0.0, 0.05, 440, 0.5f);
    a.lead(bell, 0.33, 0.1, 660, 0.4f);  // from sample 2640, 1040 samples long: round the end
    a.echoes(700, 0.5f, 0.5f, 3);         // the last repeat 2100 samples back
    a.note(bell, 0.2, 0.03, 220, 0.3f);
    a.note(bell, 0.37, 0.05, 330, 0.3f);
    Noise noise(7);
    for (double at : {0.0, 0.1, 0.36}) a.hit(noise, at, 0.01, 500, 2500, 0.2f);
    Score b(sr, 1500);
    const int low = b.voice({{{1.0, 1.0f, 0.1}}, 0.01, 0.02, 1000});
    b.note(low, 0.15, 0.04, 110, 0.6f);
    return {{a, b}, 40};
}

TEST(SoundStream, AScoreMadeInBlocksIsTheScoreMadeWhole) {
    const Medley medley = edgeCases();
    const Wave whole = medley.render();
    ASSERT_EQ((long long)whole.size(), medley.samples());
    for (long long block : {1LL, 2LL, 699LL, ScoreStream::kChunk, 1501LL, 4500LL}) {
        MedleyStream stream(medley);
        std::vector<float> out(static_cast<std::size_t>(block));
        const long long n = (long long)whole.size();
        for (long long at = 0; at < 3 * n; at += block) {
            stream.render(out.data(), block);
            for (long long k = 0; k < block; ++k)
                ASSERT_EQ(out[std::size_t(k)], whole[std::size_t((at + k) % n)]) << "blocks of " << block << ", sample "
                                                                                   << at + k;
        }
    }
}

TEST(SoundStream, ANoteOrGrainLongerThanItsLoopIsRefused) {
    Score s(8000, 400);
    const int v = s.voice({{{1.0, 1.0f, 0.5}}, 0.01, 0.2, 3000});
    EXPECT_THROW(s.note(v, 0.0, 0.1, 440, 1), std::invalid_argument);  // 0.1 s held and 0.2 s of release
    Noise noise(1);
    EXPECT_THROW(s.hit(noise, 0.0, 0.2, 500, 2000, 1), std::invalid_argument);
}

TEST(SoundStream, TheMixerPlaysAStreamAsItPlaysTheWholeClip) {
    const SoundBook& book = gameSounds();
    const std::string name = "music_menu";
    ASSERT_TRUE(book.streams(name));
    auto clip = std::make_shared<const MonoSamples>(book.synthesize(name).samples);
    Mixer whole(44100), streamed(44100);
    const MixerPlay how{.loop = true, .music = true, .gain = 0.8f, .pan = 0.3f};
    const int a = whole.play(clip, how);
    const int b = streamed.playStream(book.stream(name), how);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    auto tap = std::make_shared<const MonoSamples>(book.synthesize("tap").samples);
    std::vector<std::int16_t> x(2 * 9000), y(2 * 9000);
    const long long total = (long long)clip->size() + 44100;
    for (long long at = 0, i = 0; at < total; ++i) {
        const int frames = int(kBlocks[std::size_t(i) % kBlocks.size()]);
        if (i % 50 == 10) {  // the music ducks under an effect now and then
            whole.play(tap, {});
            streamed.play(tap, {});
        }
        whole.mix(x.data(), frames);
        streamed.mix(y.data(), frames);
        ASSERT_TRUE(std::equal(x.begin(), x.begin() + 2 * frames, y.begin())) << "frames from " << at;
        at += frames;
    }
    whole.stop(a);
    streamed.stop(b);
    whole.mix(x.data(), 4410);
    streamed.mix(y.data(), 4410);
    EXPECT_EQ(streamed.voicesPlaying(), 0);
    EXPECT_FALSE(streamed.playing(b));
}

}  // namespace
}  // namespace pf
