#include "tools/drag_alpha_inc_multi.hpp"

#include "platform/runtime.hpp"
#include "tools/fading.hpp"

namespace pf {
namespace {

using T = DragAlphaINCMulti;

constexpr GameObject* T::*kSpr[T::kSprites] = {&T::spr1, &T::spr2, &T::spr3, &T::spr4, &T::spr5,
                                               &T::spr6, &T::spr7, &T::spr8, &T::spr9};
constexpr bool T::*kChk[T::kSprites] = {&T::chk1, &T::chk2, &T::chk3, &T::chk4, &T::chk5,
                                        &T::chk6, &T::chk7, &T::chk8, &T::chk9};
constexpr float T::*kAlphaVar[T::kSprites] = {&T::alphaVar1, &T::alphaVar2, &T::alphaVar3, &T::alphaVar4, &T::alphaVar5,
                                              &T::alphaVar6, &T::alphaVar7, &T::alphaVar8, &T::alphaVar9};

struct SpriteRule {
    bool touchedByRect;  // contact point: rectSpr's object, or else the tool itself
    float step;
    bool fadesIn;        // alpha = alphaVar, or else 1 - alphaVar
    bool carriesSprite;  // the message follows sendObj, or else it never has an argument
};

constexpr SpriteRule kRules[T::kSprites] = {
    {true, 0.005f, true, true},     // sprite 1
    {true, 0.005f, true, false},    // sprite 2
    {false, 0.009f, true, false},   // sprite 3
    {false, 0.005f, false, false},  // sprites 4 to 9
    {false, 0.005f, false, false}, {false, 0.005f, false, false}, {false, 0.005f, false, false},
    {false, 0.005f, false, false}, {false, 0.005f, false, false},
};

}  // namespace

void DragAlphaINCMulti::settings(Fields<DragAlphaINCMulti>& f) {
    f.add("rectSpr", &T::rectSpr);
    f.add("actionName", &T::actionName);
    for (int k = 0; k < kSprites; ++k) f.add("spr" + std::to_string(k + 1), kSpr[k]);
    f.add("toolAnimation", &T::toolAnimation);
    f.add("sound", &T::sound);
    f.add("stars", &T::stars);
    f.add("targetObject", &T::targetObject);
    f.add("sendObj", &T::sendObj);
}

void DragAlphaINCMulti::onPress() {
    gameObject().renderer().sortingOrder = 20;
    offset = gameObject().position() - pointerWorldAt(*this, screenPoint.z);
    showCursor(*this, false);
    Vec3 local = gameObject().localPosition();
    setPosOnUP = {local.x, local.y};
    ActionDownEvent.raise();
}

void DragAlphaINCMulti::onDrag() {
    gameObject().setPosition(pointerWorldAt(*this, screenPoint.z) + offset);
    LiveObjects live(*this);
    for (int k = 0; k < kSprites; ++k) spriteRule(k, live);
    ActionMoveEvent.raise();
}

void DragAlphaINCMulti::onRelease() {
    gameObject().renderer().sortingOrder = 10;
    gameObject().setLocalPosition({setPosOnUP.x, setPosOnUP.y, 0});
    showCursor(*this, true);
    ActionUpEvent.raise();
}

void DragAlphaINCMulti::spriteRule(int k, const LiveObjects& live) {
    const SpriteRule& rule = kRules[k];
    GameObject* s = live(this->*kSpr[k]);
    GameObject* contact = rule.touchedByRect ? live(rectSpr) : &gameObject();
    if (!s || !contact) return;
    if (!inSpriteZone(contact->position(), *s) || this->*kChk[k]) return;
    float& alphaVar = this->*kAlphaVar[k];
    if (alphaVar > 1) {
        this->*kChk[k] = true;
        MessageArg arg;
        if (rule.carriesSprite && sendObj) arg = &s->sprite();
        completeFade(*this, live, sound, stars, targetObject, actionName, arg);
        return;
    }
    alphaVar += rule.step;
    keepRubbingSound(live, sound);
    setAlpha(*s, rule.fadesIn ? alphaVar : 1 - alphaVar);
}

}  // namespace pf
