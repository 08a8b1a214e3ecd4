// In this file, in order:
//   Objects          making, destroying, keeping and finding objects
//   Scenes           loading a scene and making its objects from its description
//   Components       their hooks, failures, the log and messages
//   Frames           one frame's passes: starts, updates, timed sequences, parts, the end of frame
//   The pointer      hit tests, press, release and the drag
//   Devices and art  sounds and sprite sizes
#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>

#include "platform/art.hpp"
#include "platform/particles.hpp"
#include "platform/registry.hpp"
#include "platform/scene.hpp"
#include "platform/synth.hpp"

namespace pf {

namespace {

constexpr std::size_t kLogKept = 4000;  // lines kept in memory; sinks get every line

// Takes out each occurrence of the pointer and keeps the order of the rest. A value that is absent
// changes nothing, so callers need not check first. The object pointed at is untouched.
template <class T>
void eraseValue(std::vector<T*>& v, const T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// Objects

Runtime::Runtime(Services services)
    : services_(services), tweens_([this](GameObject& receiver, const std::string& method) {
          guard("tween callback " + method + " on " + quoted(receiver.name()), [&] { sendMessage(receiver, method); });
      }) {}

Runtime::~Runtime() {
    // Components may touch their object while being destroyed; drop them first.
    for (auto& o : objects_) o->components_.clear();
    // Cleared by hand while the other members still exist. Left to the implicit destruction, which
    // runs in reverse order of declaration, byName_, the pending lists and the log would be gone
    // before the objects.
    objects_.clear();
}

// Owned by objects_ through a unique_ptr, so the returned reference stays good when the vector
// grows. Ids count up from 1 and are not reused, which leaves 0 free to mean "none". Being
// appended, a child sits after its parent in objects_.
GameObject& Runtime::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, name, nextId_++);
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    indexName(ref);
    return ref;
}

// Only marks the object and its whole subtree; endOfFrame frees them. Until then pointers to them
// stay valid, while find, objects, objectById and hitTest already pass them over.
void Runtime::destroy(GameObject& object) {
    object.destroyed_ = true;
    for (GameObject* child : object.children_) destroy(*child);
    destroysPending_ = true;
}

// The mark goes on the root because unloadScene looks only there. Keeping one child therefore
// keeps its whole tree, siblings included.
void Runtime::keep(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->kept_ = true;
}

void Runtime::indexName(GameObject& o) { byName_[o.name_].push_back(&o); }

// Looks the object up by its current name_, which must still be the one it was indexed under. A
// list that becomes empty is dropped, so names of past scenes do not pile up.
void Runtime::unindexName(GameObject& o) {
    auto it = byName_.find(o.name_);
    if (it == byName_.end()) return;
    eraseValue(it->second, &o);
    if (it->second.empty()) byName_.erase(it);
}

// Objects sharing a name are tried in the order they were made, and the first active one wins. An
// inactive or destroyed one does not hide a later active one.
GameObject* Runtime::tryFind(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject& Runtime::find(const std::string& name) const {
    if (GameObject* o = tryFind(name)) return *o;
    throw Missing("no active object named " + quoted(name));
}

std::vector<GameObject*> Runtime::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

// The pressed object and the modal root are remembered by id rather than by pointer, so one
// destroyed meanwhile comes back as null instead of a dangling pointer.
GameObject* Runtime::objectById(int id) const {
    if (!id) return nullptr;
    for (auto& o : objects_)
        if (o->id_ == id && !o->destroyed_) return o.get();
    return nullptr;
}

GameObject* Runtime::pressedObject() const {
    return objectById(pressedId_);
}

// Scenes

bool Runtime::loadSceneNow(int sceneId) {
    if (!sceneSource_) {
        reportFailure("no scene source to load scene " + std::to_string(sceneId));
        return false;
    }
    std::string error;
    // The description is fetched before anything is unloaded, so a failed load leaves the current
    // scene running.
    std::unique_ptr<SceneDesc> desc = sceneSource_(sceneId, error);
    if (!desc) {
        reportFailure("scene " + std::to_string(sceneId) + " not loaded: " + error);
        return false;
    }
    pendingScene_.reset();  // this load replaces one a handler asked for
    // The pending request has to be cleared before this call: unloadScene runs endOfFrame, which
    // would otherwise start that other load in the middle of this one.
    unloadScene();
    scene_ = sceneId;
    background_ = desc->background;
    log("scene: " + std::to_string(sceneId) + (desc->name.empty() ? "" : " " + desc->name) + " loaded");
    instantiate(*desc);
    return true;
}

void Runtime::unloadScene() {
    for (auto& o : objects_) {
        const GameObject* root = o.get();
        while (root->parent_) root = root->parent_;
        // Whatever survives here stays at the front of objects_, ahead of the objects the next
        // scene appends.
        if (!root->kept_) o->destroyed_ = true;
    }
    destroysPending_ = true;
    endOfFrame();
    // A kept object may be the pressed one, so its press is dropped by hand. pointerDown_ stays as
    // it was: a finger held through the load has to lift before a new press counts.
    pressedId_ = 0;
    pressedButtonId_ = 0;
}

// Works in passes: first all objects and their parts, then components with their settings, then
// the awake hooks, then whatever plays on awake. An object setting can thus name an object listed
// later, and an awake hook finds the whole scene built.
void Runtime::instantiate(const SceneDesc& desc) {
    building_ = true;
    std::unordered_map<std::string, GameObject*> local;
    std::vector<std::pair<GameObject*, const ObjectDesc*>> built;
    built.reserve(desc.objects.size());
    for (const ObjectDesc& od : desc.objects) {
        // A parent must be listed before its children, since at() throws for a name not built yet.
        // If a name occurs twice, the latest object built under it is the parent.
        GameObject* parent = od.parent.empty() ? nullptr : local.at(od.parent);
        GameObject& o = createObject(od.name, parent);
        local[od.name] = &o;
        o.active_ = od.active;
        o.localPosition_ = od.position;
        o.localEuler_ = od.rotation;
        o.localScale_ = od.scale;
        if (od.sprite) {
            Sprite& s = o.addSprite();
            s.collection = od.sprite->collection;
            s.color = od.sprite->color;
            s.flipX = od.sprite->flipX;
            s.scale = od.sprite->scale;
            s.name_ = od.sprite->name;
            s.size_ = spriteSize(s.collection, s.name_);
        }
        // An explicit order of 0 still asks for a renderer, as the test is whether a value is
        // present. Sprites, particles and text get one in any case, with order 0 when none is
        // given.
        if (od.sortingOrder || od.sprite || od.particles || od.text)
            o.addRenderer().sortingOrder = od.sortingOrder.value_or(0);
        if (od.collider) o.addCollider() = *od.collider;
        if (od.button) o.addButton() = *od.button;
        if (od.audio) {
            AudioSource& a = o.addAudio();
            a.clip = od.audio->clip;
            a.loop = od.audio->loop;
            a.music = od.audio->music;
            a.volume = od.audio->volume;
            a.playOnAwake = od.audio->playOnAwake;
        }
        if (od.particles) {
            ParticleEffect& p = o.addParticles();
            // Seeded by the object's name: two emitters of one look do not move in step.
            p.setPreset(od.particles->preset, static_cast<std::uint32_t>(std::hash<std::string>{}(od.name)));
            p.playOnAwake = od.particles->playOnAwake;
        }
        if (od.animator) {
            SpriteAnimator& an = o.addAnimator();
            an.clips = od.animator->clips;
            an.playOnAwake = od.animator->playOnAwake;
        }
        if (od.text) o.addText() = *od.text;
        built.emplace_back(&o, &od);
    }
    for (auto& [o, od] : built) {
        for (const ComponentDesc& cd : od->components) {
            // An unknown type costs one error line and that component only; the object's other
            // components are still made. With no registry set, each type counts as unknown.
            std::unique_ptr<Component> c = registry_ ? registry_->make(cd.type) : nullptr;
            if (!c) {
                reportFailure("unknown component type " + quoted(cd.type) + " on " + quoted(o->name()));
                continue;
            }
            const Registry::Entry* entry = registry_->find(cd.type);
            for (const auto& [field, value] : cd.settings) {
                // Copied because the description is const and the pointer resolved below has to be
                // stored in the value.
                SettingValue v = value;
                if (v.type == SettingType::object) {
                    // Names resolve only among the objects of this description, not among kept
                    // ones. A name that is not found sets null without an error line.
                    auto it = local.find(v.text);
                    v.object = it == local.end() ? nullptr : it->second;
                }
                entry->fields.at(field).set(*c, v);
            }
            // Added only after its fields are set, so awake and start already see the settings.
            o->addComponent(std::move(c));
        }
    }
    // Lowered before the awake hooks run: a component attached by one of them then gets its own
    // awake at once in componentAdded instead of joining a list that has already been taken.
    building_ = false;
    // Comes before the awake hooks and the playOnAwake parts, the first places where the new scene
    // can start a sound.
    prepareSounds(desc);

    std::vector<Component*> awakes;
    awakes.swap(pendingAwake_);
    for (Component* c : awakes)
        if (!c->removed_ && !c->object_->destroyed_) guardHook(*c, "awake", [&] { c->awake(); });

    // Runs after the awake hooks, so a hook that deactivates or destroys an object also keeps its
    // sound and particles from starting. An animator is told to play even while inactive;
    // stepParts moves it on only once its object is active.
    for (auto& [o, od] : built) {
        if (o->destroyed_) continue;
        if (o->audio_ && o->audio_->playOnAwake && o->activeInHierarchy()) o->audio_->play();
        if (o->particles_ && o->particles_->playOnAwake && o->activeInHierarchy()) o->particles_->play();
        if (o->animator_ && o->animator_->playOnAwake) o->animator_->play();
    }
}

// Components

void Runtime::componentAdded(Component& c) {
    if (registry_)
        if (const Registry::Entry* entry = registry_->find(c.typeName())) c.methods_ = &entry->methods;
    // Start is put off until runStarts, even when awake runs right here. The pointer in this list
    // must be taken out before the component is freed, as endOfFrame and destroyNow do.
    pendingStart_.push_back(&c);
    if (building_) {
        pendingAwake_.push_back(&c);
        return;
    }
    guardHook(c, "awake", [&] { c.awake(); });
}

// Only raises a flag. The component is freed in endOfFrame, so a hook can remove its own component
// and still run to its end, and loops over components_ keep their indices.
void Runtime::componentRemoved(Component&) { removalsPending_ = true; }

void Runtime::routineStarted(Component& c) {
    // Each component is listed once. A second entry would make runRoutines visit it twice in a
    // frame and run sequences started on the first visit during the second.
    if (std::find(withRoutines_.begin(), withRoutines_.end(), &c) == withRoutines_.end()) withRoutines_.push_back(&c);
}

// For a type name Door, the hook press and an object Gate this gives: Door.press on "Gate".
std::string Runtime::whereOf(const Component& c, const char* hook) const {
    return std::string(c.typeName()) + "." + hook + " on " + quoted(c.gameObject().name());
}

void Runtime::reportFailure(const std::string& where, const std::string& what) { reportFailure(where + ": " + what); }

void Runtime::reportFailure(const std::string& what) { log("error: " + what); }

void Runtime::reportRoutineFailure(const Component& c, std::exception_ptr error) {
    try {
        // Rethrowing is how the message is got out of an exception_ptr, which must not be null
        // here.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportFailure(std::string(c.typeName()) + " timed sequence on " + quoted(c.gameObject().name()), e.what());
    }
}

void Runtime::log(const std::string& line) {
    // At 4000 lines the oldest 2000 go in one erase, so the remaining lines are shifted once per
    // 2000 new ones rather than for each line. After that the log holds between 2000 and 4000
    // lines.
    if (log_.size() >= kLogKept) log_.erase(log_.begin(), log_.begin() + kLogKept / 2);
    log_.push_back(line);
    for (auto& sink : logSinks_) sink(line);
}

// An exception from a method leaves this function and the remaining components do not get the
// message, so callers inside the runtime wrap it in guard.
void Runtime::sendMessage(GameObject& target, const std::string& method, const MessageArg& arg) {
    bool received = false;
    std::size_t n = target.components_.size();
    // The count taken beforehand keeps components attached by a receiver from getting this same
    // message; the second test covers a list that became shorter. Indices are used because
    // attaching may reallocate the vector.
    for (std::size_t i = 0; i < n && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->removed_) continue;
        const MethodTable& table = c->methods();
        auto it = table.find(method);
        if (it == table.end()) continue;
        received = true;
        it->second(*c, arg);
    }
    if (!received) reportFailure("message " + quoted(method) + " has no receiver on " + quoted(target.name()));
}

// Frames

void Runtime::frame() {
    ++frame_;
    // Multiplied from the frame count rather than summed, so rounding errors do not build up:
    // frame 90 is at 1.5 s however long the game has run.
    time_ = static_cast<double>(frame_) * kFrameSeconds;
    runStarts();
    std::vector<PointerEvent> events;
    // Taken out of the queue first, so an event pushed by a hook during this frame waits for the
    // next one.
    events.swap(pointerQueue_);
    if (tapCarry_) {
        std::vector<PointerEvent> seen;
        // Called each frame, even without new events, and what it adds comes ahead of the
        // translated ones.
        tapCarry_->check(*this, seen);
        for (const PointerEvent& e : events) tapCarry_->translate(e, *this, seen);
        events.swap(seen);
    }
    for (const PointerEvent& e : events) handlePointer(e);
    runDrag();
    runUpdates();
    runRoutines();
    tweens_.step(static_cast<float>(kFrameSeconds));
    stepParts(static_cast<float>(kFrameSeconds));
    placeLoops();
    endOfFrame();
    // Runs after endOfFrame, so hooks see destroyed objects gone and a requested scene already
    // loaded.
    for (auto& hook : frameEndHooks_) hook();
}

// Works in rounds, each taking the whole pending list. At most 8 rounds run in a frame, so start
// hooks that keep attaching components cannot hold the frame for ever; what is left stays pending.
// Components on inactive objects go back on the list until their object is active.
void Runtime::runStarts() {
    // A start hook may attach more components; they start in the same pass.
    for (int pass = 0; pass < 8 && !pendingStart_.empty(); ++pass) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (c->removed_ || c->object_->destroyed_) continue;
            if (!c->object_->activeInHierarchy()) {
                pendingStart_.push_back(c);
                continue;
            }
            // Set before the call, so a start hook that throws is not run again and the component
            // still gets its later hooks.
            c->started_ = true;
            guardHook(*c, "start", [&] { c->start(); });
        }
        if (pendingStart_.size() == batch.size()) break;  // only inactive objects left
    }
}

