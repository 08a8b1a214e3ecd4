/*
 * Turns the tool's numbered fields into indexed slots for the shared fade code. Tables of member
 * pointers pick a sprite's object, flag and progress, another table gives its rule, and slot()
 * joins them on each request.
 */
#include "tools/drag_alpha_inc_multi.hpp"


namespace pf {
namespace {

using T = DragAlphaINCMulti;

// Index k stands for sprite k + 1 in all four tables, so their rows must stay in the same order.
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

// At 0.009 a step, sprite 3 first passes 1 after 112 steps (1.008), so frame 113 in its zone
// completes it.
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

FadeSlot DragAlphaINCMulti::slot(int k) {
    const SpriteRule& rule = kRules[k];
    // The values follow FadeSlot's field order; the last three are all bool, so a swap would still
    // compile. The pointers reach the tool's own fields, which is how progress outlives the slot.
    return {this->*kSpr[k], &(this->*kChk[k]), &(this->*kAlphaVar[k]), rule.step, rule.fadesIn,
            rule.touchedByRect, rule.carriesSprite && sendObj};
}

}  // namespace pf
