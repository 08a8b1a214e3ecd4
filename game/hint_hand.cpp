#include "game/hint_hand.hpp"

#include <cmath>

#include "game/overlay_sprite.hpp"
#include "game/step_tracker.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {

constexpr double kTapCycle = 1.2;      // one press of the finger on a button
constexpr double kGlideSeconds = 1.6;  // the finger's trip from a tool to where it works
constexpr double kGlidePause = 0.6;    // a rest at each end of the trip
constexpr float kStillShowing = 0.1f;  // a smudge or a drop above this alpha is still to be done

Vec3 centreOf(GameObject& o) {
    if (Renderer* r = o.tryRenderer()) {
        Box b = r->bounds();
        return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
    }
    return actionPoint(o);
}

float smooth(float t) { return t * t * (3 - 2 * t); }

// Where the step's tool is to be taken: its first place still showing, else the middle of where it works.
std::optional<Vec3> tripEnd(Runtime& rt, const NextStep& step) {
    for (const char* name : step.places) {
        GameObject* p = rt.tryFind(name);
        if (p && p->trySprite() && p->sprite().color.a > kStillShowing) return centreOf(*p);
    }
    GameObject* where = step.where ? rt.tryFind(step.where) : nullptr;
    if (!where) return std::nullopt;
    return centreOf(*where);
}

}  // namespace

void HintHand::hide() {
    hand_.hide();
    toolCopy_.hide();
    shownOn_ = 0;
    shownName_.clear();
    trip_.reset();
}

void HintHand::update(Runtime& rt, const StepTracker& steps, bool busy) {
    const bool moved = steps.progress() != progress_;
    progress_ = steps.progress();
    if (moved || busy || steps.due().empty()) {
        idleSince_ = rt.time();
        hide();
        return;
    }
    if (rt.time() - idleSince_ < kIdleSeconds) return;
    const StepTracker::Due& next = steps.due().front();
    GameObject* on = rt.objectById(next.id);
    if (!on) return;
    if (shownOn_ != next.id) {
        hide();
        shownAt_ = rt.time();
    }
    show(rt, *on, *next.step);
}

// The tool as it would ride along under the fingertip, faint, so the child sees what the hand takes where.
void HintHand::carryCopy(Runtime& rt, GameObject& tool, Vec3 tip) {
    const Sprite* look = tool.trySprite();
    if (!look || look->name().empty()) return;
    GameObject& copy = toolCopy_.show(rt);
    Sprite& s = copy.sprite();
    if (s.collection != look->collection || s.name() != look->name()) {
        s.collection = look->collection;
        rt.guard(std::string(kToolCopyName) + " art", [&] { s.setSprite(look->name()); });
    }
    s.flipX = look->flipX;
    s.color = {1, 1, 1, kToolCopyAlpha};
    Vec3 grip = tool.position() - actionPoint(tool);
    copy.setPosition({tip.x + grip.x, tip.y + grip.y, -4.5f});
    Vec3 scale = tool.localScale();
    for (const GameObject* p = tool.parent(); p; p = p->parent()) scale = {scale.x * p->localScale().x, scale.y * p->localScale().y, 1};
    copy.setLocalScale({scale.x, scale.y, 1});
    copy.setLocalEulerAngles(tool.localEulerAngles());
}

void HintHand::show(Runtime& rt, GameObject& on, const NextStep& step) {
    GameObject& hand = hand_.show(rt);
    shownOn_ = on.id();
    shownName_ = on.name();
    double t = rt.time() - shownAt_;
    Vec3 tip = actionPoint(on);
    const std::optional<Vec3> end = step.act == NextStep::drag ? tripEnd(rt, step) : std::nullopt;
    trip_ = Trip{tip, end ? *end : tip};
    float press = 1;
    if (end) {
        double cycle = kGlideSeconds + 2 * kGlidePause;
        double k = std::fmod(t, cycle) - kGlidePause;
        float along = smooth(static_cast<float>(std::fmin(1.0, std::fmax(0.0, k / kGlideSeconds))));
        carryCopy(rt, on, lerp(tip, *end, along));
        tip = lerp(tip, *end, along);
        press = k < 0 || k > kGlideSeconds ? 1.0f : 0.9f;
    } else {
        // Down onto the button and up again, like a finger tapping.
        float lift = static_cast<float>(0.5 + 0.5 * std::cos(t / kTapCycle * 2 * 3.14159265));
        tip.y += 0.25f * lift;
        press = lift < 0.15f ? 0.9f : 1.0f;
    }
    // The fingertip is the sprite's top-left corner.
    Vec2 size = hand.sprite().size();
    hand.setPosition({tip.x + size.x * 0.18f, tip.y - size.y * 0.41f, -5});
    hand.setLocalScale({press, press, 1});
}

}  // namespace pf