// The shared path of the update, press, release and drag hooks. Each call is guarded on its own,
// so one failing component does not stop the others. Only removed_ is checked between calls: if
// one hook destroys the object, its remaining components still get this round.
template <class F>
void Runtime::eachStarted(GameObject& o, const char* hook, F&& f) {
    // Components attached meanwhile wait for their start; removed ones are skipped.
    std::size_t n = o.components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = o.components_[i].get();
        if (c->removed_ || !c->started_) continue;
        guardHook(*c, hook, [&] { f(*c); });
    }
}

void Runtime::runUpdates() {
    // Objects made by an update hook lie past this count and get their first update in a later
    // frame.
    std::size_t count = objects_.size();
    for (std::size_t k = 0; k < count; ++k) {
        GameObject* o = objects_[k].get();
        // Checked when the object's turn comes, so one deactivated or destroyed by an earlier
        // update in the same pass is skipped.
        if (o->destroyed_ || o->components_.empty() || !o->activeInHierarchy()) continue;
        eachStarted(*o, "update", [](Component& c) { c.update(); });
    }
}

void Runtime::runRoutines() {
    for (std::size_t k = 0; k < withRoutines_.size(); ++k) {
        Component* c = withRoutines_[k];
        // Sequences of an inactive object stay listed but do not run. Their wake time is not
        // moved, so one that fell due meanwhile runs in the first pass after the object is active
        // again.
        if (c->removed_ || c->object_->destroyed_ || !c->object_->activeInHierarchy()) continue;
        // A sequence started in this pass waits for the next frame, whatever its wait: one that restarts
        // itself with no time to wait (a zero or negative setting) runs once a frame, not for ever.
        std::size_t due = c->routines_.size();
        for (std::size_t i = 0; i < due; ++i) {
            // The small margin absorbs rounding: a wake time that comes out a hair above this
            // frame's time still counts as due now instead of one frame late.
            if (c->routines_[i].done() || time_ + 1e-9 < c->routines_[i].wakeAt()) continue;
            // Moved to a local for the run, because the body may start another sequence on this
            // component and make routines_ reallocate. It goes back into its slot only if it has
            // more to do.
            Routine r = std::move(c->routines_[i]);
            std::exception_ptr error = r.resume(&time_);
            if (error) reportRoutineFailure(*c, error);
            if (!r.done()) c->routines_[i] = std::move(r);
        }
        auto& rs = c->routines_;
        rs.erase(std::remove_if(rs.begin(), rs.end(), [](const Routine& r) { return r.done(); }), rs.end());
    }
    withRoutines_.erase(
        std::remove_if(withRoutines_.begin(), withRoutines_.end(), [](Component* c) { return c->routines_.empty(); }),
        withRoutines_.end());
}

