/*
 * Works out where objects stand in the world and manages the parts and components hung on them.
 * World matrices are multiplied up the parent chain on each request and not cached, so moving a
 * parent shows at once in everything below it. Parts are made by the add calls, which hand the
 * runtime or the owner to those that need it; bounds and hit tests then read the owner's matrix
 * and sprite. Components are announced to the runtime when added and again when marked removed.
 * The animator picks a frame from its play time and passes the name to the sprite.
 */
#include "platform/object.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/particles.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

// Undoes the translation, then solves the 2x2 part by its determinant. With a scale of 2 and tx of
// 10, a world x of 14 gives 2 * 4 / 4 = 2. A map flattened to nothing has no inverse, so x and y,
// or z by itself, come back as 0 rather than infinite.
Vec3 Affine::applyInverse(Vec3 p) const {
    float det = a * d - b * c;
    float px = p.x - tx;
    float py = p.y - ty;
    Vec3 r;
    if (std::fabs(det) < 1e-12f) {
        r.x = 0;
        r.y = 0;
    } else {
        r.x = (d * px - c * py) / det;
        r.y = (-b * px + a * py) / det;
    }
    r.z = std::fabs(sz) < 1e-12f ? 0 : (p.z - z) / sz;
    return r;
}

// The right-hand map acts first, so a parent goes on the left. A parent scaled by 2 at x 10 and a
// child at x 3 give tx = 2 * 3 + 10 = 16.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.z = z + sz * o.z;
    r.sz = sz * o.sz;
    return r;
}

// Reads the turn of the local x axis, between -180 and 180: an object turned 270 degrees reports
// -90, and a negative x scale reads as a half turn.
float Affine::rotationDegrees() const { return std::atan2(b, a) / kDegToRad; }

GameObject::GameObject(Runtime& rt, std::string name, int id) : runtime_(&rt), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Scales first, then turns, then moves. At 90 degrees with scale (2, 1) the x axis becomes (0, 2)
// and the y axis (-1, 0).
Affine GameObject::localMatrix() const {
    float r = localEuler_.z * kDegToRad;
    float cs = std::cos(r);
    float sn = std::sin(r);
    Affine m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.z = localPosition_.z;
    m.sz = localScale_.z;
    return m;
}

