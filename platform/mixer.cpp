/*
 * Mixes mono 16-bit voices into interleaved stereo, one block per call to mix. play and playStream
 * wrap their source in a voice, and start gives it a handle by which the other calls find it.
 * Stopping, panning, pausing and master gain only set targets; mix moves towards them sample by
 * sample, which avoids clicks. Within a block the gain rows are filled first, then each voice is
 * added to float rows, finished voices are dropped, and limit writes the result.
 */
#include "platform/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxHandle = 1 << 30;

// The step that covers 0 to 1 in the given time: 0.01 s at 48000 Hz gives 1/480. The floor of one
// sample makes a zero time a single jump.
float perSample(double seconds, int rate) { return float(1.0 / std::max(1.0, seconds * rate)); }
// The share of the remaining gap closed per sample; after the given time about 37% of the gap is
// left.
float smoothing(double seconds, int rate) { return float(1.0 - std::exp(-1.0 / (seconds * rate))); }

}  // namespace

// The steps are computed from rate_, so it has to be declared before them in the class. The floor
// of 8000 keeps the divisor in smoothing above zero.
Mixer::Mixer(int sampleRate)
    : rate_(std::max(8000, sampleRate)),
      masterStep_(perSample(kMasterFade, rate_)),
      duckDown_(smoothing(0.03, rate_)),
      duckUp_(smoothing(0.35, rate_)),
      limitRelease_(smoothing(0.25, rate_)),
      glide_(smoothing(0.02, rate_)) {
    // start refuses a voice beyond this number, so adding one never reallocates.
    voices_.reserve(kVoices);
}

// Equal power across the middle, the centre at full level on both sides.
void Mixer::place(Voice& v) {
    const double p = std::clamp(double(v.how.pan), -1.0, 1.0);
    // Pan -1 gives gains of 1.41 and 0, pan 0 gives 1 and 1, pan 1 gives 0 and 1.41; the squares
    // add up to 2 throughout.
    const double angle = (p + 1) * kPi / 4;
    v.toLeft = float(std::cos(angle) * std::sqrt(2.0));
    v.toRight = float(std::sin(angle) * std::sqrt(2.0));
}

// Searched by handle because mix removes voices and shifts the rest, so neither an index nor this
// pointer may be kept across calls.
Mixer::Voice* Mixer::find(int handle) {
    for (Voice& v : voices_)
        if (v.handle == handle) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(int handle) const {
    for (const Voice& v : voices_)
        if (v.handle == handle) return &v;
    return nullptr;
}

int Mixer::play(std::shared_ptr<const MonoSamples> clip, MixerPlay how) {
    // An empty looping clip would keep mixVoice going round without ever advancing.
    if (!clip || clip->empty()) return -1;
    Voice v;
    v.clip = std::move(clip);
    v.how = how;
    return start(std::move(v));
}

int Mixer::playStream(std::unique_ptr<SoundStream> stream, MixerPlay how) {
    if (!stream) return -1;
    Voice v;
    v.stream = std::move(stream);
    v.how = how;
    return start(std::move(v));
}

int Mixer::start(Voice v) {
    if (int(voices_.size()) >= kVoices) return -1;
    v.handle = nextHandle_;
    // Runs up to 2^30 and then back to 1, so a handle never overflows or meets the -1 that means
    // failure.
    nextHandle_ = nextHandle_ % kMaxHandle + 1;
    // A one-shot shapes its own start; a loop starts anywhere in its wave, so it fades in.
    if (v.how.loop) {
        v.fadeStep = perSample(kLoopFade, rate_);
    } else {
        v.fade = 1;
    }
    place(v);
    // A new voice starts at its place instead of gliding there.
    v.left = v.toLeft;
    v.right = v.toRight;
    voices_.push_back(std::move(v));
    return voices_.back().handle;
}

std::size_t Mixer::length(const Voice& v) { return v.stream ? std::size_t(v.stream->samples()) : v.clip->size(); }

// Only starts the fade, from whatever level the voice has now; mix removes it at zero. Until then
// it still takes up one of the kVoices places, though playing already answers false.
void Mixer::stop(int voice) {
    Voice* v = find(voice);
    if (!v || v->stopping) return;
    v->stopping = true;
    v->fadeStep = -perSample(kStopFade, rate_);
}

bool Mixer::playing(int voice) const {
    const Voice* v = find(voice);
    return v && !v->stopping;
}

int Mixer::voicesPlaying() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping; }));
}

void Mixer::setPan(int voice, float pan) {
    if (Voice* v = find(voice)) {
        v->how.pan = pan;
        place(*v);
    }
}

void Mixer::setMasterGain(float gain) { masterTarget_ = std::max(0.0f, gain); }

void Mixer::setPaused(bool paused) { paused_ = paused; }

