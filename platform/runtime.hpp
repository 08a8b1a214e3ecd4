// The scene runtime: objects, components, the frame loop, messages and the log.
//
// One frame (a fixed 1/60 s of game time), in this order:
//   1. start hooks of components that have not started yet
//   2. queued pointer events: press, move, release (button taps on release)
//   3. the drag hook of the pressed object, once, from the frame after the press
//      for as long as the pointer stays down
//   4. per-frame hooks
//   5. timed sequences whose wait is over
//   6. tweens, then their completion callbacks
//   7. animators, particles and sounds
//   8. end of frame: component removals, object destructions, a requested scene load
//
// The failure rule: a Missing thrown inside a hook, handler, callback or timed
// sequence ends that call (a sequence for good) and writes one "error:" line to
// the log; the next event is handled afresh.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/camera.hpp"
#include "platform/component.hpp"
#include "platform/object.hpp"
#include "platform/services.hpp"
#include "platform/tap_carry.hpp"
#include "platform/tween.hpp"

namespace pf {

class ArtLibrary;
class Registry;
class SoundBook;
class ParticleLooks;
class ContentShelf;
struct SceneDesc;

enum class PointerKind { press, move, release };
enum class PointerSource { mouse, touch, script };

struct PointerEvent {
    PointerKind kind = PointerKind::press;
    Vec2 screen;  // pixels in the game view, origin bottom-left
    PointerSource source = PointerSource::mouse;
};

class Runtime {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Runtime(Services services = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Objects
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);
    void destroy(GameObject& object);                    // at the end of the frame, with its children
    void keep(GameObject& object);                       // survives scene loads
    GameObject& find(const std::string& name) const;     // active objects only; throws Missing
    GameObject* tryFind(const std::string& name) const;  // null when absent
    std::vector<GameObject*> objects() const;            // scene order, kept objects first
    GameObject* objectById(int id) const;                // active or not; null once destroyed (and for 0)
    std::size_t objectCount() const { return objects_.size(); }

    // Scenes
    using SceneSource = std::function<std::unique_ptr<SceneDesc>(int sceneId, std::string& error)>;
    void setSceneSource(SceneSource source) { sceneSource_ = std::move(source); }
    void setRegistry(const Registry* registry) { registry_ = registry; }
    const Registry* registry() const { return registry_; }
    // The clips audio sources know by name; none set: every clip is unknown and never playing.
    void setSounds(const SoundBook* sounds) { sounds_ = sounds; }
    const SoundBook* sounds() const { return sounds_; }
    // The looks particle effects pick by name; none set: every named look is unknown.
    void setParticleLooks(const ParticleLooks* looks) { particleLooks_ = looks; }
    const ParticleLooks* particleLooks() const { return particleLooks_; }
    // The game's own tables its scripts read (platform/content.hpp); none set: every table is absent.
    void setContent(const ContentShelf* content) { content_ = content; }
    const ContentShelf* content() const { return content_; }
    // Loads a scene at once (used at launch and by tests); false with the error logged when it fails.
    bool loadSceneNow(int sceneId);
    // Asks for a scene load at the end of the current frame (button handlers use this).
    void loadScene(int sceneId) { pendingScene_ = sceneId; }
    int currentScene() const { return scene_; }
    // Builds the objects of a scene description into the runtime (no unloading).
    void instantiate(const SceneDesc& desc);
    Rgba background() const { return background_; }

    // Frames
    void pushPointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
    // Tap to carry (platform/tap_carry.hpp); off by default.
    void setTapMode(std::optional<TapModeLook> look);
    bool tapMode() const { return tapCarry_ != nullptr; }
    // The topmost object whose collider is under a screen point.
    GameObject* objectAt(Vec2 screen) const;
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Called at the very end of every frame (the headless runner draws captures there).
    void onFrameEnd(std::function<void()> hook) { frameEndHooks_.push_back(std::move(hook)); }
    long frameCount() const { return frame_; }
    double time() const { return time_; }
    bool pointerDown() const { return pointerDown_; }
    Vec2 pointerScreen() const { return pointer_; }
    GameObject* pressedObject() const;
    // While set, presses and taps reach only this object and its children (a card over the
    // scene) and nothing under it; null, or the object's destruction, lifts it.
    void setModal(GameObject* root) { modalId_ = root ? root->id() : 0; }

    const Camera& camera() const { return camera_; }
    Camera& camera() { return camera_; }
    TweenManager& tweens() { return tweens_; }
    const TweenManager& tweens() const { return tweens_; }
    Services& services() { return services_; }

    // Messages: calls the method on every script of the object that has it.
    // No receiver at all is one error line, not a failure of the caller.
    void sendMessage(GameObject& target, const std::string& method, const MessageArg& arg = {});