Affine GameObject::worldMatrix() const {
    Affine m = localMatrix();
    for (const GameObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 GameObject::position() const {
    // An object's own turn and scale do not move its origin, so the parent's matrix is enough.
    if (!parent_) return localPosition_;
    return parent_->worldMatrix().apply(localPosition_);
}

void GameObject::setPosition(Vec3 world) {
    // Under a parent scaled to zero the inverse gives 0, so the object lands on the parent's
    // origin along the lost axes.
    localPosition_ = parent_ ? parent_->worldMatrix().applyInverse(world) : world;
}

void GameObject::setParent(GameObject* parent) {
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before the links change, because worldMatrix and position follow
    // parent_.
    Affine world = worldMatrix();
    Vec3 worldPos = position();
    float worldRot = world.rotationDegrees();
    float sx = std::sqrt(world.a * world.a + world.b * world.b);
    float det = world.a * world.d - world.b * world.c;
    // Dividing the determinant by sx keeps its sign, so a mirrored object stays mirrored. Scale
    // (-2, 3) has sx 2 and determinant -6, giving sy -3 with a half turn, which is the same map.
    float sy = sx > 0 ? det / sx : 0;
    float sz = world.sz;

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    // The object joins at the end, so even setting the same parent again moves it behind its
    // siblings.
    if (parent_) parent_->children_.push_back(this);

    Vec3 parentScale{1, 1, 1};
    float parentRot = 0;
    if (parent_) {
        Affine pm = parent_->worldMatrix();
        parentRot = pm.rotationDegrees();
        float psx = std::sqrt(pm.a * pm.a + pm.b * pm.b);
        float pdet = pm.a * pm.d - pm.b * pm.c;
        parentScale = {psx, psx > 0 ? pdet / psx : 0, pm.sz};
    }
    // A parent scaled to zero would divide by zero here; the local scale becomes 0 instead.
    auto safeDiv = [](float v, float by) { return std::fabs(by) < 1e-12f ? 0.0f : v / by; };
    localScale_ = {safeDiv(sx, parentScale.x), safeDiv(sy, parentScale.y), safeDiv(sz, parentScale.z)};
    // The difference may pass 180 without harm, since localMatrix uses its sine and cosine: 170
    // under a parent at -170 gives 340, the same turn as -20.
    localEuler_.z = worldRot - parentRot;
    // Converts through the new parent's matrix, so it has to follow the change of parent_.
    setPosition(worldPos);
}

namespace {

// The part, or a Missing naming the object and what it lacks.
template <class T>
T& present(const std::unique_ptr<T>& part, const std::string& owner, const char* label) {
    if (!part) throw Missing("\"" + owner + "\" has no " + label);
    return *part;
}

// The part, made on first use; setUp runs once on a new one.
template <class T, class F>
T& ensure(std::unique_ptr<T>& part, F setUp) {
    if (!part) {
        part = std::make_unique<T>();
        setUp(*part);
    }
    return *part;
}

constexpr auto kNoSetUp = [](auto&) {};

}  // namespace

Sprite& GameObject::sprite() { return present(sprite_, name_, "sprite"); }
Renderer& GameObject::renderer() { return present(renderer_, name_, "renderer"); }
Collider& GameObject::collider() { return present(collider_, name_, "collider"); }
SpriteButton& GameObject::button() { return present(button_, name_, "sprite button"); }
AudioSource& GameObject::audio() { return present(audio_, name_, "audio source"); }
ParticleEffect& GameObject::particles() { return present(particles_, name_, "particle effect"); }
SpriteAnimator& GameObject::animator() { return present(animator_, name_, "sprite animator"); }

Sprite& GameObject::addSprite() {
    return ensure(sprite_, [&](Sprite& s) { s.runtime_ = runtime_; });
}
Renderer& GameObject::addRenderer() {
    return ensure(renderer_, [&](Renderer& r) { r.owner_ = this; });
}
AudioSource& GameObject::addAudio() {
    return ensure(audio_, [&](AudioSource& a) { a.runtime_ = runtime_; });
}
Collider& GameObject::addCollider() { return ensure(collider_, kNoSetUp); }
SpriteButton& GameObject::addButton() { return ensure(button_, kNoSetUp); }
ParticleEffect& GameObject::addParticles() {
    return ensure(particles_, [&](ParticleEffect& p) {
        p.looks_ = runtime_->particleLooks();
        // Without looks from the runtime the effect keeps the system its constructor made.
        if (p.looks_) p.setPreset(p.looks_->defaultLook());
    });
}
SpriteAnimator& GameObject::addAnimator() { return ensure(animator_, kNoSetUp); }
TextLabel& GameObject::addText() { return ensure(text_, kNoSetUp); }

// Takes ownership. The owner is set and the component is in the list before the runtime hears of
// it, so code run from componentAdded can already reach both.
Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->componentAdded(ref);
    return ref;
}

// Marks the component and leaves it in components_, so references stay valid for now while tryGet
// and componentNames skip it at once. The flag also makes a second call harmless: the runtime is
// told once.
void GameObject::remove(Component& c) {
    if (c.removed_) return;
    c.removed_ = true;
    runtime_->componentRemoved(c);
}

std::vector<std::string> GameObject::componentNames() const {
    std::vector<std::string> names;
    if (sprite_) names.emplace_back("Sprite");
    if (renderer_) names.emplace_back("Renderer");
    if (collider_) names.emplace_back("Collider");
    if (button_) names.emplace_back("SpriteButton");
    if (audio_) names.emplace_back("AudioSource");
    if (particles_) names.emplace_back("ParticleEffect");
    if (animator_) names.emplace_back("SpriteAnimator");
    if (text_) names.emplace_back("TextLabel");
    for (auto& c : components_)
        if (!c->removed()) names.emplace_back(c->typeName());
    return names;
}

void missingComponent(const GameObject& owner, const char* typeName) {
    throw Missing("\"" + owner.name() + "\" has no " + typeName + " component");
}

// Parts

void Sprite::setSprite(const std::string& name) {
    // Without a runtime names is null and the call throws, which is why runtime_ needs no check
    // further down. Nothing has changed by then, so a failed call keeps the old sprite.
    const std::vector<std::string>* names = runtime_ ? runtime_->spriteCollection(collection) : nullptr;
    if (!names || std::find(names->begin(), names->end(), name) == names->end())
        throw Missing("sprite collection \"" + collection + "\" has no sprite \"" + name + "\"");
    name_ = name;
    size_ = runtime_->spriteSize(collection, name);
}

void Sprite::showPicture(const std::string& file, Vec2 size) {
    picture_ = file;
    // An empty file name goes back to the size of the named sprite and ignores the size passed in.
    size_ = file.empty() && runtime_ ? runtime_->spriteSize(collection, name_) : size;
}

Box Sprite::localBounds() const {
    float hw = size_.x * scale / 2;
    float hh = size_.y * scale / 2;
    return {{-hw, -hh}, {hw, hh}};
}

Box Renderer::bounds() const {
    const GameObject& o = *owner_;
    // An object with neither sprite nor particles still gets a box, 0.1 units wide before its
    // transform.
    Box local{{-0.05f, -0.05f}, {0.05f, 0.05f}};
    if (const Sprite* s = o.trySprite()) {
        local = s->localBounds();
    } else if (const ParticleEffect* p = o.tryParticles()) {
        // The emitter's area is already in world units around the position, so it skips the
        // matrix: the object's turn and scale do not alter it. A sprite on the same object takes
        // precedence.
        return p->system().area(o.position());
    }
    Affine m = o.worldMatrix();
    // Once turned, any corner may be the outermost, so all four are mapped. A 2 by 2 sprite at 45
    // degrees gets a box reaching about 1.41 each way.
    Vec3 corners[4] = {m.apply({local.min.x, local.min.y, 0}), m.apply({local.max.x, local.min.y, 0}),
                       m.apply({local.min.x, local.max.y, 0}), m.apply({local.max.x, local.max.y, 0})};
    Box b{{corners[0].x, corners[0].y}, {corners[0].x, corners[0].y}};
    for (const Vec3& c : corners) {
        b.min.x = std::min(b.min.x, c.x);
        b.min.y = std::min(b.min.y, c.y);
        b.max.x = std::max(b.max.x, c.x);
        b.max.y = std::max(b.max.y, c.y);
    }
    return b;
}

Vec2 Collider::effectiveSize(const GameObject& owner) const {
    // Both sides must be positive for a set size to count: (3, 0) falls back to the sprite's
    // scaled size, or to zero without a sprite.
    if (size.x > 0 && size.y > 0) return size;
    if (const Sprite* s = owner.trySprite()) return {s->size().x * s->scale, s->size().y * s->scale};
    return {0, 0};
}

SpriteButton::Look SpriteButton::look() const {
    if (enabled) return Look::ready;
    if (!used) return usedLook == UsedLook::chosen ? Look::dimmed : Look::disabled;
    // A used button that is still working looks chosen whatever its usedLook; otherwise usedLook
    // decides.
    return usedLook == UsedLook::chosen || working ? Look::chosen : Look::used;
}

const char* lookName(SpriteButton::Look look) {
    switch (look) {
        case SpriteButton::Look::ready: return "ready";
        case SpriteButton::Look::disabled: return "disabled";
        case SpriteButton::Look::used: return "used";
        case SpriteButton::Look::chosen: return "chosen";
        case SpriteButton::Look::dimmed: return "dimmed";
    }
    return "ready";
}

// Brings the point into the owner's space, where a turned or scaled box is a plain half-size check
// with its edges included. A width of 2 on an object scaled by 3 reaches 3 world units each side.
bool Collider::contains(const GameObject& owner, Vec2 world) const {
    Vec2 sz = effectiveSize(owner);
    Vec3 local = owner.worldMatrix().applyInverse({world.x, world.y, 0});
    float dx = local.x - offset.x;
    float dy = local.y - offset.y;
    Affine m = owner.worldMatrix();
    // For such a matrix applyInverse returns the local origin, which would count as a hit from
    // anywhere whenever the box covers it.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
    return std::fabs(dx) <= sz.x / 2 && std::fabs(dy) <= sz.y / 2;
}

Vec3 Collider::worldCentre(const GameObject& owner) const { return owner.worldMatrix().apply({offset.x, offset.y, 0}); }

Box Collider::worldBox(const GameObject& owner) const {
    Vec2 half{effectiveSize(owner).x / 2, effectiveSize(owner).y / 2};
    Affine m = owner.worldMatrix();
    // Starts inside out, so the first corner replaces both limits.
    Box b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vec3 p = m.apply({offset.x + sx * half.x, offset.y + sy * half.y, 0});
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
    return b;
}

void AudioSource::play() {
    // Ends the previous voice first; its handle is about to be overwritten and could not be
    // stopped afterwards.
    if (runtime_ && voice_ >= 0) runtime_->stopAudio(voice_);
    // Set whether or not a voice is obtained, so playing_ follows the request and not the device.
    playing_ = true;
    startedAt_ = runtime_ ? runtime_->time() : 0;
    voice_ = runtime_ ? runtime_->playAudio(*this) : -1;
}

void AudioSource::stop() {
    if (runtime_ && voice_ >= 0) runtime_->stopAudio(voice_);
    // Forgets the handle, so a later play or stop does not stop it a second time.
    voice_ = -1;
    playing_ = false;
}

// A system exists from the start, so the calls below need no null check. A moved-from effect has
// lost its system and must be given a new one before use.
ParticleEffect::ParticleEffect() : system_(std::make_unique<ParticleSystem>()) {}
ParticleEffect::~ParticleEffect() = default;
ParticleEffect::ParticleEffect(ParticleEffect&&) noexcept = default;
ParticleEffect& ParticleEffect::operator=(ParticleEffect&&) noexcept = default;

void ParticleEffect::play() { system_->play(); }
void ParticleEffect::stop() { system_->stop(); }
bool ParticleEffect::isPlaying() const { return system_->isPlaying(); }
void ParticleEffect::setPreset(const std::string& name, std::uint32_t salt) {
    static const ParticleLooks none;
    // Replaces the whole system, so live particles and any aim are dropped. An unknown name throws
    // while the new one is being built, which leaves the old one in place.
    system_ = std::make_unique<ParticleSystem>(looks_ ? *looks_ : none, name, salt);
}
const std::string& ParticleEffect::preset() const { return system_->preset(); }

void SpriteAnimator::play() {
    if (clips.empty()) return;
    if (clip_ < 0) clip_ = 0;
    time_ = 0;
    // No frame has this number, so the next step sets the sprite even if the clip starts on the
    // frame last shown.
    shownFrame_ = -1;
    playing_ = true;
}

const AnimationClip* SpriteAnimator::current() const {
    return clip_ >= 0 && clip_ < static_cast<int>(clips.size()) ? &clips[clip_] : nullptr;
}

void SpriteAnimator::step(float dt, Sprite& sprite) {
    const AnimationClip* clip = current();
    if (!playing_ || !clip || clip->frames.empty()) return;
    int count = static_cast<int>(clip->frames.size());
    // In double and clamped before the cast, so no rate or play time makes an index outside the frames.
    double at = std::floor(static_cast<double>(time_) * clip->fps);
    int frame = 0;
    if (clip->loop) {
        // With 4 frames, a count of 5 elapsed frames shows frame 1.
        frame = static_cast<int>(std::fmod(std::max(at, 0.0), count));
        if (frame < 0 || frame >= count) frame = 0;
    } else if (!(at < count - 1)) {
        frame = count - 1;
        // The last frame gets its full time before play ends: 4 frames at 10 fps reach it at 0.3 s
        // and stop at 0.4 s.
        if (at >= count) playing_ = false;
    } else {
        frame = static_cast<int>(std::max(at, 0.0));
    }
    if (frame != shownFrame_) {
        shownFrame_ = frame;
        sprite.setSprite(clip->frames[frame]);
    }
    // Time moves on after the frame is chosen, so the first step shows the first frame however
    // long dt is.
    time_ += dt;
    // A loop keeps its time within one turn, so a long play loses no precision.
    if (clip->loop && clip->fps > 0)
        time_ = static_cast<float>(std::fmod(time_, count / static_cast<double>(clip->fps)));
}

}  // namespace pf
