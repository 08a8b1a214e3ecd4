#include "platform/particles.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace pf {
namespace {

constexpr float kPi = 3.14159265f;
// Longer steps are cut into pieces of this length so a hitch does not fling particles.
constexpr float kMaxSubstep = 1.0f / 30;

constexpr Rgba hex(std::uint32_t rgb, float a = 1) {
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), a};
}

constexpr Rgba kBlue = hex(0x4CC9F0);
constexpr Rgba kGreen = hex(0x80ED99);
constexpr Rgba kYellow = hex(0xFFD166);
constexpr Rgba kPink = hex(0xEF476F);
constexpr Rgba kViolet = hex(0x9B5DE5);
constexpr Rgba kWhite = hex(0xF8F9FB);
constexpr Rgba kSky = hex(0xCDEAFE);

struct Range {
    float min = 0;
    float max = 0;
};

struct Preset {
    std::string name{};
    std::vector<std::string> art{};
    std::vector<Rgba> colors{};
    int burst = 0;            // particles thrown out at once on play; 0 for a steady stream
    float rate = 0;           // particles a second of a stream
    std::size_t maxLive = 0;  // births past this many live ones are skipped; room for a replayed burst
    Vec2 areaHalf{};          // half size of the spawn box around the emitter
    bool ring = false;        // a burst born on the rim of the spawn area, each flying straight out
    float direction = 0;      // degrees, 0 to the right, 90 up
    float spread = 0;         // full width of the cone, or of each particle's slice of a burst, in degrees
    Range speed{};            // units a second
    Range life{};             // seconds
    Range size{};             // units at birth
    Range spin{};             // degrees a second, either way round
    float endScale = 1;       // size at the end of life relative to birth
    float gravity = 0;        // units a second squared downwards; negative floats up
    float drag = 0;           // share of velocity lost a second, as a rate
    float sway = 0;           // peak sideways speed of the wobble
    Range swayRate{};         // wobbles a second
    float fadeIn = 0.1f;      // seconds
    float fadeOut = 0.3f;     // seconds
    float alpha = 1;          // opacity at full strength
    bool tumble = true;       // born at a random angle; drops and bubbles stay upright
};

