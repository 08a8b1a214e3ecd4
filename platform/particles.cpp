/*
 * Emits, moves and ages particles from presets looked up by name. step cuts the time into short
 * pieces, and advance handles each one by moving and dropping the old particles before it spawns
 * new ones. particles_ and motion_ run in parallel, entry i of both describing one particle, so
 * they must be grown, packed and cleared together. Chance comes from one seeded generator: the
 * same preset, salt and calls replay the same effect, and adding or reordering a draw changes
 * everything after it.
 */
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

// FNV-1a of the preset name, so each preset has its own but fixed sequence.
std::uint32_t seedFor(std::string_view name, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ (salt * 2654435761u);
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // A seed of 0 would stay 0 through the shifts in random, which would then return 0 for good.
    return h != 0 ? h : 1;
}

float between(Range r, float t) { return r.min + (r.max - r.min) * t; }

std::size_t pick(std::size_t count, float t) {
    // For t below 1, 4 entries and t 0.6 give index 2; the limit catches a product rounded up to
    // count.
    return std::min(count - 1, static_cast<std::size_t>(t * static_cast<float>(count)));
}

// Size and opacity follow from age alone.
void updateLook(Particle& q, float baseSize, const ParticlePreset& p) {
    float t = std::clamp(q.age / q.lifetime, 0.0f, 1.0f);
    // Size runs in a straight line to endScale: base 2 and endScale 0.5 give 1.5 at half the
    // lifetime.
    q.size = baseSize * (1 + (p.endScale - 1) * t);
    float in = p.fadeIn > 0 ? q.age / p.fadeIn : 1;
    float out = p.fadeOut > 0 ? (q.lifetime - q.age) / p.fadeOut : 1;
    // The lower of the two fades wins. With a lifetime of 1 and a fadeOut of 0.5, age 0.8 leaves
    // 0.4 of the preset's alpha.
    q.color.a = p.alpha * std::clamp(std::min(in, out), 0.0f, 1.0f);
}

}  // namespace

void ParticleLooks::add(ParticlePreset preset) {
    for (ParticlePreset& p : looks_) {
        if (p.name == preset.name) {
            // Replaced in place, so the order holds, and with it the first look that defaultLook
            // may fall back on.
            p = std::move(preset);
            return;
        }
    }
    looks_.push_back(std::move(preset));
}

const ParticlePreset* ParticleLooks::find(std::string_view name) const {
    for (const ParticlePreset& p : looks_)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> ParticleLooks::names() const {
    std::vector<std::string> list;
    for (const ParticlePreset& p : looks_) list.push_back(p.name);
    return list;
}

std::string ParticleLooks::defaultLook() const {
    if (!default_.empty() || looks_.empty()) return default_;
    return looks_.front().name;
}

ParticleSystem::ParticleSystem(const ParticleLooks& looks, std::string preset, std::uint32_t salt)
    : preset_(std::move(preset)), salt_(salt) {
    if (preset_.empty()) return;  // no look: never emits
    const ParticlePreset* look = looks.find(preset_);
    if (!look) throw std::invalid_argument("unknown particle preset \"" + preset_ + "\"");
    // A copy, so later changes to the looks do not reach a running system.
    look_ = *look;
    hasLook_ = true;
    seed_ = seedFor(preset_, salt_);
    // spawn stops at maxLive, so neither list has to reallocate while running.
    particles_.reserve(look_.maxLive);
    motion_.reserve(look_.maxLive);
}

const std::vector<std::string>& ParticleSystem::artNames() const {
    static const std::vector<std::string> none;
    return hasLook_ ? look_.art : none;
}

Box ParticleSystem::area(Vec3 emitter) const {
    Vec2 half = hasLook_ ? look_.areaHalf : Vec2{};
    return {{emitter.x - half.x, emitter.y - half.y}, {emitter.x + half.x, emitter.y + half.y}};
}

void ParticleSystem::play() {
    // A repeated play does not restart a running effect or fire its burst again.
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
    // Rewinds the random sequence too, so the next play repeats the first one. The aim is kept.
    seed_ = seedFor(preset_, salt_);
    particles_.clear();
    motion_.clear();
}

float ParticleSystem::random() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(seed_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::step(float dt, Vec3 emitter) {
    if (!(dt > 0) || !hasLook_) return;
    const ParticlePreset& p = look_;
    // A long step outlives every particle alive now, so only its last stretch is simulated.
    float needed = p.life.max + kMaxSubstep;
    if (dt > needed) {
        particles_.clear();
        motion_.clear();
        // The skipped time still counts. A burst that has not fired yet is skipped with it:
        // playTime_ is no longer 0, so advance ends the effect.
        if (emitting_) playTime_ += dt - needed;
        dt = needed;
    }
    // The small allowance stops rounding from adding a piece: a dt of 0.1 gives 3, not 4.
    int pieces = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-3f)));
    float h = dt / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) advance(h, emitter);
}

