// The built-in parts an object may carry, each at most once:
//   Sprite          art by name from a collection, colour tint, horizontal flip
//   Renderer        sorting order and world bounds of what the object draws
//   Collider        the box that takes pointer presses
//   SpriteButton    calls a handler by name when tapped while enabled
//   AudioSource     plays one clip; keeps its own is-playing state in game time
//   ParticleEffect  a named particle preset with play and stop
//   SpriteAnimator  clips of sprite names played at a frame rate
//   TextLabel       a line of text drawn with the game's font
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/palette.hpp"

namespace pf {

class GameObject;
class ParticleLooks;
class ParticleSystem;
class Runtime;

struct Box {
    Vec2 min;  // lower-left corner
    Vec2 max;  // upper-right corner
};

class Sprite {
public:
    std::string collection;  // folder of assets/art the sprite names come from
    Rgba color;              // tint; fading writes r = g = b = 1 and changes a
    bool flipX = false;      // mirrored left to right
    float scale = 1;         // the sprite's own size factor, before its object's transform

    const std::string& name() const { return name_; }
    // Switches to another sprite of the same collection; throws Missing when
    // the collection has no sprite of that name.
    void setSprite(const std::string& name);
    // Draws a picture file (a kept picture, in the album) at this size in world units instead of the art,
    // which a backend that cannot show the file draws in its place; an empty file: the art again.
    void showPicture(const std::string& file, Vec2 size);
    const std::string& picture() const { return picture_; }
    // The image's box around its centre anchor, in the sprite's own units.
    Box localBounds() const;
    Vec2 size() const { return size_; }

private:
    friend class Runtime;
    friend class GameObject;
    Runtime* runtime_ = nullptr;
    std::string name_;
    Vec2 size_;  // world units at scale 1
    std::string picture_;
};

class Renderer {
public:
    int sortingOrder = 0;  // higher draws later, in front
    Box bounds() const;    // world-space box of the sprite or the particle area

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class Collider {
public:
    Vec2 size;    // local box size; zero takes the sprite's size
    Vec2 offset;  // local centre of the box
    bool contains(const GameObject& owner, Vec2 world) const;
    Vec3 worldCentre(const GameObject& owner) const;
    Box worldBox(const GameObject& owner) const;  // the upright box around the turned, scaled collider
    Vec2 effectiveSize(const GameObject& owner) const;
};

// How a button shows its state, drawn by the engine alike in every scene: enabled as drawn,
// disabled dimmed (a tap wobbles it "not yet"), used (disabled after its handler ran) with a tick,
// or, for a choice and for a tool button whose tool is still at work, lifted and glowing.
class SpriteButton {
public:
    enum class UsedLook { tick, chosen };
    // What it shows: ready (usable), disabled (not yet), used (a tick: its work is done), chosen
    // (lifted with a glow), dimmed (a choice passed over).
    enum class Look { ready, disabled, used, chosen, dimmed };

    bool enabled = true;                 // a tap on a disabled button does nothing but wobble
    std::string target;                  // name of the object whose scripts get the handler
    std::string handler;                 // method name called on a tap
    bool pressed = false;                // held down right now (drawn a little darker)
    bool used = false;                   // its handler has run (its look while disabled)
    long fired = 0;                      // how often its handler has been called
    UsedLook usedLook = UsedLook::tick;  // how it shows it was used
    bool working = false;                // its tool is out and at work: no tick until that work is done
    double refusedAt = -1;               // game time of the last tap while disabled, -1 for none

    Look look() const;
};

const char* lookName(SpriteButton::Look look);

class AudioSource {
public:
    std::string clip;  // name of a synthesized sound
    bool loop = false;
    bool music = false;  // mixed at the music volume instead of the effects volume
    float volume = 1;
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const;

private:
    friend class Runtime;
    friend class GameObject;
    Runtime* runtime_ = nullptr;
    bool playing_ = false;
    double startedAt_ = 0;
    int voice_ = -1;  // the audio device's handle, -1 when silent
};

class ParticleEffect {
public:
    bool playOnAwake = false;

    ParticleEffect();
    ~ParticleEffect();
    ParticleEffect(ParticleEffect&&) noexcept;
    ParticleEffect& operator=(ParticleEffect&&) noexcept;

    // Starts emitting; a request while playing leaves the effect undisturbed.
    void play();
    // Stops emitting; live particles fade out.
    void stop();
    bool isPlaying() const;
    // Picks the named look (one of the runtime's looks); drops live particles.
    void setPreset(const std::string& name, std::uint32_t salt = 0);
    const std::string& preset() const;
    ParticleSystem& system() { return *system_; }
    const ParticleSystem& system() const { return *system_; }

private:
    friend class GameObject;
    const ParticleLooks* looks_ = nullptr;  // the runtime's; none: every named look is unknown
    std::unique_ptr<ParticleSystem> system_;
};

struct AnimationClip {
    std::string name;
    std::vector<std::string> frames;  // sprite names of the object's collection
    float fps = 12;
    bool loop = false;
};

class SpriteAnimator {
public:
    std::vector<AnimationClip> clips;  // the first one is the default clip
    bool playOnAwake = false;

    // Plays the current clip, or the default one when none has played, from its start.
    void play();
    bool isPlaying() const { return playing_; }
    void step(float dt, Sprite& sprite);
    const AnimationClip* current() const;

private:
    int clip_ = -1;
    float time_ = 0;
    bool playing_ = false;
    int shownFrame_ = -1;
};

class TextLabel {
public:
    std::string text;
    float size = 0.6f;  // cap height in world units
    Rgba color{1, 1, 1, 1};
    Rgba outline = palette::outline;  // drawn around the letters
    float outlineWidth = 0.06f;               // world units; 0 for none
};

}  // namespace pf