const std::vector<Preset>& presets() {
    static const std::vector<Preset> table = {
        {.name = "gear_sparkles",
         .art = {"gear", "spark"},
         .colors = {kYellow, kBlue, kWhite},
         .rate = 5.5f,
         .maxLive = 20,
         .areaHalf = {0.4f, 0.15f},
         .direction = 90,
         .spread = 110,
         .speed = {0.25f, 0.6f},
         .life = {1.7f, 2.3f},
         .size = {0.12f, 0.24f},
         .spin = {20, 60},
         .endScale = 0.8f,
         .gravity = -0.05f,
         .drag = 0.3f,
         .fadeIn = 0.4f,
         .fadeOut = 0.6f,
         .alpha = 0.9f},
        {.name = "reward_stars",
         .art = {"star"},
         .colors = {kYellow, kPink, kWhite},
         .burst = 24,
         .maxLive = 72,
         .areaHalf = {0.15f, 0.15f},
         .direction = 0,
         .spread = 15,
         .speed = {2.0f, 3.5f},
         .life = {1.0f, 1.2f},
         .size = {0.22f, 0.36f},
         .spin = {90, 270},
         .endScale = 0.3f,
         .gravity = 1.5f,
         .drag = 1.2f,
         .fadeIn = 0.05f,
         .fadeOut = 0.45f},
        {.name = "spray_drops",
         .art = {"drop"},
         .colors = {kSky, kWhite, kBlue},
         .rate = 60,
         .maxLive = 48,
         .areaHalf = {0.06f, 0.06f},
         .direction = 195,
         .spread = 16,
         .speed = {3.0f, 4.5f},
         .life = {0.4f, 0.6f},
         .size = {0.05f, 0.1f},
         .spin = {0, 0},
         .endScale = 0.6f,
         .gravity = 4.0f,
         .drag = 0.5f,
         .fadeIn = 0.03f,
         .fadeOut = 0.2f,
         .tumble = false},
        {.name = "dryer_air",
         .art = {"puff"},
         .colors = {kWhite, kSky},
         .rate = 24,
         .maxLive = 36,
         .areaHalf = {0.15f, 0.15f},
         .direction = 180,
         .spread = 24,
         .speed = {1.8f, 2.6f},
         .life = {0.7f, 0.9f},
         .size = {0.25f, 0.4f},
         .spin = {10, 40},
         .endScale = 2.2f,
         .gravity = -0.3f,
         .drag = 1.0f,
         .fadeIn = 0.15f,
         .fadeOut = 0.4f,
         .alpha = 0.7f},
        {.name = "power_on_burst",
         .art = {"spark", "star"},
         .colors = {kBlue, kGreen, kYellow},
         .burst = 32,
         .maxLive = 96,
         .areaHalf = {0.1f, 0.1f},
         .ring = true,
         .direction = 0,
         .spread = 8,
         .speed = {2.6f, 3.2f},
         .life = {0.8f, 1.0f},
         .size = {0.16f, 0.28f},
         .spin = {60, 180},
         .endScale = 0.4f,
         .gravity = 0.3f,
         .drag = 1.5f,
         .fadeIn = 0.04f,
         .fadeOut = 0.4f},
        {.name = "final_celebration",
         .art = {"confetti"},
         .colors = {kBlue, kGreen, kYellow, kPink, kViolet, kWhite, kSky},
         .rate = 15,
         .maxLive = 90,
         .areaHalf = {6.0f, 0.2f},
         .direction = 270,
         .spread = 20,
         .speed = {1.2f, 1.7f},
         .life = {3.6f, 4.4f},
         .size = {0.12f, 0.2f},
         .spin = {90, 240},
         .gravity = 0.1f,
         .sway = 0.9f,
         .swayRate = {0.5f, 0.9f},
         .fadeIn = 0.3f,
         .fadeOut = 0.6f},
        {.name = "bubbles",
         .art = {"bubble"},
         .colors = {kSky, kWhite, kBlue, kViolet},
         .rate = 10,
         .maxLive = 30,
         .areaHalf = {0.5f, 0.15f},
         .direction = 90,
         .spread = 40,
         .speed = {0.5f, 0.9f},
         .life = {1.3f, 1.7f},
         .size = {0.15f, 0.35f},
         .spin = {0, 0},
         .endScale = 1.2f,
         .gravity = -0.2f,
         .drag = 0.8f,
         .sway = 0.6f,
         .swayRate = {1.0f, 1.6f},
         .fadeIn = 0.2f,
         .fadeOut = 0.4f,
         .alpha = 0.85f,
         .tumble = false},
    };
    return table;
}

int findPreset(std::string_view name) {
    const auto& table = presets();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// FNV-1a of the preset name, so each preset has its own but fixed sequence.
std::uint32_t seedFor(std::string_view name, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ (salt * 2654435761u);
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h != 0 ? h : 1;
}

float between(Range r, float t) { return r.min + (r.max - r.min) * t; }

std::size_t pick(std::size_t count, float t) {
    return std::min(count - 1, static_cast<std::size_t>(t * static_cast<float>(count)));
}

// Size and opacity follow from age alone.
void updateLook(Particle& q, float baseSize, const Preset& p) {
    float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
    q.size = baseSize * (1 + (p.endScale - 1) * t);
    float in = p.fadeIn > 0 ? q.age / p.fadeIn : 1;
    float out = p.fadeOut > 0 ? (q.lifetime - q.age) / p.fadeOut : 1;
    q.color.a = p.alpha * std::clamp(std::min(in, out), 0.0f, 1.0f);
}

}  // namespace

ParticleSystem::ParticleSystem(std::string preset, std::uint32_t salt) : preset_(std::move(preset)), salt_(salt) {
    presetIndex_ = findPreset(preset_);
    if (presetIndex_ < 0) throw std::invalid_argument("unknown particle preset \"" + preset_ + "\"");
    seed_ = seedFor(preset_, salt_);
    std::size_t cap = presets()[static_cast<std::size_t>(presetIndex_)].maxLive;
    particles_.reserve(cap);
    motion_.reserve(cap);
}

bool ParticleSystem::knownPreset(std::string_view name) { return findPreset(name) >= 0; }

const std::vector<std::string>& ParticleSystem::presetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Preset& p : presets()) list.push_back(p.name);
        return list;
    }();
    return names;
}

