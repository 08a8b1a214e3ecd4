#include "app/core/demo.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/phones.hpp"
#include "platform/runtime.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

constexpr double kGlideSeconds = 0.7;    // the finger's trip to the next thing
constexpr double kPatienceSeconds = 25;  // longest wait for a step's object to be ready
constexpr double kLiftSeconds = 0.5;     // a pause after each step, as a child would make
constexpr int kFingerOrder = 10000;      // drawn above everything
constexpr double kSettleSeconds = 0.8;   // no step in a scene's first moments

// Where the finger waits between steps, out of the way at the bottom right.
constexpr Vec3 kRestingPlace{5.2f, -2.6f, 0};

DemoStep tap(const char* object) { return {DemoStep::tap, object, "", 0}; }
DemoStep drag(const char* tool, const char* target, float atMost) { return {DemoStep::drag, tool, target, atMost}; }
DemoStep pause(float seconds) { return {DemoStep::pause, "", "", seconds}; }
DemoStep tapIfShown(const char* object) { return {DemoStep::tap, object, "", 0, true}; }

float smooth(float t) { return t * t * (3 - 2 * t); }

constexpr float kEnoughToTouch = 0.3f;  // world units of an object that must show, each way, to aim at it

// The middle of what shows of the object's collider; nothing when too little of it is on screen.
std::optional<Vec3> visiblePart(const GameObject& o) {
    const Collider& collider = *o.tryCollider();
    Box b = collider.worldBox(o);
    float x0 = std::fmax(b.min.x, -Camera::kHalfWidth), x1 = std::fmin(b.max.x, Camera::kHalfWidth);
    float y0 = std::fmax(b.min.y, -Camera::kHalfHeight), y1 = std::fmin(b.max.y, Camera::kHalfHeight);
    if (x1 - x0 < kEnoughToTouch || y1 - y0 < kEnoughToTouch) return std::nullopt;
    Vec3 c = collider.worldCentre(o);
    // The centre when it shows, else the middle of the part that does.
    if (c.x < x0 || c.x > x1) c.x = (x0 + x1) / 2;
    if (c.y < y0 || c.y > y1) c.y = (y0 + y1) / 2;
    return Vec3{c.x, c.y, 0};
}

}  // namespace

std::vector<DemoStep> DemoPlayer::stepsFor(int scene, const Phone* phone) {
    if (!phone && (scene == 1 || scene == 3)) return {};
    switch (scene) {
    case 0: return {pause(2.5f), tapIfShown("Album_Close"), tap("Play_Button")};
    case 1: return {pause(6.5f), tap(phone->body), pause(1.5f), tap("Next_Button")};
    case 2:
        return {tap("Box"),
                tap("Cleaner_Button"),
                drag("Cleaner", "Rect", 12),
                tap("Towel_Button"),
                drag("Towel", "Rect", 8),
                tap("Dryer_Button"),
                drag("Dryer", "Rect", 16),
                tap("Next_Button")};
    case 3:
        return {tap("Box"),
                tap("jeck_button"),
                drag("Jeck*", "Rect", 4),
                drag("Jeck*", "Rect", 4),
                drag("Jeck*", "Rect", 4),
                drag("Jeck*", "Rect", 4),
                tap("Laser_Button"),
                drag("Laser", "Rect", 4),
                tap("Plass_Button"),
                drag("Plass", "Rect", 4),
                tap("Wire1"),
                drag("jumper", "Rect", 4),
                tap("Wire1"),
                drag(phone->display, "Rect", 4),
                tap(phone->powerButton),
                tap("Next_Button")};
    case 4: return {pause(2), tap("@CaptureButtonUp"), pause(2), tap("Home_Button")};
    default: return {};
    }
}

DemoPlayer::DemoPlayer(Runtime& rt, int rounds) : rt_(rt), rounds_(rounds), finger_(kRestingPlace) {}

DemoPlayer::~DemoPlayer() {
    if (fingerObject_ && !fingerObject_->destroyed()) rt_.destroy(*fingerObject_);
}

void DemoPlayer::showFinger() {
    if (!fingerObject_ || fingerObject_->destroyed()) {
        fingerObject_ = &rt_.createObject("DemoFinger");
        rt_.keep(*fingerObject_);
        Sprite& s = fingerObject_->addSprite();
        s.collection = "common";
        rt_.guard("demo finger", [&] { s.setSprite("finger"); });
        fingerObject_->addRenderer().sortingOrder = kFingerOrder;
    }
    // The fingertip is the sprite's top-left corner; a pressed finger sinks a little.
    Vec2 size = fingerObject_->sprite().size();
    fingerObject_->setPosition({finger_.x + size.x * 0.18f, finger_.y - size.y * 0.41f, -5});
    float pressed = down_ ? 0.9f : 1.0f;
    fingerObject_->setLocalScale({pressed, pressed, 1});
}

GameObject* DemoPlayer::resolve(const std::string& name) const {
    if (!name.empty() && name.back() == '*') {
        // Any of a family of tools ("Jeck*": the four jacks), the first that is still draggable.
        std::string prefix = name.substr(0, name.size() - 1);
        for (GameObject* o : rt_.objects())
            if (o->name().rfind(prefix, 0) == 0 && o->activeInHierarchy() && o->tryGet<Drag>()) return o;
        return nullptr;
    }
    if (name.empty() || name[0] != '@') return rt_.tryFind(name);
    for (GameObject* o : rt_.objects())
        if (o->tryButton() && o->tryButton()->handler == name.substr(1) && o->activeInHierarchy()) return o;
    return nullptr;
}

