#include "tools/drag_alpha_dec_multi.hpp"

#include "platform/runtime.hpp"
#include "tools/fading.hpp"

namespace pf {
namespace {

using T = DragAlphaDECMulti;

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
    for (int k = 0; k < kSprites; ++k) f.add("spr" + std::to_string(k + 1), kSpr[k]);
    f.add("toolAnimation", &T::toolAnimation);
    f.add("sound", &T::sound);
    f.add("stars", &T::stars);
    f.add("targetObject", &T::targetObject);
    f.add("sendObj", &T::sendObj);
}

void DragAlphaDECMulti::onPress() {
    gameObject().renderer().sortingOrder = 20;
    if (GameObject* s = LiveObjects(*this)(stars)) s->renderer().sortingOrder = 200;
    Vec3 p = gameObject().position();
    offset = p - pointerWorldAt(*this, screenPoint.z);
    showCursor(*this, false);
    setPosOnUP = {p.x, p.y};
    bubbles(true);
    ActionDownEvent.raise();
}

void DragAlphaDECMulti::onDrag() {
    gameObject().setPosition(pointerWorldAt(*this, screenPoint.z) + offset);
    LiveObjects live(*this);
    for (int k = 0; k < kSprites; ++k) spriteRule(k, live);
    ActionMoveEvent.raise();
}

void DragAlphaDECMulti::onRelease() {
    gameObject().renderer().sortingOrder = 10;
    gameObject().setPosition({setPosOnUP.x, setPosOnUP.y, 0});
    bubbles(false);
    showCursor(*this, true);
    ActionUpEvent.raise();
}

void DragAlphaDECMulti::spriteRule(int k, const LiveObjects& live) {
    GameObject* s = live(this->*kSpr[k]);
    GameObject* contact = live(rectSpr);
    if (!s || !contact) return;
    if (!inSpriteZone(contact->position(), *s) || this->*kChk[k]) return;
    float& alphaVar = this->*kAlphaVar[k];
    if (alphaVar > 1) {
        this->*kChk[k] = true;
        MessageArg arg;
        if (sendObj) arg = &s->sprite();
        completeFade(*this, live, sound, stars, targetObject, actionName, arg);
        return;
    }
    alphaVar += decreasingValue;
    keepRubbingSound(live, sound);
    setAlpha(*s, 1 - alphaVar);
}

void DragAlphaDECMulti::bubbles(bool on) {
    if (gameObject().name() != "soap") return;
    GameObject* b = tryFind("bubbles");
    ParticleEffect* p = b ? b->tryParticles() : nullptr;
    if (!p) return;
    if (on)
        p->play();
    else
        p->stop();
}

}  // namespace pf
