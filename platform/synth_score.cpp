/*
 * Records a loop as timed notes, echoes and noise grains, then makes it as one whole wave or in
 * blocks that carry on round the loop. Adding material only stores it and checks that it fits.
 * Score::render mixes straight from those records, while ScoreStream keeps its own copy and
 * carries oscillators, noise and recent lead samples from block to block. Both mix lead, echoes,
 * notes, then grains, because float sums depend on their order. The medley versions join such
 * loops end to end, fading each at its ends.
 */
#include "platform/synth_score.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace pf::synth {
namespace {

void fitsTheLoop(long long length, long long loop, const char* what) {
    // overlaps() looks back to one earlier start only, so an item that would sound over its own
    // next round cannot be streamed.
    if (length > loop)
        throw std::invalid_argument(std::string("a ") + what + " of " + std::to_string(length) +
                                    " samples is longer than its loop of " + std::to_string(loop));
}

// Where an item of `length` samples starting at `at` in a loop of n meets the samples pos..pos+count: the part
// going on from before pos (from its sample `from`), then the part starting within, each as (offset, from, count).
template <typename Add>
void overlaps(long long at, long long length, long long n, long long pos, long long count, Add add) {
    // Needs at and pos within 0..n-1 and a block that stops at the loop's end. With n 1000, at
    // 900, length 300 and pos 0, from is -900, then 100: the block opens on the item's sample 100.
    long long from = pos - at;
    if (from < 0) from += n;
    if (from < length) add(0, from, std::min(count, length - from));
    // Strictly greater, since at == pos was handled above with from 0. A long item can meet one
    // block twice, its tail first and then its new start.
    if (at > pos && at - pos < count) add(at - pos, 0, std::min(count - (at - pos), length));
}

}  // namespace

// At least one sample, because n_ is a divisor and a medley part must have some length to move
// past.
Score::Score(int sampleRate, long long samples) : sr_(sampleRate), n_(std::max(1LL, samples)) {}

int Score::voice(Voice v) {
    voices_.push_back(std::move(v));
    return int(voices_.size()) - 1;
}

Score::Played Score::played(int voice, double start, double gate, double hz, float gain) const {
    // An unknown voice throws here through at(), so rendering can index voices_ unchecked.
    fitsTheLoop(shapeNote(sr_, voices_.at(std::size_t(voice)), gate, hz).total, n_, "note");
    return {voice, start, gate, hz, gain, std::llround(start * sr_) % n_};
}

void Score::lead(int voice, double start, double gate, double hz, float gain) {
    lead_.push_back(played(voice, start, gate, hz, gain));
}

void Score::note(int voice, double start, double gate, double hz, float gain) {
    notes_.push_back(played(voice, start, gate, hz, gain));
}

void Score::echoes(long long delay, float first, float ratio, int repeats) {
    echoes_.push_back({delay, first, ratio, repeats});
}

void Score::hit(Noise& noise, double start, double decay, double lowHz, double highHz, float gain) {
    const NoiseHit burst(sr_, noise, decay, lowHz, highHz);
    fitsTheLoop(burst.length(), n_, "noise grain");
    // The state is stored before the loop below moves the caller's noise on by one value per
    // sample; rendering replays the grain from it.
    grains_.push_back({noise.state(), start, decay, lowHz, highHz, gain, std::llround(start * sr_) % n_});
    for (long long i = 0; i < burst.length(); ++i) noise.next();
}

Wave Score::render() const {
    Wave lead = silence(n_);
    for (const Played& p : lead_) addNote(lead, true, sr_, voices_[std::size_t(p.voice)], p.start, p.gate, p.hz, p.gain);
    Wave mix = lead;
    // Echoes read the dry lead and add to the mix, so they are not echoed again themselves.
    for (const Echo& e : echoes_) addLoopEchoes(mix, lead, e.delay, e.first, e.ratio, e.repeats);
    lead = Wave();
    for (const Played& p : notes_) addNote(mix, true, sr_, voices_[std::size_t(p.voice)], p.start, p.gate, p.hz, p.gain);
    for (const Grain& g : grains_) {
        Noise noise(g.noise);
        addNoiseHit(mix, true, sr_, noise, g.start, g.decay, g.lowHz, g.highHz, g.gain);
    }
    return mix;
}