const std::vector<std::string>& ParticleSystem::artNames() const {
    return presets()[static_cast<std::size_t>(presetIndex_)].art;
}

Box ParticleSystem::area(Vec3 emitter) const {
    Vec2 half = presets()[static_cast<std::size_t>(presetIndex_)].areaHalf;
    return {{emitter.x - half.x, emitter.y - half.y}, {emitter.x + half.x, emitter.y + half.y}};
}

void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    playTime_ = 0;
    // A stream shows its first particle on the first step instead of a moment later.
    emitted_ = 1;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() {
    emitting_ = false;
    emitted_ = 0;
    playTime_ = 0;
    seed_ = seedFor(preset_, salt_);
    particles_.clear();
    motion_.clear();
}

float ParticleSystem::random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::step(float dt, Vec3 emitter) {
    if (!(dt > 0)) return;
    const Preset& p = presets()[static_cast<std::size_t>(presetIndex_)];
    // A long step outlives every particle alive now, so only its last stretch is simulated.
    float needed = p.life.max + kMaxSubstep;
    if (dt > needed) {
        particles_.clear();
        motion_.clear();
        if (emitting_) playTime_ += dt - needed;
        dt = needed;
    }
    int pieces = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-3f)));
    float h = dt / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) advance(h, emitter);
}

void ParticleSystem::advance(float dt, Vec3 emitter) {
    const Preset& p = presets()[static_cast<std::size_t>(presetIndex_)];
    float keep = p.drag > 0 ? std::exp(-p.drag * dt) : 1;
    std::size_t live = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle q = particles_[i];
        const Motion& m = motion_[i];
        q.age += dt;
        if (q.age >= q.lifetime) continue;
        q.velocity.y -= p.gravity * dt;
        q.velocity.x *= keep;
        q.velocity.y *= keep;
        float sway = p.sway * std::sin(2 * kPi * m.swayRate * q.age + m.swayPhase);
        q.position.x += (q.velocity.x + sway) * dt;
        q.position.y += q.velocity.y * dt;
        q.rotation = std::fmod(q.rotation + q.spin * dt, 360.0f);
        updateLook(q, m.baseSize, p);
        particles_[live] = q;
        motion_[live] = m;
        ++live;
    }
    particles_.resize(live);
    motion_.resize(live);

    if (!emitting_) return;
    if (p.burst > 0) {
        if (playTime_ == 0) {
            for (int i = 0; i < p.burst; ++i) spawn(emitter, i);
        } else if (particles_.empty()) {
            emitting_ = false;
            return;
        }
    } else {
        emitted_ += p.rate * dt;
        for (; emitted_ >= 1; emitted_ -= 1) spawn(emitter, 0);
    }
    playTime_ += dt;
}

void ParticleSystem::spawn(Vec3 emitter, int index) {
    const Preset& p = presets()[static_cast<std::size_t>(presetIndex_)];
    if (particles_.size() >= p.maxLive) return;
    Particle q;
    Motion m;
    // A burst gives each particle its own slice of the circle, so no side is left bare.
    float degrees = p.direction + (random() - 0.5f) * p.spread;
    if (p.burst > 0) degrees += 360.0f * static_cast<float>(index) / static_cast<float>(p.burst);
    float a = degrees * kPi / 180;
    if (p.ring) {
        q.position = {emitter.x + std::cos(a) * p.areaHalf.x, emitter.y + std::sin(a) * p.areaHalf.y};
    } else {
        float x = (2 * random() - 1) * p.areaHalf.x;
        float y = (2 * random() - 1) * p.areaHalf.y;
        q.position = {emitter.x + x, emitter.y + y};
    }
    float speed = between(p.speed, random());
    q.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    q.lifetime = between(p.life, random());
    m.baseSize = between(p.size, random());
    q.rotation = p.tumble ? 360 * random() : 0;
    q.spin = between(p.spin, random()) * (random() < 0.5f ? -1.0f : 1.0f);
    q.color = p.colors[pick(p.colors.size(), random())];
    q.art = static_cast<int>(pick(p.art.size(), random()));
    if (p.sway > 0) {
        m.swayRate = between(p.swayRate, random());
        m.swayPhase = 2 * kPi * random();
    }
    updateLook(q, m.baseSize, p);
    particles_.push_back(q);
    motion_.push_back(m);
}

}  // namespace pf
