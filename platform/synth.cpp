/*
 * Keeps sound recipes and families in lists searched by name, and turns a recipe into 16-bit
 * samples. A whole clip is rendered as floats, finished (DC, fades, peak level) and then rounded.
 * A stream cannot look over its whole loop first, so it takes the mean and peak from the level
 * stated in the recipe and applies them block by block. Lookups hand out references and pointers
 * into the book's vectors, so adding a sound or family can leave earlier ones dangling.
 */
#include "platform/synth.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/synth_blocks.hpp"

namespace pf {
namespace {

double meanOf(const synth::Wave& w) {
    double mean = 0;
    for (float x : w) mean += x;
    return mean / double(w.size());
}

// The gain that brings peak to peakDb: for -6 dB and a peak of 2 it is 0.501 / 2, about 0.25. The
// peak must be above 0, which both callers check.
float scaleTo(double peakDb, float peak) { return float(std::pow(10.0, peakDb / 20.0)) / peak; }

std::int16_t toSample(float x) {
    // Rounds to the nearest step, so 0.5 gives 16384; the clamp is symmetric, so -32768 never
    // comes out.
    return std::int16_t(std::clamp(std::floor(x * 32767.0f + 0.5f), -32767.0f, 32767.0f));
}

long long samplesOf(const SoundRecipe& def, int sampleRate) {
    return std::max(1LL, std::llround(def.seconds * sampleRate));
}

// Removes any DC, shapes the ends of one-shot clips and sets the peak level.
void finish(synth::Wave& w, const SoundRecipe& def, int sr) {
    if (w.empty()) return;
    if (def.loops) {
        // A loop only has its mean subtracted: a filter starting from rest, or a fade, would make
        // its start differ from its end and click at the wrap.
        const double mean = meanOf(w);
        for (float& x : w) x = float(x - mean);
    } else {
        float lastIn = 0, lastOut = 0;
        for (float& x : w) {
            // A DC-blocking filter: a constant input of 1 comes out as 1, 0.995, 0.990 and so on
            // towards 0.
            const float out = x - lastIn + 0.995f * lastOut;
            lastIn = x;
            x = lastOut = out;
        }
        // The added 1 keeps the divisor above zero, and the minimum keeps a very short clip in
        // range. At 44100 Hz the fade is 89 samples.
        const std::size_t fadeIn = std::min(w.size(), std::size_t(std::llround(0.002 * sr)) + 1);
        for (std::size_t i = 0; i < fadeIn; ++i) w[i] *= float(i) / float(fadeIn);
        const std::size_t fadeOut = std::min(w.size(), std::size_t(std::llround(def.fadeOut * sr)) + 1);
        for (std::size_t i = 0; i < fadeOut; ++i) {
            const double u = double(i) / double(fadeOut);  // 0 on the last sample
            w[w.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(synth::kPi * u));
        }
    }
    // Measured after the DC removal and the fades, since both change the peak.
    float peak = 0;
    for (float x : w) peak = std::max(peak, std::abs(x));
    if (peak <= 0) return;
    const float scale = scaleTo(def.peakDb, peak);
    for (float& x : w) x *= scale;
}

}  // namespace

const SoundRecipe& SoundBook::recipe(std::string_view name) const {
    for (const SoundRecipe& c : recipes_)
        if (name == c.name) return c;
    throw std::invalid_argument("unknown sound: \"" + std::string(name) + "\"");
}

void SoundBook::add(SoundRecipe recipe) {
    for (SoundRecipe& c : recipes_) {
        if (c.name == recipe.name) {
            c = std::move(recipe);
            return;
        }
    }
    // The name is copied before the recipe is moved from; the other order could store an emptied
    // name.
    names_.push_back(recipe.name);
    recipes_.push_back(std::move(recipe));
}

const SoundBook::Family* SoundBook::family(std::string_view name) const {
    for (const Family& f : families_)
        if (name == f.name) return &f;
    return nullptr;
}

void SoundBook::addFamily(std::string name, std::vector<std::string> members) {
    // Every member is checked before the book changes, so a throw leaves it as it was. A family
    // cannot be a member, as only recipes are searched.
    for (const std::string& m : members) recipe(m);  // throws for a member never added
    if (members.empty()) throw std::invalid_argument("sound family \"" + name + "\" has no clips");
    for (Family& f : families_) {
        if (f.name == name) {
            f.members = std::move(members);
            return;
        }
    }
    families_.push_back({std::move(name), std::move(members)});
}

std::vector<std::string> SoundBook::members(std::string_view name) const {
    // A family hides a clip of the same name here and in seconds(), while synthesize() looks only
    // at clips.
    if (const Family* f = family(name)) return f->members;
    if (std::any_of(recipes_.begin(), recipes_.end(), [&](const SoundRecipe& c) { return name == c.name; }))
        return {std::string(name)};
    return {};
}

bool SoundBook::knows(std::string_view name) const { return !members(name).empty(); }

double SoundBook::seconds(std::string_view name) const {
    const Family* f = family(name);
    if (!f) return recipe(name).seconds;
    double longest = 0;
    for (const std::string& m : f->members) longest = std::max(longest, recipe(m).seconds);
    return longest;
}

const SoundRecipe& SoundBook::recipe(std::string_view name, int sampleRate) const {
    const SoundRecipe& def = recipe(name);
    if (sampleRate < 8000 || sampleRate > 192000)
        throw std::invalid_argument("sound \"" + std::string(name) + "\": unsupported sample rate " +
                                    std::to_string(sampleRate));
    return def;
}

std::vector<float> SoundBook::raw(const SoundRecipe& def, int sampleRate) const {
    const long long count = samplesOf(def, sampleRate);
    // A score takes precedence when a recipe has both.
    return def.score ? def.score(sampleRate, count).render() : def.render(sampleRate, count);
}

SoundClip SoundBook::synthesize(std::string_view name, int sampleRate) const {
    const SoundRecipe& def = recipe(name, sampleRate);
    synth::Wave w = raw(def, sampleRate);
    finish(w, def, sampleRate);
    SoundClip clip;
    clip.name = def.name;
    clip.sampleRate = sampleRate;
    clip.loops = def.loops;
    clip.samples.reserve(w.size());
    for (float x : w) clip.samples.push_back(toSample(x));
    return clip;
}

bool SoundBook::streams(std::string_view name, int sampleRate) const {
    for (const SoundRecipe& def : recipes_)
        if (name == def.name) return def.score && def.loops && def.level.sampleRate == sampleRate;
    return false;
}

std::unique_ptr<SoundStream> SoundBook::stream(std::string_view name, int sampleRate) const {
    const SoundRecipe& def = recipe(name, sampleRate);
    if (!streams(name, sampleRate)) return nullptr;
    return std::make_unique<SoundStream>(def.score(sampleRate, samplesOf(def, sampleRate)), def.level, def.peakDb);
}

SoundLevel SoundBook::measureLevel(std::string_view name, int sampleRate) const {
    const synth::Wave w = raw(recipe(name, sampleRate), sampleRate);
    SoundLevel level{sampleRate, w.empty() ? 0.0 : meanOf(w), 0};
    // Measures the unfinished samples with the same subtraction finish() uses for loops, so a
    // stream given this level gets the same gain.
    for (float x : w) level.peak = std::max(level.peak, std::abs(float(x - level.mean)));
    return level;
}

SoundStream::SoundStream(const synth::Medley& score, const SoundLevel& level, double peakDb)
    : source_(score),
      mean_(level.mean),
      scale_(level.peak > 0 ? scaleTo(peakDb, level.peak) : 1.0f),
      raw_(std::size_t(kAhead)) {
    makeAhead();
}

void SoundStream::makeAhead() {
    // A block stops at the loop's end: a loop of 10000 samples is made as 4096, 4096 and 1808,
    // then made_ wraps to 0.
    const long long count = std::min(kAhead, source_.samples() - made_);
    source_.render(raw_.data(), count);
    ahead_.resize(std::size_t(count));
    for (long long i = 0; i < count; ++i) {
        // Rounded to float before scaling, as in finish(); one combined expression could round
        // differently and break the match with synthesize().
        float x = float(raw_[std::size_t(i)] - mean_);
        x *= scale_;
        ahead_[std::size_t(i)] = toSample(x);
    }
    made_ = (made_ + count) % source_.samples();
    read_ = 0;
}

std::size_t SoundStream::read(std::int16_t* out, std::size_t count) {
    // Refills only once the block is used up, so a read may return fewer than count: with 96
    // samples left, a request for 1024 gets 96 and the caller asks again.
    if (read_ == ahead_.size()) makeAhead();
    const std::size_t n = std::min(count, ahead_.size() - read_);
    std::copy_n(ahead_.data() + read_, n, out);
    read_ += n;
    return n;
}

}  // namespace pf
