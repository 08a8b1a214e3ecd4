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
        for (const NextStep& s : nextStepsOf(rt, static_cast<SceneId>(scene_)))
            if (s.phone == 0 || s.phone == phone) steps_.push_back({&s});
    ++progress_;
}

void StepTracker::update(Runtime& rt) {
    if (rt.currentScene() != scene_) enter(rt);
    due_.clear();
    bool settled = rt.time() - sceneStart_ >= kSettleSeconds;
    std::vector<std::string> named;  // an object listed twice is the later step only once the earlier is done
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        Tracked& t = steps_[i];
        if (t.done) continue;
        const NextStep& step = *t.step;
        bool again = false;
        for (const std::string& n : named) again = again || n == step.object;
        if (again) continue;
        named.emplace_back(step.object);
        GameObject* o = rt.tryFind(step.object);
        const bool use = usable(step, o);
        if (step.act == NextStep::tap) {
            // Its handler ran since the last frame (the button may have hidden itself since).
            GameObject* b = rt.objectById(t.buttonId);
            if (b && b->tryButton() && b->tryButton()->fired > t.fired) {
                if (!step.again) {
                    finish(rt, i);
                    continue;
                }
                ++progress_;  // a toy's key: progress at each tap, and still due
            }
            if (o && o->tryButton()) {
                t.buttonId = o->id();
                t.fired = o->tryButton()->fired;
            }
        } else if (t.seen && !use) {
            finish(rt, i);
            continue;
        }
        if (!use) continue;
        // At rest: where it was a frame ago (a tween that has nowhere to go does not count as a move).
        Vec3 at = o->position();
        Vec3 d = at - t.lastAt;
        t.lastAt = at;
        if (settled && d.x * d.x + d.y * d.y < kStill * kStill && reachable(rt, *o)) {
            t.seen = true;
            due_.push_back({&step, o->id(), o->name()});
        }
    }
}

void StepTracker::finish(Runtime& rt, std::size_t i) {
    steps_[i].done = true;
    ++progress_;
    // Steps before it that can no longer be done were passed by (the other phone, say).
    for (std::size_t j = 0; j < i; ++j)
        if (!steps_[j].done && !usable(*steps_[j].step, rt.tryFind(steps_[j].step->object))) steps_[j].done = true;
}

}  // namespace pf
