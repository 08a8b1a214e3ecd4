/*
 * Answers a message carrying a cleared sprite: it finds the object that owns the sprite, moves the
 * one sparkle object there and pops it up. The end of that tween calls SparkleShown, which shrinks
 * it again.
 */
#include "effects/cleared_sparkle.hpp"

#include "platform/runtime.hpp"

namespace pf {

void ClearedSparkle::settings(Fields<ClearedSparkle>& f) {
    f.add("sparkle", &ClearedSparkle::sparkle);
    f.add("time", &ClearedSparkle::time, kDuration);
}

void ClearedSparkle::bind(Methods<ClearedSparkle>& m) {
    m.on("Cleared", &ClearedSparkle::Cleared);
    m.on("SparkleShown", &ClearedSparkle::SparkleShown);
}

void ClearedSparkle::Cleared(Sprite* sprite) {
    GameObject* owner = nullptr;
    for (GameObject* o : runtime().objects())
        if (o->trySprite() == sprite) owner = o;
    if (!owner) throw Missing("no object carries the cleared sprite");
    GameObject& s = ref(sparkle, "sparkle");
    Vec3 at = owner->position();
    // Only x and y are taken over; the sparkle keeps its own z.
    s.setPosition({at.x, at.y, s.position().z});
    s.setLocalScale({0, 0, 1});
    tween(s).scaleTo({.x = 1, .y = 1}).time(time).ease(Easing::easeOutBack).onComplete("SparkleShown", &gameObject());
    // Lasts through pop and shrink: 0.7 seconds at the default time of 0.35.
    tween(s).rotateBy({.z = 0.25f}).time(2 * time).ease(Easing::easeOutSine);
    if (ParticleEffect* p = s.tryParticles()) p->play();
    if (AudioSource* a = s.tryAudio()) a->play();
}

void ClearedSparkle::SparkleShown() {
    tween(ref(sparkle, "sparkle")).scaleTo({.x = 0, .y = 0}).time(time).ease(Easing::easeInBack);
}

}  // namespace pf