void ParticleSystem::advance(float dt, Vec3 emitter) {
    const ParticlePreset& p = look_;
    // Exponential decay slows a particle equally however the time is cut up.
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
        // Sway shifts the position and not the velocity, so drag does not wear it down.
        q.position.x += (q.velocity.x + sway) * dt;
        q.position.y += q.velocity.y * dt;
        q.rotation = std::fmod(q.rotation + q.spin * dt, 360.0f);
        updateLook(q, m.baseSize, p);
        // Survivors are packed towards the front in order; live never passes i, so no unread entry
        // is overwritten.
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
            // A burst fires once, while playTime_ is 0, and the effect ends itself when its last
            // particle has gone.
            emitting_ = false;
            return;
        }
    } else {
        // Fractions carry over: a rate of 45 over 1/30 s adds 1.5, which spawns one and keeps 0.5.
        // At maxLive the count is still spent, so no backlog builds up.
        emitted_ += p.rate * dt;
        for (; emitted_ >= 1; emitted_ -= 1) spawn(emitter, 0);
    }
    playTime_ += dt;
}

void ParticleSystem::aim(float degrees, float speedScale) {
    // Replaces the preset's direction for particles spawned from now on; its spread still applies.
    aimed_ = true;
    aimDegrees_ = degrees;
    speedScale_ = speedScale;
}

void ParticleSystem::unaim() {
    aimed_ = false;
    speedScale_ = 1;
}

void ParticleSystem::spawn(Vec3 emitter, int index) {
    const ParticlePreset& p = look_;
    if (particles_.size() >= p.maxLive) return;
    Particle q;
    Motion m;
    // A burst gives each particle its own slice of the circle, so no side is left bare.
    float degrees = (aimed_ ? aimDegrees_ : p.direction) + (random() - 0.5f) * p.spread;
    // In a burst of 8, index 2 is turned a further 90 degrees.
    if (p.burst > 0) degrees += 360.0f * static_cast<float>(index) / static_cast<float>(p.burst);
    float a = degrees * kPi / 180;
    if (p.ring) {
        // The start point uses the same angle as the velocity, so ring particles fly outward.
        q.position = {emitter.x + std::cos(a) * p.areaHalf.x, emitter.y + std::sin(a) * p.areaHalf.y};
    } else {
        float x = (2 * random() - 1) * p.areaHalf.x;
        float y = (2 * random() - 1) * p.areaHalf.y;
        q.position = {emitter.x + x, emitter.y + y};
    }
    float speed = between(p.speed, random()) * speedScale_;
    q.velocity = {std::cos(a) * speed, std::sin(a) * speed};
    q.lifetime = between(p.life, random());
    m.baseSize = between(p.size, random());
    q.rotation = p.tumble ? 360 * random() : 0;
    q.spin = between(p.spin, random()) * (random() < 0.5f ? -1.0f : 1.0f);
    // The index is used straight away, so a preset needs at least one colour.
    q.color = p.colors[pick(p.colors.size(), random())];
    q.art = static_cast<int>(pick(p.art.size(), random()));
    if (p.sway > 0) {
        m.swayRate = between(p.swayRate, random());
        // A random phase keeps the particles from swaying in step.
        m.swayPhase = 2 * kPi * random();
    }
    // advance has already passed for this piece, so the first size and opacity are set here.
    updateLook(q, m.baseSize, p);
    particles_.push_back(q);
    motion_.push_back(m);
}

}  // namespace pf