bool DemoPlayer::ready(const DemoStep& s) {
    if (s.kind == DemoStep::pause) return true;
    // A scene's own set-up (buttons disabled after half a second, say) comes first.
    if (rt_.time() - sceneStart_ < kSettleSeconds) return false;
    GameObject* o = resolve(s.object);
    if (!o || !o->tryCollider()) return false;
    if (!visiblePart(*o)) return false;
    Vec3 scale = o->localScale();
    if (std::fabs(scale.x) < 0.05f || std::fabs(scale.y) < 0.05f) return false;
    // At rest: neither it nor what carries it (the meter carries its wire) is on its way.
    for (GameObject* p = o; p; p = p->parent())
        for (TweenKind k : rt_.tweens().running(*p))
            if (k == TweenKind::moveTo) return false;
    if (s.kind == DemoStep::tap) return o->tryButton() && o->tryButton()->enabled;
    return o->tryGet<Drag>() != nullptr && resolve(s.target) != nullptr;
}

Vec3 DemoPlayer::rubPoint(GameObject& target) const {
    // Small circles and sweeps over the middle of the target, as a child rubs.
    Box b = target.renderer().bounds();
    Vec3 c{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
    float rx = (b.max.x - b.min.x) * 0.2f, ry = (b.max.y - b.min.y) * 0.2f;
    double t = rt_.time() - phaseStart_;
    return {c.x + rx * static_cast<float>(std::sin(t * 2.1)), c.y + ry * static_cast<float>(std::sin(t * 3.3)), 0};
}

void DemoPlayer::pointer(int kind, Vec3 world) {
    finger_ = world;
    rt_.pushPointer({static_cast<PointerKind>(kind), rt_.camera().worldToScreen(world), PointerSource::script});
}

void DemoPlayer::startScene(int scene) {
    scene_ = scene;
    sceneStart_ = rt_.time();
    if (scene == 0 && round_ > 0 && rounds_ > 0 && round_ >= rounds_) {
        finished_ = true;
        steps_.clear();
        return;
    }
    if (scene == 1) ++round_;
    // The phone of this round: the game's phones in turn, from the first; from the cleaning on, the one chosen.
    const std::vector<Phone>& all = phones(rt_);
    const Phone* phone = all.empty() ? nullptr : &all[(std::max(round_, 1) - 1) % all.size()];
    if (scene >= 2) rt_.guard("demo", [&] { phone = &selectedPhoneOrFallback(rt_); });
    steps_ = stepsFor(scene, phone);
    step_ = 0;
    phase_ = Phase::wait;
    phaseStart_ = rt_.time();
    if (down_) {
        pointer(static_cast<int>(PointerKind::release), finger_);
        down_ = false;
    }
}

bool DemoPlayer::skipToReadyStep() {
    for (std::size_t j = step_ + 1; j < steps_.size(); ++j)
        if (steps_[j].kind != DemoStep::pause && ready(steps_[j])) {
            step_ = j;
            return true;
        }
    return false;
}

void DemoPlayer::advance() {
    ++step_;
    phase_ = Phase::wait;
    phaseStart_ = rt_.time();
}

void DemoPlayer::beforeFrame() {
    if (finished_) return;
    if (rt_.currentScene() != scene_) startScene(rt_.currentScene());
    if (finished_) return;
    showFinger();
    if (step_ >= steps_.size()) return;
    const DemoStep& s = steps_[step_];
    double t = rt_.time() - phaseStart_;
    switch (phase_) {
    case Phase::wait:
        if (s.kind == DemoStep::pause) {
            if (t >= s.seconds) advance();
            return;
        }
        if (s.ifShown && !ready(s)) {
            advance();
        } else if (ready(s) || (resume_ && skipToReadyStep())) {
            GameObject& o = *resolve(steps_[step_].object);
            from_ = finger_;
            to_ = *visiblePart(o);
            phase_ = Phase::glide;
            phaseStart_ = rt_.time();
        } else if (t > kPatienceSeconds) {
            rt_.log("demo: gave up waiting for \"" + s.object + "\"");
            advance();
        }
        return;
    case Phase::glide: {
        float k = smooth(static_cast<float>(std::fmin(1.0, t / kGlideSeconds)));
        pointer(static_cast<int>(PointerKind::move), lerp(from_, to_, k));
        if (k >= 1) {
            pointer(static_cast<int>(PointerKind::press), to_);
            down_ = true;
            phase_ = Phase::hold;
            phaseStart_ = rt_.time();
            from_ = to_;
        }
        return;
    }
    case Phase::hold: {
        if (s.kind == DemoStep::tap) {
            pointer(static_cast<int>(PointerKind::release), finger_);
            down_ = false;
            phase_ = Phase::lift;
            phaseStart_ = rt_.time();
            return;
        }
        // The tool is what the finger landed on (of stacked jacks, the top one).
        GameObject* tool = rt_.pressedObject();
        GameObject* target = resolve(s.target);
        bool done = !tool || !tool->tryGet<Drag>() || !target || t > s.seconds;
        if (done) {
            // A finished tool has no release of its own; lifting the finger is harmless.
            pointer(static_cast<int>(PointerKind::release), finger_);
            down_ = false;
            phase_ = Phase::lift;
            phaseStart_ = rt_.time();
            return;
        }
        // First carry the tool over the target, then rub.
        Vec3 goal = rubPoint(*target);
        float k = smooth(static_cast<float>(std::fmin(1.0, t / kGlideSeconds)));
        pointer(static_cast<int>(PointerKind::move), lerp(from_, goal, k));
        return;
    }
    case Phase::lift:
        if (t >= kLiftSeconds) advance();
        return;
    }
}

}  // namespace pf
