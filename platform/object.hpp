// Scene objects: a name, a place in the object tree, a transform, the built-in
// parts and the components (scripts) attached to it.
//
// The transform is 2D with depth: local position, Euler angles in degrees (only
// z turns the picture) and local scale. World values follow the parent chain.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/math.hpp"
#include "platform/parts.hpp"

namespace pf {

class Component;
class Runtime;

// A 2D affine map with depth: world = M * local.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    float tx = 0, ty = 0;
    float z = 0;   // depth of the origin
    float sz = 1;  // depth scale

    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, z + sz * p.z}; }
    Vec3 applyInverse(Vec3 p) const;
    Affine operator*(const Affine& o) const;
    float rotationDegrees() const;
};

class GameObject {
public:
    GameObject(Runtime& rt, std::string name, int id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    int id() const { return id_; }
    Runtime& runtime() const { return *runtime_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on) { active_ = on; }
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Moves the object under another one (or to the root), keeping its world
    // position, rotation and scale.
    void setParent(GameObject* parent);

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    // Turns the object instantly about its own axes by the given degrees.
    void rotate(Vec3 degrees) { localEuler_ = localEuler_ + degrees; }
    Affine localMatrix() const;
    Affine worldMatrix() const;

    // One naming rule for every lookup: x() throws Missing when the thing is
    // absent (ending the current call), tryX() returns null.
    Sprite& sprite();
    Renderer& renderer();
    Collider& collider();
    SpriteButton& button();
    AudioSource& audio();
    ParticleEffect& particles();
    SpriteAnimator& animator();
    Sprite* trySprite() { return sprite_.get(); }
    Renderer* tryRenderer() { return renderer_.get(); }
    Collider* tryCollider() { return collider_.get(); }
    SpriteButton* tryButton() { return button_.get(); }
    AudioSource* tryAudio() { return audio_.get(); }
    ParticleEffect* tryParticles() { return particles_.get(); }
    SpriteAnimator* tryAnimator() { return animator_.get(); }
    TextLabel* tryText() { return text_.get(); }
    const Sprite* trySprite() const { return sprite_.get(); }
    const ParticleEffect* tryParticles() const { return particles_.get(); }
    const Collider* tryCollider() const { return collider_.get(); }
    const SpriteButton* tryButton() const { return button_.get(); }
    const Renderer* tryRenderer() const { return renderer_.get(); }
    const TextLabel* tryText() const { return text_.get(); }
    const SpriteAnimator* tryAnimator() const { return animator_.get(); }

    Sprite& addSprite();
    Renderer& addRenderer();
    Collider& addCollider();
    SpriteButton& addButton();
    AudioSource& addAudio();
    ParticleEffect& addParticles();
    SpriteAnimator& addAnimator();
    TextLabel& addText();

    // Components. add() creates and attaches at once; the start hook runs
    // before the object's next frame. remove() takes effect at the end of the frame.
    template <class T>
    T& add();
    Component& addComponent(std::unique_ptr<Component> c);
    template <class T>
    T& get() const;  // throws Missing when absent
    template <class T>
    T* tryGet() const;  // null when absent
    void remove(Component& c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Names of the parts and components, in a fixed order, for dumps and tests.
    std::vector<std::string> componentNames() const;

private:
    friend class Runtime;

    Runtime* runtime_;
    std::string name_;
    int id_;
    bool active_ = true;
    bool destroyed_ = false;
    bool kept_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    Vec3 localEuler_;

    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Collider> collider_;
    std::unique_ptr<SpriteButton> button_;
    std::unique_ptr<AudioSource> audio_;
    std::unique_ptr<ParticleEffect> particles_;
    std::unique_ptr<SpriteAnimator> animator_;
    std::unique_ptr<TextLabel> text_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace pf

#include "platform/component.hpp"

namespace pf {

template <class T>
T& GameObject::add() {
    return static_cast<T&>(addComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::tryGet() const {
    for (auto& c : components_)
        if (!c->removed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T& GameObject::get() const {
    if (T* t = tryGet<T>()) return *t;
    missingComponent(*this, T::kTypeName);
}

}  // namespace pf