// Scratch has two halves: the lead block being summed, and the single note being added to it.
ScoreStream::ScoreStream(Score score) : score_(std::move(score)), scratch_(std::size_t(2 * kChunk)) {
    const int sr = score_.sr_;
    auto sounding = [&](const std::vector<Score::Played>& from, std::vector<Sounding>& to) {
        for (const Score::Played& p : from) {
            NoteShape shape = shapeNote(sr, score_.voices_[std::size_t(p.voice)], p.gate, p.hz);
            if (shape.total > 0) to.push_back({p.at, p.gain, shape, shape});
        }
    };
    sounding(score_.lead_, lead_);
    sounding(score_.notes_, notes_);
    for (const Score::Grain& g : score_.grains_) {
        const NoiseHit hit(sr, Noise(g.noise), g.decay, g.lowHz, g.highHz);
        grains_.push_back({g.at, g.gain, hit, hit});
    }
    for (const Score::Echo& e : score_.echoes_) {
        float gain = e.first;
        // Gain is multiplied up step by step as in addLoopEchoes, so the rounding matches. The
        // shift is taken round the loop: a delay of 400 in a loop of 1000 gives 400, 800, then
        // 200.
        for (int r = 1; r <= e.repeats; ++r, gain *= e.ratio) {
            taps_.push_back({(e.delay * r) % score_.n_, gain});
            longestShift_ = std::max(longestShift_, taps_.back().shift);
        }
    }
    // The echoes at the loop's start are of its end: the lead is made that far ahead of what is heard.
    ring_.assign(std::size_t(longestShift_ + kChunk), 0.0f);
    // Leaves made_ at longestShift_, so even the first block's furthest echo reads from index 0 or
    // later.
    for (long long pos = score_.n_ - longestShift_; pos < score_.n_;) {
        const long long count = std::min(kChunk, score_.n_ - pos);
        makeLead(pos, count);
        pos += count;
    }
}

void ScoreStream::addNote(Sounding& s, long long from, float* out, long long count) {
    // Going backwards means the loop has come round and the note begins again.
    if (from < s.next) {
        s.shape = s.start;
        s.next = 0;
    }
    if (from > s.next) {  // a note first heard part way through (its tail round the loop's start)
        for (NoteShape::Tone& t : s.shape.tones) {
            // One multiplication per skipped sample, not a power, to get the same rounding as
            // addTone, which also stops at the tone's length.
            for (long long i = std::min(s.next, t.length); i < std::min(from, t.length); ++i) t.env *= t.fall;
            // Phase starts at 0 and wraps at 32 bits, so it can be jumped to exactly.
            t.phase = std::uint32_t(std::uint64_t(t.step) * std::uint64_t(from));
        }
    }
    float* note = scratch_.data() + kChunk;
    std::fill(note, note + count, 0.0f);
    for (NoteShape::Tone& t : s.shape.tones) addTone(t, from, note, count);
    shapeEnds(s.shape, from, note, count);
    for (long long j = 0; j < count; ++j) out[j] += s.gain * note[j];
    s.next = from + count;
}

void ScoreStream::addNotes(std::vector<Sounding>& notes, long long pos, float* out, long long count) {
    for (Sounding& s : notes)
        overlaps(s.at, s.shape.total, score_.n_, pos, count,
                 [&](long long offset, long long from, long long c) { addNote(s, from, out + offset, c); });
}

void ScoreStream::addGrain(Crackle& c, long long from, float* out, long long count) {
    if (from < c.next) {
        c.hit = c.start;
        c.next = 0;
    }
    // Skipped samples still have to be made, as the noise and both filters depend on every earlier
    // one.
    for (; c.next < from; ++c.next) c.hit.next(c.next, c.gain);
    for (long long j = 0; j < count; ++j) out[j] += c.hit.next(from + j, c.gain);
    c.next = from + count;
}

