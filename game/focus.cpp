#include "game/focus.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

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

// Names must match exactly, capitals included; an unknown one gives nullopt.
std::optional<PadKey> lookUp(std::span<const KeyName> table, const std::string& name) {
    for (const KeyName& k : table)
        if (name == k.name) return k.key;
    return std::nullopt;
}

constexpr float kRingSize = 1.4f;     // common/focus_ring.svg is 140 x 140
constexpr float kRingMargin = 1.25f;  // the ring's size over the object's
constexpr float kRubRadius = 0.15f;   // a scanned tool circles this much where it works
constexpr float kWorkBarWidth = 1.0f;  // common/work_bar.svg is 100 x 20

bool usableTool(GameObject* o) { return o && !o->destroyed() && o->activeInHierarchy() && o->tryGet<Drag>(); }

Vec3 clampToScreen(Vec3 p) {
    return {std::clamp(p.x, -Camera::kHalfWidth, Camera::kHalfWidth),
            std::clamp(p.y, -Camera::kHalfHeight, Camera::kHalfHeight), 0};
}

}  // namespace

std::optional<PadKey> padKeyNamed(const std::string& name) { return lookUp(kKeyNames, name); }

std::optional<PadKey> padKeyOfButton(const std::string& button) { return lookUp(kButtonNames, button); }

void Focus::setScanning(bool on, double seconds) {
    scanning_ = on;
    scanSeconds_ = seconds;
    // Scanning brings the ring up, but switching it off does not hide the ring again.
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
            // One switch: the press counts once held for the acceptance time (update() takes it then).
            waitingToAccept_ = scanning_ && acceptSeconds_ > 0;
            if (!waitingToAccept_) act(rt);
        } else if (!down && actDown_) {
            actDown_ = false;
            if (std::exchange(waitingToAccept_, false)) return;  // too short: not taken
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
        if (due[i].id == focusedId_) at = i;
    const StepTracker::Due& d = due[((at + by) % n + n) % n];
    focusedId_ = d.id;
    focusedName_ = d.name;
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
        if (d.id != focusedId_) continue;
        // Gone since the tracker's update (the scene changed at the end of the frame): nothing to act on.
        GameObject* o = rt.objectById(d.id);
        if (!o) return;
        at_ = actionPoint(*o);
        if (d.step->act == NextStep::tap) {
            pointer(rt, PointerKind::press);
            pendingRelease_ = true;
        } else {
            where_ = d.step->where ? d.step->where : "";
            pickUp(rt, *o);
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
    GameObject* tool = rt.objectById(carried_);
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
    GameObject* tool = rt.objectById(carried_);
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
    if (waitingToAccept_ && rt.time() - actDownAt_ >= acceptSeconds_ - 1e-9) {
        waitingToAccept_ = false;
        actDownAt_ = rt.time();  // a hold that lets a tool work is counted from here
        act(rt);
    }
    if (carried_) carry(rt);
    const auto& due = steps.due();
    bool still = carried_ != 0;  // a carried tool keeps the focus while it works
    for (const StepTracker::Due& d : due) still = still || d.id == focusedId_;
    // Until the child moves it, the focus stays on the next thing to do, also on one that comes due after the
    // rest (an app's keys, once the app is up, come before the result screen's Home).
    const bool behind = !moved_ && !carried_ && !due.empty() && due.front().id != focusedId_;
    if (steps.progress() != progress_ || !still || behind) {
        // On to the next thing to do.
        if (steps.progress() != progress_) moved_ = false;
        progress_ = steps.progress();
        focusedId_ = due.empty() ? 0 : due.front().id;
        focusedName_ = due.empty() ? "" : due.front().name;
        scanTimer_ = 0;
    } else if (scanning_ && !carried_ && !actDown_) {
        scanTimer_ += Runtime::kFrameSeconds;
        if (scanTimer_ >= scanSeconds_ - 1e-9) step(1);
    }
    drawRing(rt, shown_ ? rt.objectById(carried_ ? carried_ : focusedId_) : nullptr);
}

float Focus::workDone(Runtime& rt) const {
    GameObject* tool = rt.objectById(carried_);
    Drag* drag = tool ? tool->tryGet<Drag>() : nullptr;
    const DragRule* rule = drag ? dragRuleFor(*drag, tool->name()) : nullptr;
    if (!rule || rule->holdFrames <= 0) return -1;
    return std::clamp(static_cast<float>(drag->CleanerCount) / static_cast<float>(rule->holdFrames), 0.0f, 1.0f);
}

// One switch: a bar under the ring that fills as the carried tool's work goes on, so the child sees it is
// still working and waits before the next press.
void Focus::drawWork(Runtime& rt, Vec3 ringCentre, float ringSide) {
    const float done = scanning_ && carried_ ? workDone(rt) : -1;
    if (done < 0) {
        workBar_.hide();
        return;
    }
    GameObject& bar = workBar_.show(rt);
    const float width = ringSide * kRingSize;
    const float shown = std::max(0.05f, done);
    bar.setPosition({ringCentre.x - width * (1 - shown) / 2, ringCentre.y - width * 0.6f, -4});
    bar.setLocalScale({width * shown / kWorkBarWidth, width / kWorkBarWidth, 1});
}

void Focus::drawRing(Runtime& rt, GameObject* on) {
    if (!on) {
        ring_.hide();
        workBar_.hide();
        return;
    }
    GameObject& ring = ring_.show(rt);
    Vec2 size{1, 1};
    if (Renderer* r = on->tryRenderer()) {
        Box b = r->bounds();
        size = {b.max.x - b.min.x, b.max.y - b.min.y};
    }
    // A gentle beat, so a small child's eye goes to it.
    float beat = 1 + 0.06f * static_cast<float>(std::sin(rt.time() * 6));
    float side = std::max(0.8f, std::max(size.x, size.y)) * kRingMargin * beat / kRingSize;
    Vec3 c = actionPoint(*on);
    ring.setPosition({c.x, c.y, -4});
    ring.setLocalScale({side, side, 1});
    drawWork(rt, c, side);
}

}  // namespace pf