    // The debug log
    using LogSink = std::function<void(const std::string&)>;
    void addLogSink(LogSink sink) { logSinks_.push_back(std::move(sink)); }
    void log(const std::string& line);
    const std::vector<std::string>& logLines() const { return log_; }

    // Runs f; a Missing or other exception ends it with one error line naming where.
    template <class F>
    bool guard(const std::string& where, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportFailure(where, e.what());
            return false;
        }
    }
    // The one failure report: every "error:" line of the runtime is written here.
    void reportFailure(const std::string& where, const std::string& what);
    void reportFailure(const std::string& what);
    // A component's timed sequence ended by an exception.
    void reportRoutineFailure(const Component& c, std::exception_ptr error);
    // The same for a component's hook; the place is only spelt out on failure.
    template <class F>
    bool guardHook(const Component& c, const char* hook, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportFailure(whereOf(c, hook), e.what());
            return false;
        }
    }

    // Used by components and parts
    void componentAdded(Component& c);
    void componentRemoved(Component& c);
    void routineStarted(Component& c);
    int playAudio(const AudioSource& a);
    void stopAudio(int voice);
    // The clips started since the last call, in order, whether or not a device plays them.
    std::vector<std::string> takeSoundsStarted() { return std::exchange(soundsStarted_, {}); }
    const std::vector<std::string>* spriteCollection(const std::string& collection) const;
    Vec2 spriteSize(const std::string& collection, const std::string& name) const;
    void setArt(const ArtLibrary* art) { art_ = art; }
    // The clip every tapped button plays; empty for none.
    void setButtonSound(std::string clip) { buttonSound_ = std::move(clip); }
    // The soft clip a tap on a disabled button plays instead; empty for none.
    void setRefusedSound(std::string clip) { refusedSound_ = std::move(clip); }
    // The art of the button marks: a used button's tick and a chosen one's glow (none when unset).
    struct ButtonMarks {
        std::string collection, tick, glow;
    };
    void setButtonMarks(ButtonMarks marks) { buttonMarks_ = std::move(marks); }
    const ButtonMarks& buttonMarks() const { return buttonMarks_; }
    const ArtLibrary* art() const { return art_; }
    const double* clock() const { return &time_; }

private:
    void unloadScene();
    void runStarts();
    void handlePointer(const PointerEvent& e);
    void runDrag();
    void runUpdates();
    void runRoutines();
    void stepParts(float dt);
    void endOfFrame();
    void destroyNow(GameObject& o);
    void indexName(GameObject& o);
    void unindexName(GameObject& o);
    GameObject* hitTest(Vec2 world) const;
    bool underModal(const GameObject& o) const;
    std::string whereOf(const Component& c, const char* hook) const;
    void pressOn(GameObject& o);
    template <class F>
    void eachStarted(GameObject& o, const char* hook, F&& f);
    void releaseFrom();
    void noteSoundStarted(const std::string& clip);
    std::string pickClip(const std::string& clip);
    float panOf(const GameObject* o) const;
    void prepareSounds(const SceneDesc& desc);
    void placeLoops();

    Services services_;
    Camera camera_;
    TweenManager tweens_;
    const Registry* registry_ = nullptr;
    const ContentShelf* content_ = nullptr;
    const SoundBook* sounds_ = nullptr;
    const ParticleLooks* particleLooks_ = nullptr;
    std::string buttonSound_;
    std::vector<std::string> soundsStarted_;
    std::map<std::string, std::size_t, std::less<>> familyTurn_;  // each sound family's next member
    std::string refusedSound_;
    ButtonMarks buttonMarks_;
    SceneSource sceneSource_;
    const ArtLibrary* art_ = nullptr;
    bool building_ = false;  // inside instantiate(): creation hooks wait until every object exists
    std::vector<Component*> pendingAwake_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> withRoutines_;
    bool removalsPending_ = false;
    bool destroysPending_ = false;
    int nextId_ = 1;
    int scene_ = -1;
    std::optional<int> pendingScene_;
    Rgba background_{0.80f, 0.92f, 1.0f, 1};

    std::vector<PointerEvent> pointerQueue_;
    std::unique_ptr<TapCarry> tapCarry_;
    bool pointerDown_ = false;
    Vec2 pointer_;
    int pressedId_ = 0;        // object the pointer went down on (0: none)
    int pressedButtonId_ = 0;  // button the pointer went down on
    long pressFrame_ = 0;      // the frame of the last press: no drag in it
    int modalId_ = 0;          // the only object tree that takes the pointer (0: all)

    long frame_ = 0;
    double time_ = 0;
    std::vector<std::string> log_;
    std::vector<LogSink> logSinks_;
    std::vector<std::function<void()>> frameEndHooks_;
};

}  // namespace pf