void Runtime::stepParts(float dt) {
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        // Particles of an inactive object get a step of zero time, so they do not advance but
        // still receive the object's position.
        if (o->particles_) o->particles_->system().step(o->activeInHierarchy() ? dt : 0, o->position());
        if (o->animator_ && o->sprite_ && o->activeInHierarchy()) {
            try {
                o->animator_->step(dt, *o->sprite_);
            } catch (const std::exception& e) {
                reportFailure("animator on " + quoted(o->name()), e.what());
            }
        }
    }
}

void Runtime::endOfFrame() {
    if (removalsPending_) {
        // Lowered before the sweep, so a removal asked for while components are being freed raises
        // it again for the next one.
        removalsPending_ = false;
        for (auto& o : objects_) {
            auto& cs = o->components_;
            for (auto& c : cs) {
                if (!c->removed_) continue;
                // The lists hold raw pointers, so they must let go of the component before the
                // erase below frees it.
                eraseValue(pendingStart_, c.get());
                eraseValue(withRoutines_, c.get());
            }
            cs.erase(
                std::remove_if(cs.begin(), cs.end(), [](const std::unique_ptr<Component>& c) { return c->removed_; }),
                cs.end());
        }
    }
    if (destroysPending_) {
        destroysPending_ = false;
        // All marked objects are detached first and freed together afterwards, because destroyNow
        // reads the parent's destroyed_ flag and the parent may be going in the same sweep.
        for (auto& o : objects_) {
            if (!o->destroyed_) continue;
            destroyNow(*o);
        }
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                       objects_.end());
    }
    if (pendingScene_) {
        int id = *pendingScene_;
        // Cleared before the load, so a scene that fails to load is not tried again at the end of
        // each following frame.
        pendingScene_.reset();
        loadSceneNow(id);
    }
}