// Adds the voice's next frames to the rows, a run of its samples at a time.
void Mixer::mixVoice(Voice& v, std::size_t frames) {
    const std::size_t len = length(v);
    const float* duck = duckRow_.data();
    float* left = left_.data();
    float* right = right_.data();
    // Each pass covers a run up to the end of the wave. A loop of 300 samples standing at 250,
    // asked for 512 frames, takes runs of 50, 300 and 162.
    for (std::size_t i = 0; i < frames;) {
        if (v.at >= len) {
            if (!v.how.loop) return;
            v.at = 0;
        }
        std::size_t count = std::min(frames - i, len - v.at);
        // A clip is read in place from the voice's position; a stream fills the shared row from
        // its start, so that one has no offset.
        const std::int16_t* s = v.clip ? v.clip->data() + v.at : streamRow_.data();
        if (v.stream) count = v.stream->read(streamRow_.data(), count);
        for (std::size_t k = 0; k < count; ++k, ++i) {
            if (v.fadeStep != 0) {
                v.fade = std::clamp(v.fade + v.fadeStep, 0.0f, 1.0f);
                if (v.fade >= 1 && !v.stopping) v.fadeStep = 0;  // faded in: it stays at 1
            }
            const float g = v.fade * v.how.gain * (v.how.music ? duck[i] : 1.0f);
            const float x = float(s[k]) * (1.0f / 32768.0f) * g;
            ++v.at;
            if (v.left != v.toLeft) v.left += (v.toLeft - v.left) * glide_;
            if (v.right != v.toRight) v.right += (v.toRight - v.right) * glide_;
            left[i] += x * v.left;
            right[i] += x * v.right;
            if (v.stopping && v.fade <= 0) return;
        }
    }
}

namespace {

// std::lround of a sample, without its call: float to double and half a step are exact here.
std::int16_t rounded(float x) {
    // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return std::int16_t(x >= 0 ? int(double(x) + 0.5) : -int(0.5 - double(x)));
}

}  // namespace

// Instant gain reduction to the ceiling, a slow way back: no sample passes it, no jump is added.
void Mixer::limit(std::int16_t* out, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        const float l = left_[i] * masterRow_[i], r = right_[i] * masterRow_[i];
        const float peak = std::max(std::abs(l), std::abs(r));
        // The gain recovers first and is checked after, so the ceiling has the last word. Both
        // sides share one gain, which keeps the balance: a peak of 2 halves the ceiling into the
        // gain, and the product is the ceiling again.
        limit_ += (1.0f - limit_) * limitRelease_;
        if (peak * limit_ > kCeiling) limit_ = kCeiling / peak;
        out[2 * i] = rounded(std::clamp(l * limit_, -1.0f, 1.0f) * 32767.0f);
        out[2 * i + 1] = rounded(std::clamp(r * limit_, -1.0f, 1.0f) * 32767.0f);
    }
}

void Mixer::mix(std::int16_t* out, int frames) {
    const std::size_t n = std::size_t(std::max(0, frames));
    const float target = paused_ ? 0.0f : masterTarget_;
    // Paused and fully ramped down: every voice holds its place.
    const bool hold = paused_ && master_ <= 0;
    if (hold || voices_.empty()) {
        // Silence: only the ramps and the limiter go on, each until it has settled.
        std::fill(out, out + 2 * n, std::int16_t(0));
        for (std::size_t i = 0; i < n && master_ != target; ++i) {
            if (master_ < target) master_ = std::min(target, master_ + masterStep_);
            if (master_ > target) master_ = std::max(target, master_ - masterStep_);
        }
        for (std::size_t i = 0; i < n && !hold; ++i) {
            const float next = duck_ + (1.0f - duck_) * (1.0f < duck_ ? duckDown_ : duckUp_);
            // Stops when the step has become too small to change the float, so a long silence
            // costs little.
            if (next == duck_) break;
            duck_ = next;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const float next = limit_ + (1.0f - limit_) * limitRelease_;
            if (next == limit_) break;
            limit_ = next;
        }
        return;
    }
    // Scratch rows kept between calls: the device's thread allocates only when a buffer grows.
    left_.assign(n, 0.0f);
    // The output rows must start at zero because voices add to them; the gain rows are overwritten
    // in full, so resizing is enough for them.
    right_.assign(n, 0.0f);
    masterRow_.resize(n);
    duckRow_.resize(n);
    streamRow_.resize(n);
    for (float& m : masterRow_) {
        if (master_ < target) master_ = std::min(target, master_ + masterStep_);
        if (master_ > target) master_ = std::max(target, master_ - masterStep_);
        m = master_;
    }
    bool effect = false;
    // Decided once per block. A silent or stopping effect does not hold the music down.
    for (const Voice& v : voices_) effect = effect || (!v.how.music && !v.stopping && v.how.gain > 0);
    const float duckTarget = effect ? kDuckedMusic : 1.0f;
    for (float& d : duckRow_) {
        // Falls with a time constant of 0.03 s and returns with 0.35 s, so music gives way quickly
        // and comes back gently.
        duck_ += (duckTarget - duck_) * (duckTarget < duck_ ? duckDown_ : duckUp_);
        d = duck_;
    }
    for (Voice& v : voices_) mixVoice(v, n);
    // Done after mixing, so a voice's last samples are heard. Its handle is then unknown, and stop
    // or setPan on it does nothing.
    std::erase_if(voices_, [](const Voice& v) {
        return (v.stopping && v.fade <= 0) || (!v.how.loop && v.at >= length(v));
    });
    limit(out, n);
}

}  // namespace pf
