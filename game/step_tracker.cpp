#include "game/step_tracker.hpp"

#include <cmath>

#include "game/game_manager.hpp"
#include "platform/runtime.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

constexpr float kStill = 0.002f;       // world units a frame below which a thing is at rest
constexpr float kScreenMargin = 0.1f;  // how far past the edge a picture may reach and still count as on screen

bool shown(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent()) {
        Vec3 s = p->localScale();
        if (std::fabs(s.x) < 0.05f || std::fabs(s.y) < 0.05f) return false;
    }
    return true;
}

// Can be acted on, wherever it is.
bool usable(const NextStep& step, GameObject* o) {
    if (!o || o->destroyed() || !o->activeInHierarchy() || !shown(*o)) return false;
    if (step.act == NextStep::tap) return o->tryButton() && o->tryButton()->enabled;
    return o->tryGet<Drag>() != nullptr;
}

// Wholly on screen (a phone half in at the edge is not yet there), and the topmost thing under its centre.
bool reachable(Runtime& rt, GameObject& o) {
    if (!o.tryCollider()) return false;
    Vec3 c = actionPoint(o);
    Box b = o.tryRenderer() ? o.renderer().bounds() : Box{{c.x, c.y}, {c.x, c.y}};
    if (std::fmax(std::fabs(b.min.x), std::fabs(b.max.x)) > Camera::kHalfWidth + kScreenMargin ||
        std::fmax(std::fabs(b.min.y), std::fabs(b.max.y)) > Camera::kHalfHeight + kScreenMargin)
        return false;
    GameObject* top = rt.objectAt(rt.camera().worldToScreen(c));
    return top == &o;
}

}  // namespace

Vec3 actionPoint(GameObject& o) {
    Vec3 c = o.tryCollider() ? o.collider().worldCentre(o) : o.position();
    return {c.x, c.y, 0};
}

void StepTracker::enter(Runtime& rt) {
    scene_ = rt.currentScene();
    sceneStart_ = rt.time();
    steps_.clear();
    int phone = GameManager::Instance().i_selectedMobile;
    if (scene_ >= 0 && scene_ < kSceneCount)
        for (const NextStep& s : nextStepsOf(static_cast<SceneId>(scene_)))
            if (s.phone == 0 || s.phone == phone) steps_.push_back(&s);
    seen_.assign(steps_.size(), false);
    done_.assign(steps_.size(), false);
    seenId_.assign(steps_.size(), 0);
    wasUsable_.assign(steps_.size(), false);
    lastAt_.assign(steps_.size(), Vec3{1e6f, 1e6f, 0});
    ++progress_;
}

void StepTracker::update(Runtime& rt) {
    if (rt.currentScene() != scene_) enter(rt);
    due_.clear();
    // A button let go of this frame after a press on it: a tap, even where the button stays as it was.
    int tapped = wasDown_ && !rt.pointerDown() ? pressedId_ : 0;
    wasDown_ = rt.pointerDown();
    pressedId_ = rt.pressedObject() ? rt.pressedObject()->id() : 0;
    bool settled = rt.time() - sceneStart_ >= kSettleSeconds;
    std::vector<std::string> named;  // an object listed twice is the later step only once the earlier is done
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (done_[i]) continue;
        const NextStep& step = *steps_[i];
        bool again = false;
        for (const std::string& n : named) again = again || n == step.object;
        if (again) continue;
        named.emplace_back(step.object);
        GameObject* o = rt.tryFind(step.object);
        const bool use = usable(step, o), couldBeTapped = wasUsable_[i];
        wasUsable_[i] = use;
        // A tap is done when tapped while enabled (a button hidden for a moment is not); a drag when its
        // tool lost its Drag.
        if (seen_[i] && (step.act == NextStep::tap ? couldBeTapped && seenId_[i] == tapped : !use)) {
            if (!step.again) {
                finish(rt, i);
                continue;
            }
            ++progress_;
        }
        if (!use) continue;
        // At rest: where it was a frame ago (a tween that has nowhere to go does not count as a move).
        Vec3 at = o->position();
        Vec3 d = at - lastAt_[i];
        lastAt_[i] = at;
        if (settled && d.x * d.x + d.y * d.y < kStill * kStill && reachable(rt, *o)) {
            seen_[i] = true;
            seenId_[i] = o->id();
            due_.push_back({&step, o});
        }
    }
}

void StepTracker::finish(Runtime& rt, std::size_t i) {
    done_[i] = true;
    ++progress_;
    // Steps before it that can no longer be done were passed by (the other phone, say).
    for (std::size_t j = 0; j < i; ++j)
        if (!done_[j] && !usable(*steps_[j], rt.tryFind(steps_[j]->object))) done_[j] = true;
}

}  // namespace pf
