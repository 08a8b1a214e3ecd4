#include "tools/hold_progress.hpp"

#include <algorithm>

#include "platform/runtime.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {
constexpr int kTenths = 10;
constexpr float kDissolveStep = 0.01f;  // the foam's alpha lost a frame once the tool is done
}  // namespace

void HoldProgress::settings(Fields<HoldProgress>& f) {
    f.add("tool", &HoldProgress::tool);
    f.add("sparkle", &HoldProgress::sparkle);
    f.add("grow", &HoldProgress::grow);
    f.add("growAlpha", &HoldProgress::growAlpha, SettingRange{0, 1});
    f.add("shrink", &HoldProgress::shrink);
    f.add("shrinkTo", &HoldProgress::shrinkTo, SettingRange{0, 1});
    f.add("soak", &HoldProgress::soak);
}

void HoldProgress::start() {
    if (shrink.empty()) return;
    for (GameObject* o : gameObject().runtime().objects())
        if (o->name().rfind(shrink, 0) == 0 && o->trySprite()) shrinking_.emplace_back(o, o->sprite().scale);
}

void HoldProgress::tenth(int k) {
    AudioSource& note = gameObject().audio();
    note.clip = "progress" + std::to_string(k);
    note.play();
    if (!sparkle) return;
    GameObject& held = ref(tool, "tool");
    // Over the top of the tool, where the hand holding it does not hide it: its collider is the tool
    // itself, its art may reach further round its pivot.
    Box b = held.tryCollider() ? held.collider().worldBox(held) : held.renderer().bounds();
    sparkle->setPosition({(b.min.x + b.max.x) / 2, b.max.y, 0});
    sparkle->particles().stop();
    sparkle->particles().play();
}

void HoldProgress::update() {
    GameObject& held = ref(tool, "tool");
    const Drag* drag = held.tryGet<Drag>();
    if (done_) {
        if (grow && alphaOf(*grow) > 0) setAlpha(*grow, std::max(0.0f, alphaOf(*grow) - kDissolveStep));
        return;
    }
    if (!drag) {
        // The drag tool leaves its tool when the step is complete.
        if (!counting_) return;
        done_ = true;
        if (!soak.empty())
            for (GameObject* o : gameObject().runtime().objects())
                if (o->name().rfind(soak, 0) == 0 && o->trySprite()) o->sprite().setSprite(o->sprite().name() + "_wet");
        tenth(kTenths);
        return;
    }
    counting_ = true;
    const DragRule* rule = dragRuleFor(*this, held.name());
    int goal = rule ? rule->holdFrames : 0;
    if (goal <= 0) return;
    float p = std::min(1.0f, static_cast<float>(drag->CleanerCount) / static_cast<float>(goal));
    if (grow) setAlpha(*grow, growAlpha * p);
    for (auto& [o, own] : shrinking_) o->sprite().scale = own * (1 - (1 - shrinkTo) * p);
    while (tenths_ + 1 < kTenths && drag->CleanerCount * kTenths >= (tenths_ + 1) * goal) tenth(++tenths_);
}

}  // namespace pf
