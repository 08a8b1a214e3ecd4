/*
 * Lets one tool fade several sprites by giving each numbered set of members an index. slot hands
 * out the set for an index, while held runs the bubbles of the tool named "soap".
 */
#include "tools/drag_alpha_dec_multi.hpp"

#include "platform/runtime.hpp"

namespace pf {
namespace {

using T = DragAlphaDECMulti;

// The three tables must keep the same order: index 2 means spr3, chk3 and alphaVar3.
constexpr GameObject* T::*kSpr[T::kSprites] = {&T::spr1, &T::spr2, &T::spr3, &T::spr4, &T::spr5,
                                               &T::spr6, &T::spr7, &T::spr8, &T::spr9, &T::spr10};
constexpr bool T::*kChk[T::kSprites] = {&T::chk1, &T::chk2, &T::chk3, &T::chk4, &T::chk5,
                                        &T::chk6, &T::chk7, &T::chk8, &T::chk9, &T::chk10};
constexpr float T::*kAlphaVar[T::kSprites] = {&T::alphaVar1, &T::alphaVar2, &T::alphaVar3, &T::alphaVar4,
                                              &T::alphaVar5, &T::alphaVar6, &T::alphaVar7, &T::alphaVar8,
                                              &T::alphaVar9, &T::alphaVar10};

}  // namespace

void DragAlphaDECMulti::settings(Fields<DragAlphaDECMulti>& f) {
    f.add("rectSpr", &T::rectSpr);
    f.add("actionName", &T::actionName);
    f.add("decreasingValue", &T::decreasingValue);
    // Names count from 1, so index 0 is "spr1".
    for (int k = 0; k < kSprites; ++k) f.add("spr" + std::to_string(k + 1), kSpr[k]);
    f.add("toolAnimation", &T::toolAnimation);
    f.add("sound", &T::sound);
    f.add("stars", &T::stars);
    f.add("targetObject", &T::targetObject);
    f.add("sendObj", &T::sendObj);
}

// Hands out pointers to this component's own members, so progress written through the slot is kept
// here.
FadeSlot DragAlphaDECMulti::slot(int k) {
    return {this->*kSpr[k], &(this->*kChk[k]), &(this->*kAlphaVar[k]), decreasingValue, false, true, sendObj};
}

void DragAlphaDECMulti::held(bool on) {
    if (gameObject().name() != "soap") return;
    // A missing object or one without particles is passed over quietly.
    GameObject* b = tryFind("bubbles");
    ParticleEffect* p = b ? b->tryParticles() : nullptr;
    if (!p) return;
    if (on)
        p->play();
    else
        p->stop();
}

}  // namespace pf
