#include "game/focus.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "game/overlay_sprite.hpp"
#include "game/step_tracker.hpp"
#include "platform/runtime.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

struct KeyName {
    const char* name;
    PadKey key;
};

constexpr KeyName kKeyNames[] = {
    {"Tab", PadKey::next}, {"Space", PadKey::act}, {"Return", PadKey::act}, {"Keypad Enter", PadKey::act},
    {"Up", PadKey::up},    {"Down", PadKey::down}, {"Left", PadKey::left},  {"Right", PadKey::right},
};

// The pad moves the focus (and a carried tool), A acts, the shoulders step the focus on and back.
constexpr KeyName kButtonNames[] = {
    {"a", PadKey::act},
    {"dpup", PadKey::up},
    {"dpdown", PadKey::down},
    {"dpleft", PadKey::left},
    {"dpright", PadKey::right},
    {"rightshoulder", PadKey::next},
    {"leftshoulder", PadKey::previous},
};

std::optional<PadKey> lookUp(std::span<const KeyName> table, const std::string& name) {
    for (const KeyName& k : table)
        if (name == k.name) return k.key;
    return std::nullopt;
}

constexpr float kRingSize = 1.4f;     // common/focus_ring.svg is 140 x 140
constexpr float kRingMargin = 1.25f;  // the ring's size over the object's
constexpr float kRubRadius = 0.15f;   // a scanned tool circles this much where it works

bool usableTool(GameObject* o) { return o && !o->destroyed() && o->activeInHierarchy() && o->tryGet<Drag>(); }

GameObject* byId(Runtime& rt, int id) {
    for (GameObject* o : rt.objects())
        if (o->id() == id) return o;
    return nullptr;
}

Vec3 clampToScreen(Vec3 p) {
    return {std::clamp(p.x, -Camera::kHalfWidth, Camera::kHalfWidth),
            std::clamp(p.y, -Camera::kHalfHeight, Camera::kHalfHeight), 0};
}

}  // namespace

std::optional<PadKey> padKeyNamed(const std::string& name) { return lookUp(kKeyNames, name); }

std::optional<PadKey> padKeyOfButton(const std::string& button) { return lookUp(kButtonNames, button); }

Focus::~Focus() { destroyOverlay(ring_); }

void Focus::setScanning(bool on, double seconds) {
    scanning_ = on;
    scanSeconds_ = seconds;
    shown_ = shown_ || on;
}

void Focus::pointer(Runtime& rt, PointerKind kind) {
    rt.pushPointer({kind, rt.camera().worldToScreen(at_), PointerSource::script});
}

void Focus::key(Runtime& rt, PadKey k, bool down) {
    if (k == PadKey::act) {
        if (down && !actDown_) {
            actDown_ = true;
            actDownAt_ = rt.time();
            if (!shown_ && !scanning_) shown_ = true;
            act(rt);
        } else if (!down && actDown_) {
            actDown_ = false;
            // A switch held on a scanned tool lets it work while held.
            if (scanning_ && carried_ && rt.time() - actDownAt_ >= kHoldSeconds) putDown(rt);
        }
        return;
    }
    const int arrow = static_cast<int>(k) - static_cast<int>(PadKey::up);
    if (arrow >= 0) held_[arrow] = down;
    if (!down) return;
    if (!shown_) {
        shown_ = true;
        return;
    }
    if (carried_) {
        static constexpr Vec3 kDirections[] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
        if (arrow >= 0) {
            at_ = clampToScreen(at_ + kDirections[arrow] * kNudge);
            pointer(rt, PointerKind::move);
        }
        return;
    }
    step(k == PadKey::previous || k == PadKey::up || k == PadKey::left ? -1 : 1);
}

void Focus::step(int by) {
    if (!steps_ || steps_->due().empty()) return;
    const auto& due = steps_->due();
    int n = static_cast<int>(due.size()), at = 0;
    for (int i = 0; i < n; ++i)
        if (due[i].object->id() == focusedId_) at = i;
    const StepTracker::Due& d = due[((at + by) % n + n) % n];
    focusedId_ = d.object->id();
    focusedName_ = d.object->name();
    scanTimer_ = 0;
    moved_ = true;
}

void Focus::act(Runtime& rt) {
    if (carried_) {
        putDown(rt);
        return;
    }
    if (!steps_ || pendingRelease_) return;
    for (const StepTracker::Due& d : steps_->due()) {
        if (d.object->id() != focusedId_) continue;
        at_ = actionPoint(*d.object);
        if (d.step->act == NextStep::tap) {
            pointer(rt, PointerKind::press);
            pendingRelease_ = true;
        } else {
            where_ = d.step->where ? d.step->where : "";
            pickUp(rt, *d.object);
        }
        return;
    }
}

