// A loop written as notes instead of samples, so it can be made whole or block by block
// as it plays, the same samples either way: a part that echoes (the tune), notes over it
// and noise grains, in that order. A Medley plays scores one after another as one loop.
//
//   Score s(sr, n);
//   const int box = s.voice(musicBox);
//   s.lead(box, 0.0, 0.3, keyHz(76), 0.5f);   // echoed
//   s.echoes(delay, 0.28f, 0.4f, 3);
//   s.note(bass, 0.0, 0.5, keyHz(48), 0.42f);
//   s.hit(noise, 0.0, 0.028, 4500, 11000, 0.2f);
//   const Medley tune{{s}, 0};
//   Wave whole = tune.render();
//   MedleyStream stream(tune);
//   stream.render(block, 512);                 // the next 512 samples of the same, round the loop
//
// No note or grain may be longer than its loop (std::invalid_argument names it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/synth_blocks.hpp"

namespace pf::synth {

class Score {
public:
    Score(int sampleRate, long long samples);
    int sampleRate() const { return sr_; }
    long long samples() const { return n_; }

    int voice(Voice v);  // a handle for lead() and note()
    void lead(int voice, double start, double gate, double hz, float gain);
    // Echoes of the lead folded around the loop, each repeat `ratio` times the last.
    void echoes(long long delay, float first, float ratio, int repeats);
    void note(int voice, double start, double gate, double hz, float gain);
    // A grain of noise, taking its values from noise (which goes on past them, as addNoiseHit leaves it).
    void hit(Noise& noise, double start, double decay, double lowHz, double highHz, float gain);

    Wave render() const;

private:
    friend class ScoreStream;
    struct Played {
        int voice;
        double start, gate, hz;
        float gain;
        long long at;  // first sample in the loop
    };
    struct Grain {
        std::uint32_t noise;  // the noise's state at its first sample
        double start, decay, lowHz, highHz;
        float gain;
        long long at;
    };
    struct Echo {
        long long delay;
        float first, ratio;
        int repeats;
    };
    Played played(int voice, double start, double gate, double hz, float gain) const;

    int sr_;
    long long n_;
    std::vector<Voice> voices_;
    std::vector<Played> lead_, notes_;
    std::vector<Echo> echoes_;
    std::vector<Grain> grains_;
};

// One score made block by block, round its loop.
class ScoreStream {
public:
    static constexpr long long kChunk = 1024;  // the most samples made in one go

    explicit ScoreStream(Score score);
    // Adds the next count samples to out, round the loop.
    void add(float* out, long long count);

private:
    // A note as it sounds: where its partials have got to.
    struct Sounding {
        long long at;
        float gain;
        NoteShape shape, start;  // now, and as it begins
        long long next = 0;      // the sample of the note the shape's tones are at
    };
    struct Crackle {
        long long at;
        float gain;
        NoiseHit hit, start;
        long long next = 0;
    };
    struct Tap {
        long long shift;
        float gain;
    };

    void addNotes(std::vector<Sounding>& notes, long long pos, float* out, long long count);
    void addNote(Sounding& s, long long from, float* out, long long count);
    void addGrain(Crackle& c, long long from, float* out, long long count);
    void makeLead(long long pos, long long count);

    Score score_;
    std::vector<Sounding> lead_, notes_;
    std::vector<Crackle> grains_;
    std::vector<Tap> taps_;
    long long longestShift_ = 0;
    std::vector<float> ring_;  // the lead's last samples, which the echoes read
    long long made_ = 0;       // lead samples made since the stream began, the first at ring_[0]
    long long pos_ = 0;        // the next sample in the loop
    std::vector<float> scratch_;
};

// Scores played one after another as one loop, each faded in and out over `fade` samples where they meet.
struct Medley {
    std::vector<Score> parts;
    long long fade = 0;
    long long samples() const;
    Wave render() const;
};

class MedleyStream {
public:
    explicit MedleyStream(const Medley& medley);
    long long samples() const { return samples_; }
    void render(float* out, long long count);  // the next count samples, round the loop

private:
    std::vector<ScoreStream> parts_;
    std::vector<long long> lengths_;
    long long fade_;
    long long samples_;
    std::size_t part_ = 0;
    long long at_ = 0;  // in the part
};

}  // namespace pf::synth