void Runtime::destroyNow(GameObject& o) {
    for (auto& c : o.components_) {
        eraseValue(pendingStart_, c.get());
        eraseValue(pendingAwake_, c.get());
        eraseValue(withRoutines_, c.get());
    }
    if (o.audio_ && o.audio_->voice_ >= 0) stopAudio(o.audio_->voice_);
    tweens_.forget(o);
    unindexName(o);
    // A parent that is going too needs no update, as its list of children goes with it.
    if (o.parent_ && !o.parent_->destroyed_) eraseValue(o.parent_->children_, &o);
    if (pressedId_ == o.id_) pressedId_ = 0;
    // Without this, hitTest would go on looking for a modal root that no longer exists and nothing
    // would take the pointer.
    if (modalId_ == o.id_) modalId_ = 0;
    // Comes last, while the object itself is still whole, since components may touch it as they
    // are destroyed.
    o.components_.clear();
}

// The pointer

void Runtime::setTapMode(std::optional<TapModeLook> look) {
    // A new TapCarry is made on each call, so setting the mode again also drops the state of the
    // previous one.
    tapCarry_ = look ? std::make_unique<TapCarry>(*look) : nullptr;
}

GameObject* Runtime::objectAt(Vec2 screen) const {
    Vec3 w = camera_.screenToWorld({screen.x, screen.y, 0});
    return hitTest({w.x, w.y});
}