void Focus::pickUp(Runtime& rt, GameObject& tool) {
    carried_ = tool.id();
    pointer(rt, PointerKind::press);
    // In tap mode a tap picks a tool up; otherwise the finger stays down.
    pendingRelease_ = rt.tapMode();
}

void Focus::putDown(Runtime& rt) {
    GameObject* tool = byId(rt, carried_);
    carried_ = 0;
    if (rt.tapMode()) {
        // A tool that finished was let go already; a tap on one still carried puts it down.
        if (!usableTool(tool)) return;
        pointer(rt, PointerKind::press);
        pendingRelease_ = true;
        return;
    }
    pointer(rt, PointerKind::release);
}

void Focus::carry(Runtime& rt) {
    GameObject* tool = byId(rt, carried_);
    if (!usableTool(tool)) {
        putDown(rt);
        return;
    }
    Vec3 before = at_;
    const float dt = static_cast<float>(Runtime::kFrameSeconds);
    Vec3 v{(held_[3] ? 1.0f : 0.0f) - (held_[2] ? 1.0f : 0.0f), (held_[0] ? 1.0f : 0.0f) - (held_[1] ? 1.0f : 0.0f), 0};
    at_ = at_ + v * (kCarrySpeed * dt);
    GameObject* where = where_.empty() ? nullptr : rt.tryFind(where_);
    if (scanning_ && where && where->tryRenderer()) {
        // The tool's own way to the middle of where it works, then small circles there.
        Box b = where->renderer().bounds();
        double t = rt.time();
        Vec3 goal{(b.min.x + b.max.x) / 2 + kRubRadius * static_cast<float>(std::sin(t * 2.1)),
                  (b.min.y + b.max.y) / 2 + kRubRadius * static_cast<float>(std::sin(t * 3.3)), 0};
        Vec3 toolAt = tool->position();
        Vec3 want = goal - Vec3{toolAt.x - at_.x, toolAt.y - at_.y, 0};
        Vec3 d = want - at_;
        float len = std::sqrt(d.x * d.x + d.y * d.y), most = kGoSpeed * dt;
        at_ = len <= most ? want : at_ + d * (most / len);
    }
    at_ = clampToScreen(at_);
    if (at_.x != before.x || at_.y != before.y) pointer(rt, PointerKind::move);
}

void Focus::update(Runtime& rt, const StepTracker& steps) {
    steps_ = &steps;
    if (pendingRelease_) {
        pointer(rt, PointerKind::release);
        pendingRelease_ = false;
    }
    if (carried_) carry(rt);
    const auto& due = steps.due();
    bool still = carried_ != 0;  // a carried tool keeps the focus while it works
    for (const StepTracker::Due& d : due) still = still || d.object->id() == focusedId_;
    // Until the child moves it, the focus stays on the next thing to do, also on one that comes due after the
    // rest (an app's keys, once the app is up, come before the result screen's Home).
    const bool behind = !moved_ && !carried_ && !due.empty() && due.front().object->id() != focusedId_;
    if (steps.progress() != progress_ || !still || behind) {
        // On to the next thing to do.
        if (steps.progress() != progress_) moved_ = false;
        progress_ = steps.progress();
        focusedId_ = due.empty() ? 0 : due.front().object->id();
        focusedName_ = due.empty() ? "" : due.front().object->name();
        scanTimer_ = 0;
    } else if (scanning_ && !carried_ && !actDown_) {
        scanTimer_ += Runtime::kFrameSeconds;
        if (scanTimer_ >= scanSeconds_ - 1e-9) step(1);
    }
    drawRing(rt, shown_ ? byId(rt, carried_ ? carried_ : focusedId_) : nullptr);
}

void Focus::drawRing(Runtime& rt, GameObject* on) {
    if (!on) {
        destroyOverlay(ring_);
        return;
    }
    if (!ring_ || ring_->destroyed()) ring_ = &createOverlaySprite(rt, kRingName, "focus_ring", kOrder);
    Vec2 size{1, 1};
    if (Renderer* r = on->tryRenderer()) {
        Box b = r->bounds();
        size = {b.max.x - b.min.x, b.max.y - b.min.y};
    }
    // A gentle beat, so a small child's eye goes to it.
    float beat = 1 + 0.06f * static_cast<float>(std::sin(rt.time() * 6));
    float side = std::max(0.8f, std::max(size.x, size.y)) * kRingMargin * beat / kRingSize;
    Vec3 c = actionPoint(*on);
    ring_->setPosition({c.x, c.y, -4});
    ring_->setLocalScale({side, side, 1});
}

}  // namespace pf
