// Small components that give buttons, arrows and decorations an endless motion.
// Each sends one looping tween for its own object when it starts (reading the
// object's size or place at that moment) and never touches it again; stopping
// the object's tweens ends the motion for good.
#pragma once

#include "platform/object.hpp"
#include "platform/registry.hpp"
#include "platform/tween.hpp"

namespace pf {

// Breathes the width of the Next button between its size and 0.98.
class Effect : public Script<Effect> {
public:
    static constexpr const char* kTypeName = "Effect";
    void start() override {
        tween(gameObject()).scaleTo({.x = 0.98f}).speed(0.1f).ease(Easing::linear).loop(TweenLoop::pingPong);
    }
};

// Breathes the width of an arrow between its size and 0.98.
class ArrowEffect : public Script<ArrowEffect> {
public:
    static constexpr const char* kTypeName = "ArrowEffect";
    void start() override {
        tween(gameObject()).scaleTo({.x = 0.98f}).speed(0.1f).ease(Easing::linear).loop(TweenLoop::pingPong);
    }
};

// A springy pulse between the button's size and 1.1.
class ScaleBtnEffect : public Script<ScaleBtnEffect> {
public:
    static constexpr const char* kTypeName = "ScaleBtnEffect";
    void start() override {
        tween(gameObject())
            .scaleTo({.x = 1.1f, .y = 1.1f})
            .time(0.5f)
            .ease(Easing::easeOutElastic)
            .loop(TweenLoop::pingPong);
    }
};

// A springy pulse between the object's size and 1.
class ButtonPinPong : public Script<ButtonPinPong> {
public:
    static constexpr const char* kTypeName = "ButtonPinPong";
    void start() override {
        tween(gameObject()).scaleTo({.x = 1, .y = 1}).time(0.5f).ease(Easing::easeOutElastic).loop(TweenLoop::pingPong);
    }
};

// Invites a tap: pulses 0.1 larger than the size the object has when it starts, and back.
class scaleAim : public Script<scaleAim> {
public:
    static constexpr const char* kTypeName = "scaleAim";
    void start() override {
        Vec3 s = gameObject().localScale();
        tween(gameObject())
            .scaleTo({.x = s.x + 0.1f, .y = s.y + 0.1f})
            .time(0.7f)
            .ease(Easing::easeOutElastic)
            .loop(TweenLoop::pingPong);
    }
};

// Punches the scale again and again by the amounts set in the scene.
class punchScale : public Script<punchScale> {
public:
    static constexpr const char* kTypeName = "punchScale";
    float x = 0;     // punch amount on the local scale's x
    float y = 0;     // punch amount on the local scale's y
    float time = 1;  // seconds of one punch

    static void settings(Fields<punchScale>& f) {
        f.add("x", &punchScale::x);
        f.add("y", &punchScale::y);
        f.add("time", &punchScale::time, kDuration);
    }
    void start() override { tween(gameObject()).punchScale({.x = x, .y = y}).time(time).loop(TweenLoop::loop); }
};

// The arrows set the whole position, so their z goes to 0 and back as they swing.

// Swings an arrow 1.3 to the left and back.
class BackArrowEffect : public Script<BackArrowEffect> {
public:
    static constexpr const char* kTypeName = "BackArrowEffect";
    void start() override {
        Vec3 p = gameObject().position();
        tween(gameObject())
            .moveTo(Axes::all({p.x - 1.3f, p.y, 0}))
            .time(0.5f)
            .ease(Easing::easeOutBack)
            .loop(TweenLoop::pingPong);
    }
};

// Swings an arrow 1.3 to the right and back, the mirror of the back arrow.
class FrontArrowEffect : public Script<FrontArrowEffect> {
public:
    static constexpr const char* kTypeName = "FrontArrowEffect";
    void start() override {
        Vec3 p = gameObject().position();
        tween(gameObject())
            .moveTo(Axes::all({p.x + 1.3f, p.y, 0}))
            .time(0.3f)
            .ease(Easing::easeOutBack)
            .loop(TweenLoop::pingPong);
    }
};

// Bobs an arrow 0.2 down and back from where it is when it starts.
class DownArrowEffect : public Script<DownArrowEffect> {
public:
    static constexpr const char* kTypeName = "DownArrowEffect";
    void start() override {
        Vec3 p = gameObject().position();
        tween(gameObject())
            .moveTo(Axes::all({p.x, p.y - 0.2f, 0}))
            .time(1)
            .ease(Easing::easeOutSine)
            .loop(TweenLoop::pingPong);
    }
};

// Rocks a button: a turn of +5 degrees, then a swing to -5 and back.
class ButtonEffect : public Script<ButtonEffect> {
public:
    static constexpr const char* kTypeName = "ButtonEffect";
    void start() override {
        gameObject().rotate({0, 0, 5});
        tween(gameObject()).rotateTo({.z = -5}).speed(30).ease(Easing::linear).loop(TweenLoop::pingPong);
    }
};

// Rocks a button gently: a turn of +5 degrees, then a swing to -1 and back.
class ButtonEffect123 : public Script<ButtonEffect123> {
public:
    static constexpr const char* kTypeName = "ButtonEffect123";
    void start() override {
        gameObject().rotate({0, 0, 5});
        tween(gameObject()).rotateTo({.z = -1}).speed(20).ease(Easing::linear).loop(TweenLoop::pingPong);
    }
};

// Spins steadily clockwise at 100 degrees a second: one pass of 360 turns, then again.
class RotationAnim : public Script<RotationAnim> {
public:
    static constexpr const char* kTypeName = "RotationAnim";
    void start() override {
        tween(gameObject())
            .rotateBy({.z = static_cast<float>(-360)})
            .speed(100)
            .ease(Easing::linear)
            .loop(TweenLoop::loop);
    }
};

// Turns by -2.5 degrees every frame, so its speed follows the frame rate.
class MoonRotation : public Script<MoonRotation> {
public:
    static constexpr const char* kTypeName = "MoonRotation";
    void start() override { gameObject().rotate({0, 0, -2.5f}); }
    void update() override { gameObject().rotate({0, 0, -2.5f}); }
};

}  // namespace pf