// The object itself counts as under the modal. Callers test modalId_ first: no object has id 0, so
// without a modal this is false for everything.
bool Runtime::underModal(const GameObject& o) const {
    for (const GameObject* p = &o; p; p = p->parent_)
        if (p->id_ == modalId_) return true;
    return false;
}

GameObject* Runtime::hitTest(Vec2 world) const {
    // A finger can only act on what it can see: nothing outside the camera's view takes a tap.
    if (std::fabs(world.x) > Camera::kHalfWidth || std::fabs(world.y) > Camera::kHalfHeight) return nullptr;
    GameObject* best = nullptr;
    int bestOrder = 0;
    float bestZ = 0;
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->collider_ || !o->activeInHierarchy()) continue;
        if (modalId_ && !underModal(*o)) continue;
        if (!o->collider_->contains(*o, world)) continue;
        int order = o->renderer_ ? o->renderer_->sortingOrder : 0;
        float z = o->position().z;
        // The higher sorting order wins, then the lower z, then the later object in the list.
        // Order 3 at z 5 beats order 2 at z -1; with both at order 2, z -1 beats z 5. An object
        // without a renderer counts as order 0.
        if (!best || order > bestOrder || (order == bestOrder && z <= bestZ)) {
            best = o.get();
            bestOrder = order;
            bestZ = z;
        }
    }
    return best;
}