void ScoreStream::makeLead(long long pos, long long count) {
    float* lead = scratch_.data();
    std::fill(lead, lead + count, 0.0f);
    addNotes(lead_, pos, lead, count);
    const std::size_t size = ring_.size();
    // made_ counts on for ever and its remainder is the write position. The ring holds the longest
    // shift plus a full chunk, so a new block never overwrites a sample its own echoes still need.
    std::size_t r = std::size_t(made_ % (long long)size);
    for (long long j = 0; j < count; ++j, r = r + 1 == size ? 0 : r + 1) ring_[r] = lead[j];
    made_ += count;
}

void ScoreStream::add(float* out, long long count) {
    const long long n = score_.n_, size = (long long)ring_.size();
    while (count > 0) {
        // Stops at the loop's end as overlaps() requires: at 900 of 1000, a request for 300
        // becomes 100, then 200 from position 0.
        const long long c = std::min({count, kChunk, n - pos_});
        makeLead(pos_, c);
        const long long first = made_ - c;  // the ring's sample at pos_
        auto echo = [&](long long shift, auto add) {
            std::size_t r = std::size_t((first - shift) % size);
            for (long long j = 0; j < c; ++j, r = r + 1 == std::size_t(size) ? 0 : r + 1) add(out[j], ring_[r]);
        };
        echo(0, [](float& o, float x) { o += x; });
        for (const Tap& t : taps_) echo(t.shift, [&](float& o, float x) { o += t.gain * x; });
        addNotes(notes_, pos_, out, c);
        for (Crackle& g : grains_)
            overlaps(g.at, g.hit.length(), n, pos_, c,
                     [&](long long offset, long long from, long long k) { addGrain(g, from, out + offset, k); });
        pos_ = (pos_ + c) % n;
        out += c;
        count -= c;
    }
}

long long Medley::samples() const {
    long long n = 0;
    for (const Score& s : parts) n += s.samples();
    return n;
}

namespace {

// The gain of the meeting fades at sample q of a part of len samples, applied as a whole part is faded: the
// fade of the nearer end first.
float fadeAt(float x, long long q, long long len, long long fade) {
    // With len 150 and fade 100, sample 60 is 60 from one end and 89 from the other, so both fades
    // apply: 0.6, then 0.89. A fade of 0 changes nothing.
    const long long a = std::min(q, len - 1 - q), b = std::max(q, len - 1 - q);
    if (a < fade) x *= float(a) / float(fade);
    if (b < fade) x *= float(b) / float(fade);
    return x;
}

}  // namespace

Wave Medley::render() const {
    Wave w;
    w.reserve(std::size_t(samples()));  // one part's working copies at a time beside it
    for (const Score& s : parts) {
        Wave part = s.render();
        const long long len = (long long)part.size();
        for (long long q = 0; q < len; ++q) part[std::size_t(q)] = fadeAt(part[std::size_t(q)], q, len, fade);
        w.insert(w.end(), part.begin(), part.end());
    }
    return w;
}

MedleyStream::MedleyStream(const Medley& medley) : fade_(medley.fade), samples_(medley.samples()) {
    for (const Score& s : medley.parts) {
        parts_.emplace_back(s);
        lengths_.push_back(s.samples());
    }
}

void MedleyStream::render(float* out, long long count) {
    // ScoreStream::add sums into the buffer, so it must start at zero; with no parts it stays
    // silent.
    std::fill(out, out + count, 0.0f);
    while (count > 0 && !parts_.empty()) {
        const long long len = lengths_[part_];
        const long long c = std::min(count, len - at_);
        parts_[part_].add(out, c);
        for (long long j = 0; j < c; ++j) out[j] = fadeAt(out[j], at_ + j, len, fade_);
        at_ += c;
        // The part's stream has wrapped to its own start too, so its next turn begins there with
        // echoes of its end.
        if (at_ == len) {
            at_ = 0;
            part_ = (part_ + 1) % parts_.size();
        }
        out += c;
        count -= c;
    }
}

}  // namespace pf::synth
