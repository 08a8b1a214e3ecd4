// A scene as data: what a scene file says, checked and ready to build.
//
// loadSceneFile() reads a JSON scene file and checks all of it before anything
// is built: syntax, unknown keys, component types and settings, value types,
// parents (which must exist and form no cycle) and art files. A fault gives one
// message naming the file, the object and the field, and no description.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.hpp"
#include "platform/parts.hpp"
#include "platform/registry.hpp"

namespace pf {

class ArtLibrary;
class SoundBook;
class ParticleLooks;

struct ComponentDesc {
    std::string type;
    std::vector<std::pair<std::string, SettingValue>> settings;
};

struct SpriteDesc {
    std::string collection;
    std::string name;
    Rgba color;
    bool flipX = false;
    float scale = 1;
};

struct AudioDesc {
    std::string clip;
    bool loop = false;
    bool music = false;
    float volume = 1;
    bool playOnAwake = false;
};

struct ParticlesDesc {
    std::string preset;
    bool playOnAwake = false;
};

struct AnimatorDesc {
    std::vector<AnimationClip> clips;
    bool playOnAwake = false;
};

struct ObjectDesc {
    std::string name;
    std::string parent;  // empty: a root object
    bool active = true;
    Vec3 position;  // local
    Vec3 rotation;  // local Euler degrees
    Vec3 scale{1, 1, 1};
    std::optional<SpriteDesc> sprite;
    std::optional<int> sortingOrder;  // a renderer
    std::optional<Collider> collider;
    std::optional<SpriteButton> button;
    std::optional<AudioDesc> audio;
    std::optional<ParticlesDesc> particles;
    std::optional<AnimatorDesc> animator;
    std::optional<TextLabel> text;
    std::vector<ComponentDesc> components;
};

struct SceneDesc {
    int id = 0;
    std::string name;
    std::string file;
    Rgba background{0.80f, 0.92f, 1.0f, 1};
    std::vector<ObjectDesc> objects;  // parents before their children
};

// Limits far above anything a real scene holds; a file past one is refused with a message naming it.
constexpr std::size_t kMaxSceneObjects = 10000;
constexpr std::size_t kMaxParentDepth = 64;
constexpr std::size_t kMaxClipFrames = 1000;
constexpr int kMaxSceneIndex = 1000;
constexpr int kMinSortingOrder = -32768;
constexpr int kMaxSortingOrder = 32767;
constexpr float kMaxCoordinate = 10000;  // position, collider size and offset, world units
constexpr float kMaxDegrees = 36000;
constexpr float kMaxScale = 10;  // each axis, and the product down a chain of parents with the sprite's own
constexpr float kMaxFps = 1000;
constexpr float kMaxTextSize = 10;  // world units
constexpr std::size_t kMaxTextBytes = 1000;

struct SceneCheck {
    const Registry* registry = nullptr;
    const ArtLibrary* art = nullptr;  // null: art is not checked
    const SoundBook* sounds = nullptr;  // null: sound names are not checked
    const ParticleLooks* looks = nullptr;  // null: particle looks are not checked
};

// Reads and checks a scene file; null with error set when anything is wrong.
std::unique_ptr<SceneDesc> loadSceneFile(const std::string& path, const SceneCheck& check, std::string& error);
std::unique_ptr<SceneDesc> parseScene(const std::string& text, const std::string& fileName, const SceneCheck& check,
                                      std::string& error);

}  // namespace pf
