/*
 * Moves decorations by pairing tweens with routines. A tween is started and left to run, while a
 * routine waits for the same number of seconds before it takes the next step, so the two stay in
 * step only as long as both use the same time. The pingPong tween needs no such routine once it is
 * running.
 */
#include "effects/path_effects.hpp"

#include <string>

#include "platform/object.hpp"
#include "platform/tween.hpp"

namespace pf {

void CloudMovement::start() { tween(gameObject()).moveTo({.x = 12.78f}).time(30).ease(Easing::linear); }

void CloudEffect::settings(Fields<CloudEffect>& f) {
    f.add("finalx", &CloudEffect::finalx);
    f.add("finaly", &CloudEffect::finaly);
    f.add("initialx", &CloudEffect::initialx);
    f.add("initialy", &CloudEffect::initialy);
    f.add("time", &CloudEffect::time, kDuration);
}

void CloudEffect::bind(Methods<CloudEffect>& m) { m.on("moveLeft", &CloudEffect::moveLeft); }

void CloudEffect::start() { moveLeft(); }

void CloudEffect::moveLeft() {
    // The routine and the tween start together and both last time seconds, so the jump back comes
    // as the drift ends.
    startRoutine(reposition());
    tween(gameObject()).moveTo({.x = finalx, .y = finaly}).time(time).ease(Easing::linear);
}

Routine CloudEffect::reposition() {
    co_await wait(time);
    gameObject().setPosition({initialx, initialy, 0});
    // Starts the next drift along with a new routine; this one then ends, so the routines follow
    // each other instead of nesting.
    moveLeft();
}

void IndicatorEffect::settings(Fields<IndicatorEffect>& f) {
    f.add("xAxis", &IndicatorEffect::xAxis);
    f.add("yAxis", &IndicatorEffect::yAxis);
    f.add("time", &IndicatorEffect::time, kDuration);
}

void IndicatorEffect::start() { startRoutine(toandfro()); }

Routine IndicatorEffect::toandfro() {
    co_await wait(0.1);
    // The swing is measured from the place the object has after the short wait, not from where it
    // was at start.
    Vec3 p = gameObject().position();
    tween(gameObject())
        .moveTo({.x = p.x + xAxis, .y = p.y + yAxis})
        .time(time)
        .ease(Easing::linear)
        .loop(TweenLoop::pingPong);
}

void ToAndFro::settings(Fields<ToAndFro>& f) {
    f.add("xAxis", &ToAndFro::xAxis);
    f.add("yAxis", &ToAndFro::yAxis);
    f.add("time", &ToAndFro::time, kDuration);
}

void ToAndFro::bind(Methods<ToAndFro>& m) { m.on("onGems", &ToAndFro::onGems); }

void ToAndFro::start() { startRoutine(toandfro()); }

Routine ToAndFro::toandfro() {
    for (;;) {
        co_await wait(0.1);
        Vec3 p = gameObject().position();
        tween(gameObject()).moveTo({.x = p.x + xAxis, .y = p.y + yAxis}).time(time).ease(Easing::linear);
        co_await wait(time);
        Sprite& sprite = gameObject().sprite();
        sprite.flipX = !sprite.flipX;
        // The place is read again, so the way back is measured from where the walk really ended.
        p = gameObject().position();
        tween(gameObject()).moveTo({.x = p.x - xAxis, .y = p.y - yAxis}).time(time).ease(Easing::linear);
        co_await wait(time);
    }
}

// Only the alpha goes to 0: onGems(3) leaves the object "gm3" active but unseen.
void ToAndFro::onGems(int n) { find("gm" + std::to_string(n)).sprite().color = {1, 1, 1, 0}; }

}  // namespace pf
