// A small particle system with named presets.
//
// Particles live in world space: they are born at the emitter's world position
// (plus the preset's spawn area) and move on their own, so an emitter that moves
// leaves a trail. play() starts emitting and is ignored while the effect is
// playing; stop() ends emission and lets live particles fade out. Everything is
// stepped by game time and seeded, so two runs give the same particles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.hpp"
#include "platform/parts.hpp"

namespace pf {

struct Particle {
    Vec2 position;       // world units
    Vec2 velocity;       // world units a second
    float size = 0.2f;   // drawn width in world units
    float rotation = 0;  // degrees, counter-clockwise
    float spin = 0;      // degrees a second
    float age = 0;       // seconds since birth
    float lifetime = 1;  // seconds
    Rgba color;          // tint at this moment, alpha included
    int art = 0;         // index into ParticleSystem::artNames()
};

struct Range {
    float min = 0;
    float max = 0;
};

// One look of the particle system; the game adds its looks to its ParticleLooks at start.
struct ParticlePreset {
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

// The game's particle looks by name. The game fills one at start and hands it to the
// runtime (for the effects of its objects) and to the scene file checker.
class ParticleLooks {
public:
    // Adds a look, or replaces the one of that name.
    void add(ParticlePreset preset);
    const ParticlePreset* find(std::string_view name) const;  // null when unknown
    bool knows(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> names() const;
    // The look a new effect starts with: the one set, else the first added, else none ("").
    void setDefault(std::string name) { default_ = std::move(name); }
    std::string defaultLook() const;

private:
    std::vector<ParticlePreset> looks_;
    std::string default_;
};

class ParticleSystem {
public:
    ParticleSystem() = default;  // no look: never emits
    // Takes its own copy of the named look. salt varies the random sequence, so two emitters
    // of one preset differ. An empty preset never emits; an unknown one throws
    // std::invalid_argument naming it.
    ParticleSystem(const ParticleLooks& looks, std::string preset, std::uint32_t salt = 0);

    const std::string& preset() const { return preset_; }
    void play();
    void stop();
    bool isPlaying() const { return emitting_; }
    // Advances by dt seconds with the emitter at the given world position.
    void step(float dt, Vec3 emitter);
    void clear();

    const std::vector<Particle>& particles() const { return particles_; }
    // Sprite names (collection "particles") the preset draws, indexed by Particle::art.
    const std::vector<std::string>& artNames() const;
    // World box of the spawn area around the emitter.
    Box area(Vec3 emitter) const;
    // New particles leave towards `degrees` (spread as the look spreads them), speedScale times as fast;
    // aims the look's own way again once unaim() is called.
    void aim(float degrees, float speedScale = 1);
    void unaim();

private:
    std::string preset_;
    bool hasLook_ = false;
    ParticlePreset look_;
    bool emitting_ = false;
    float emitted_ = 0;   // emission progress since play, in particles
    float playTime_ = 0;  // seconds since play
    std::uint32_t seed_ = 1;
    bool aimed_ = false;
    float aimDegrees_ = 0;
    float speedScale_ = 1;
    std::uint32_t salt_ = 0;
    std::vector<Particle> particles_;

    struct Motion {
        float baseSize = 0;   // size at birth
        float swayPhase = 0;  // radians
        float swayRate = 0;   // wobbles a second
    };
    std::vector<Motion> motion_;  // one for each entry of particles_

    float random();  // 0 <= r < 1, from the xorshift state in seed_
    void advance(float dt, Vec3 emitter);
    void spawn(Vec3 emitter, int index);
};

}  // namespace pf