void Runtime::handlePointer(const PointerEvent& e) {
    switch (e.kind) {
    case PointerKind::press: {
        if (pointerDown_) return;  // a second finger while the first is down
        pointerDown_ = true;
        pointer_ = e.screen;
        Vec3 w = camera_.screenToWorld({e.screen.x, e.screen.y, 0});
        GameObject* hit = hitTest({w.x, w.y});
        pressedId_ = hit ? hit->id_ : 0;
        pressFrame_ = frame_;
        pressedButtonId_ = 0;
        // The pointer counts as down even over empty space, so a second press is ignored there too
        // until the release.
        if (!hit) return;
        if (hit->button_) {
            pressedButtonId_ = hit->id_;
            // Set for disabled buttons as well; whether the tap is carried out or refused is
            // decided on release.
            hit->button_->pressed = true;
        }
        pressOn(*hit);
        break;
    }
    // What a finger carries stays where it can be seen and taken again.
    case PointerKind::move: pointer_ = camera_.clampToView(e.screen); break;
    case PointerKind::release:
        if (!pointerDown_) return;
        pointer_ = camera_.clampToView(e.screen);
        releaseFrom();
        break;
    }
}

void Runtime::pressOn(GameObject& o) {
    eachStarted(o, "press", [](Component& c) { c.onPress(); });
}

// The release hooks run first, then the button's tap. The button is looked up by id after those
// hooks, so a hook that destroys or deactivates it also cancels the tap.
void Runtime::releaseFrom() {
    pointerDown_ = false;
    GameObject* pressed = pressedObject();
    pressedId_ = 0;
    if (pressed && pressed->activeInHierarchy()) eachStarted(*pressed, "release", [](Component& c) { c.onRelease(); });
    GameObject* buttonObject = nullptr;
    for (auto& o : objects_)
        if (o->id_ == pressedButtonId_ && !o->destroyed_) buttonObject = o.get();
    pressedButtonId_ = 0;
    if (!buttonObject || !buttonObject->button_) return;
    SpriteButton& b = *buttonObject->button_;
    b.pressed = false;
    Vec3 w = camera_.screenToWorld({pointer_.x, pointer_.y, 0});
    // A tap counts only if the finger lifts where this same button is still the topmost object;
    // sliding off it cancels.
    if (!buttonObject->activeInHierarchy() || hitTest({w.x, w.y}) != buttonObject) return;
    if (!b.enabled) {
        b.refusedAt = time_;
        if (!refusedSound_.empty()) {
            noteSoundStarted(refusedSound_);
            if (services_.audio) services_.audio->play(refusedSound_, false, false, 0.6f, panOf(buttonObject));
        }
        return;
    }
    // Marked and counted before the handler runs, so the handler already sees its own tap, and a
    // handler that fails still counts as one.
    b.used = true;
    ++b.fired;
    if (!buttonSound_.empty()) {
        noteSoundStarted(buttonSound_);
        if (services_.audio) services_.audio->play(buttonSound_, false, false, 0.8f, panOf(buttonObject));
    }
    guard("button " + quoted(buttonObject->name()) + " handler " + b.handler, [&] {
        // find throws Missing when the named target is absent or inactive; the guard turns that
        // into one error line.
        GameObject& target = b.target.empty() ? *buttonObject : find(b.target);
        sendMessage(target, b.handler);
    });
}

