#include "platform/synth_blocks.hpp"

namespace pf::synth {

Wave silence(long long n) { return Wave(static_cast<std::size_t>(n), 0.0f); }

Wave noiseWave(long long n, std::uint32_t seed) {
    Noise noise(seed);
    Wave w = silence(n);
    for (float& x : w) x = noise.next();
    return w;
}

// A one-pole low-pass run twice around a loop, so the state it carries across the seam is the loop's own.
void loopLowpass(Wave& w, float coeff) {
    float y = 0;
    for (float x : w) y += coeff * (x - y);
    for (float& x : w) x = y += coeff * (x - y);
}

void loopBandpass(Wave& w, int sr, double lowHz, double highHz, int highPoles) {
    Wave lows = w;
    loopLowpass(lows, lowpassCoeff(lowHz, sr));
    for (std::size_t i = 0; i < w.size(); ++i) w[i] -= lows[i];
    for (int p = 0; p < highPoles; ++p) loopLowpass(w, lowpassCoeff(highHz, sr));
}

void scaleToRms(Wave& w, float rms) {
    double sum = 0;
    for (float x : w) sum += double(x) * x;
    const double now = std::sqrt(sum / double(std::max<std::size_t>(1, w.size())));
    if (now <= 0) return;
    for (float& x : w) x = float(x * (rms / now));
}

// Adds echoes of a looping track, folding them around the loop: each repeat is `ratio` times the last.
void addLoopEchoes(Wave& to, const Wave& dry, long long delay, float first, float ratio, int repeats) {
    const long long n = (long long)dry.size();
    float gain = first;
    for (int r = 1; r <= repeats; ++r, gain *= ratio) {
        const std::size_t shift = std::size_t((delay * r) % n);
        for (std::size_t i = 0; i < shift; ++i) to[i] += gain * dry[i + dry.size() - shift];
        for (std::size_t i = shift; i < dry.size(); ++i) to[i] += gain * dry[i - shift];
    }
}

NoteShape shapeNote(int sr, const Voice& voice, double gate, double hz) {
    NoteShape s;
    s.attack = std::max(1LL, std::llround(voice.attack * sr));
    s.gateEnd = std::llround(gate * sr);
    s.release = std::max(1LL, std::llround(voice.release * sr));
    double longest = 0;
    for (const Partial& p : voice.partials) longest = std::max(longest, p.decay);
    // Past 9.2 time constants a partial is below -80 dB.
    s.total = std::min(s.gateEnd + s.release, s.attack + std::llround(longest * 9.2 * sr));
    for (const Partial& p : voice.partials) {
        const double partialHz = hz * p.ratio;
        if (partialHz >= 0.45 * sr) continue;  // would alias
        // The voice's one-pole low-pass, applied as its gain at each partial's frequency: exact for a sine.
        const double tone = 1.0 / std::sqrt(1.0 + (partialHz / voice.lowpassHz) * (partialHz / voice.lowpassHz));
        s.tones.push_back({.step = phaseStep(partialHz, sr),
                           .env = float(p.gain * tone),
                           .fall = decayPerSample(p.decay, sr),
                           .length = std::min(s.total, s.attack + std::llround(p.decay * 9.2 * sr))});
    }
    return s;
}

void addTone(NoteShape::Tone& tone, long long from, float* note, long long count) {
    const long long end = std::min(count, tone.length - from);
    // In locals: the note's samples could otherwise be the tone's own fields, as far as the compiler knows.
    std::uint32_t phase = tone.phase;
    float env = tone.env;
    const std::uint32_t step = tone.step;
    const float fall = tone.fall;
    for (long long i = 0; i < end; ++i) {
        note[i] += env * sineAt(phase);
        phase += step;
        env *= fall;
    }
    tone.phase = phase;
    tone.env = env;
}

void shapeEnds(const NoteShape& shape, long long from, float* note, long long count) {
    for (long long i = from; i < shape.attack && i < from + count; ++i)
        note[i - from] *= float(i) / float(shape.attack);
    for (long long i = std::max(from, shape.gateEnd); i < from + count; ++i)
        note[i - from] *= 1.0f - float(i - shape.gateEnd) / float(shape.release);
}

// Adds one note; in a looping track (wrap) the tail past the end sounds again from the start.
void addNote(Wave& w, bool wrap, int sr, const Voice& voice, double start, double gate, double hz, float gain) {
    NoteShape shape = shapeNote(sr, voice, gate, hz);
    const long long total = shape.total;
    if (total <= 0) return;
    Wave note = silence(total);
    for (NoteShape::Tone& t : shape.tones) addTone(t, 0, note.data(), total);
    shapeEnds(shape, 0, note.data(), total);
    const long long n = (long long)w.size();
    long long at = std::llround(start * sr);
    if (wrap) at %= n;
    for (long long i = 0; i < total; ++i, ++at) {
        if (at >= n) {
            if (!wrap) break;
            at -= n;
        }
        w[std::size_t(at)] += gain * note[std::size_t(i)];
    }
}

NoiseHit::NoiseHit(int sr, Noise noise, double decay, double lowHz, double highHz)
    : noise_(noise),
      lows_(lowpassCoeff(lowHz, sr)),
      highs_(lowpassCoeff(highHz, sr)),
      attack_(std::max(1LL, std::llround(0.002 * sr))),
      total_(attack_ + std::llround(decay * 7 * sr)),
      fall_(decayPerSample(decay, sr)) {}

float NoiseHit::next(long long i, float gain) {
    const float x = noise_.next();
    const float band = highs_(x - lows_(x));
    if (i >= attack_) env_ *= fall_;
    return gain * band * (i < attack_ ? float(i) / float(attack_) : env_);
}

// A burst of band-passed noise: shaker grains, shutter clicks.
void addNoiseHit(Wave& w, bool wrap, int sr, Noise& noise, double start, double decay, double lowHz, double highHz,
                 float gain) {
    const long long n = (long long)w.size();
    NoiseHit hit(sr, noise, decay, lowHz, highHz);
    long long at = std::llround(start * sr);
    if (wrap) at %= n;
    for (long long i = 0; i < hit.length(); ++i, ++at) {
        if (at >= n) {
            if (!wrap) break;
            at -= n;
        }
        w[std::size_t(at)] += hit.next(i, gain);
    }
    noise = hit.noise();
}

std::vector<Note> tune(std::initializer_list<Step> steps) {
    std::vector<Note> notes;
    int at = 0;
    for (const Step& s : steps) {
        if (s.key) notes.push_back({at, s.len, s.key});
        at += s.len;
    }
    return notes;
}

}  // namespace pf::synth