void Runtime::runDrag() {
    // Drags begin on the frame after the press.
    if (!pointerDown_ || !pressedId_ || pressFrame_ == frame_) return;
    // Looked up afresh each frame, so the drag ends by itself once the object is destroyed.
    GameObject* o = pressedObject();
    if (o && o->activeInHierarchy()) eachStarted(*o, "drag", [](Component& c) { c.onDrag(); });
}

// Devices and art

// A family plays its members in turn, so two plays of it in a row never sound the same.
std::string Runtime::pickClip(const std::string& clip) {
    if (!sounds_) return clip;
    std::vector<std::string> members = sounds_->members(clip);
    if (members.size() < 2) return clip;
    std::size_t& turn = familyTurn_[clip];
    // The counter only grows and the remainder picks the member: a family of three plays 0, 1, 2,
    // 0. It is kept per family name and goes on across scene loads.
    return members[turn++ % members.size()];
}

// A sound comes from its object where that shows on screen, else from where the finger is; never hard to one side.
float Runtime::panOf(const GameObject* o) const {
    constexpr float kWidth = 0.6f;
    float x = camera_.screenToWorld({pointer_.x, pointer_.y, 0}).x;
    if (o && o->renderer_) {
        const float own = o->position().x;
        if (std::fabs(own) <= Camera::kHalfWidth) x = own;
    }
    // The edges of the view give 0.6 to either side, and a point halfway to the right edge gives
    // 0.5 * 0.6 = 0.3. The clamp holds positions beyond the view to the same limits.
    return std::clamp(x / Camera::kHalfWidth, -1.0f, 1.0f) * kWidth;
}

void Runtime::prepareSounds(const SceneDesc& desc) {
    if (!services_.audio || !sounds_) return;
    std::vector<std::string> clips;
    auto add = [&](const std::string& name) {
        // Takes in each member of a family, since pickClip may choose any of them, and lists a
        // clip shared by several sources once.
        for (const std::string& m : sounds_->members(name))
            if (std::find(clips.begin(), clips.end(), m) == clips.end()) clips.push_back(m);
    };
    add(buttonSound_);
    add(refusedSound_);
    for (const ObjectDesc& od : desc.objects)
        if (od.audio) add(od.audio->clip);
    services_.audio->prepare(clips);
}

void Runtime::placeLoops() {
    if (!services_.audio) return;
    for (auto& o : objects_) {
        const AudioSource* a = o->audio_.get();
        // Only loops follow their object; a one-shot keeps the pan it started with. Music is left
        // out because playAudio starts it in the centre.
        if (a && a->loop && !a->music && a->voice_ >= 0 && !o->destroyed_) services_.audio->place(a->voice_, panOf(o.get()));
    }
}

int Runtime::playAudio(const AudioSource& a) {
    const std::string clip = pickClip(a.clip);
    // Noted before the device is checked, so the record is the same with or without one.
    noteSoundStarted(clip);
    if (!services_.audio) return -1;
    const GameObject* owner = nullptr;
    // The owner is found by the address of its audio source. If no object holds this source, panOf
    // falls back on the pointer's position.
    for (auto& o : objects_)
        if (o->audio_.get() == &a) owner = o.get();
    return services_.audio->play(clip, a.loop, a.music, a.volume, a.music ? 0.0f : panOf(owner));
}

void Runtime::noteSoundStarted(const std::string& clip) {
    // Nobody may ever ask (a window has no dump), so only the latest are kept.
    constexpr std::size_t kKept = 256;
    if (soundsStarted_.size() >= kKept) soundsStarted_.erase(soundsStarted_.begin());
    soundsStarted_.push_back(clip);
}

void Runtime::stopAudio(int voice) {
    if (services_.audio && voice >= 0) services_.audio->stop(voice);
}

const std::vector<std::string>* Runtime::spriteCollection(const std::string& collection) const {
    return art_ ? art_->collection(collection) : nullptr;
}

Vec2 Runtime::spriteSize(const std::string& collection, const std::string& name) const {
    if (!art_) return {1, 1};
    // A sprite whose size is not known counts as 1 by 1, as it does with no art set, so callers
    // always get a usable size.
    return art_->size(collection, name).value_or(Vec2{1, 1});
}

}  // namespace pf
