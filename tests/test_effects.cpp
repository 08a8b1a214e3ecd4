// The looping motion components: each sends one repeating tween for its own
// object when it starts, built from the object's state at that moment.
#include <gtest/gtest.h>

#include <functional>

#include "effects/looping_effects.hpp"
#include "platform/runtime.hpp"

namespace pf {
namespace {

// Positions and scales come from many single-precision steps, so each axis gets a small tolerance;
// what names the case and the phase in a failure.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 2e-4) << what;
    EXPECT_NEAR(a.y, b.y, 2e-4) << what;
    EXPECT_NEAR(a.z, b.z, 2e-4) << what;
}

// obj is a reference to an object made by rt, so rt must be declared first. run rounds to whole
// frames at 60 a second: 0.3 s is 18 frames.
struct EffectsTest : ::testing::Test {
    Runtime rt;
    GameObject& obj = rt.createObject("o");

    // The extreme reached over one pass of a tween of the given duration.
    void run(double seconds) { rt.frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(EffectsTest, EachComponentSwingsItsObjectBetweenItsStartAndItsTarget) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> attach;
        // Some cases write this as distance over speed: ButtonEffect swings 10 degrees at 30 a
        // second, which takes 1/3 s or 20 frames.
        double seconds;  // one pass
        std::function<Vec3(GameObject&)> read;
        Vec3 start, far;
    };
    auto scale = [](GameObject& o) { return o.localScale(); };
    auto pos = [](GameObject& o) { return o.position(); };
    // The two rotating effects are attached to an unrotated object yet swing from 5 degrees, so
    // their start is the angle they return to, not the one they found.
    auto rot = [](GameObject& o) { return o.localEulerAngles(); };
    const Case cases[] = {
        {"Effect", [](GameObject& o) { o.add<Effect>(); }, 0.02 / 0.1, scale, {1, 1, 1}, {0.98f, 1, 1}},
        {"ArrowEffect", [](GameObject& o) { o.add<ArrowEffect>(); }, 0.2, scale, {1, 1, 1}, {0.98f, 1, 1}},
        {"ScaleBtnEffect", [](GameObject& o) { o.add<ScaleBtnEffect>(); }, 0.5, scale, {1, 1, 1}, {1.1f, 1.1f, 1}},
        {"ButtonPinPong",
         [](GameObject& o) {
             o.setLocalScale({0.8f, 0.8f, 1});
             o.add<ButtonPinPong>();
         },
         0.5,
         scale,
         {0.8f, 0.8f, 1},
         {1, 1, 1}},
        {"scaleAim",
         [](GameObject& o) {
             // Unequal scales show that 0.1 is added to x and y, giving 2.1 and 3.1. A common
             // factor of 1.05 would give 3.15 for y.
             o.setLocalScale({2, 3, 1});
             o.add<scaleAim>();
         },
         0.7,
         scale,
         {2, 3, 1},
         {2.1f, 3.1f, 1}},
        {"BackArrowEffect",
         [](GameObject& o) {
             // The depth of 4 shows that the far end lies at z 0, while x moves by 1.3 and y is
             // kept. The way back restores the depth too.
             o.setPosition({1, 2, 4});
             o.add<BackArrowEffect>();
         },
         0.5,
         pos,
         {1, 2, 4},
         {-0.3f, 2, 0}},
        {"FrontArrowEffect",
         [](GameObject& o) {
             o.setPosition({1, 2, 0});
             o.add<FrontArrowEffect>();
         },
         0.3,
         pos,
         {1, 2, 0},
         {2.3f, 2, 0}},
        {"DownArrowEffect",
         [](GameObject& o) {
             o.setPosition({1, 2, 1});
             o.add<DownArrowEffect>();
         },
         1,
         pos,
         {1, 2, 1},
         {1, 1.8f, 0}},
        {"ButtonEffect", [](GameObject& o) { o.add<ButtonEffect>(); }, 10.0 / 30, rot, {0, 0, 5}, {0, 0, -5}},
        {"ButtonEffect123", [](GameObject& o) { o.add<ButtonEffect123>(); }, 6.0 / 20, rot, {0, 0, 5}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Runtime local;
        GameObject& o = local.createObject(c.name);
        c.attach(o);
        // This frame already counts towards the first pass, hence the - 1 below: a pass of 0.2 s
        // is 12 frames, this one and 11 more. The later passes run their full count.
        local.frame();  // starts; the tween takes its first step
        ASSERT_EQ(local.tweens().running(o).size(), 1u) << c.name;
        // Out to the far end, and back to the start, and out again: it never ends.
        local.frames(static_cast<int>(c.seconds * 60 + 0.5) - 1);
        expectNear(c.read(o), c.far, std::string(c.name) + " far end");
        local.frames(static_cast<int>(c.seconds * 60 + 0.5));
        expectNear(c.read(o), c.start, std::string(c.name) + " back");
        local.frames(static_cast<int>(c.seconds * 60 + 0.5));
        expectNear(c.read(o), c.far, std::string(c.name) + " out again");
        // Still a single tween after three passes, so the loop repeats the same one and does not
        // pile up new ones.
        EXPECT_EQ(local.tweens().running(o).size(), 1u) << c.name;
    }
}

TEST_F(EffectsTest, ScaleAimOnAnAlreadyPulsingObjectAimsAboveItsCurrentSize) {
    obj.add<scaleAim>();
    rt.frame();
    run(0.3);
    float grown = obj.localScale().x;
    ASSERT_GT(grown, 1.0f);
    // The second aim is measured from this enlarged scale, not from the original 1, so its far end
    // lies above 1.1.
    float from = obj.localScale().x;
    obj.add<scaleAim>();
    rt.frame();  // the new one starts from the enlarged scale and replaces the old tween
    // The frame above was the first of the new pass, so one frame is taken off: 1 + 41 = 42 frames
    // make up the 0.7 s.
    run(0.7 - 1.0 / 60);
    EXPECT_NEAR(obj.localScale().x, from + 0.1f, 1e-4);
}

TEST_F(EffectsTest, APunchWithNoAmountDoesNotMove) {
    auto& p = obj.add<punchScale>();
    p.time = 0.5f;
    // 90 frames are three passes of 0.5 s. The tween must still be running afterwards, so standing
    // still comes from the zero amount and not from a tween that never began or has ended.
    for (int i = 0; i < 90; ++i) {
        rt.frame();
        ASSERT_EQ(obj.localScale(), (Vec3{1, 1, 1}));
    }
    EXPECT_EQ(rt.tweens().running(obj), (std::vector<TweenKind>{TweenKind::punchScale}));
}

TEST_F(EffectsTest, AMovedArrowBobsAboutItsNewPlace) {
    obj.setPosition({0, 0, 0});
    obj.add<DownArrowEffect>();
    rt.frames(30);
    // Stopped halfway through a pass, so the old swing is off its start when the arrow is moved.
    rt.tweens().stopAll(obj);
    obj.remove(*obj.tryGet<DownArrowEffect>());
    obj.setPosition({3, 1, 0});
    obj.add<DownArrowEffect>();
    rt.frame();
    rt.frames(59);
    // 1 + 59 frames complete the 1 s pass down, 0.2 below the new y of 1; the next 60 bring it
    // back up.
    EXPECT_EQ(obj.position(), (Vec3{3, 0.8f, 0}));
    rt.frames(60);
    EXPECT_EQ(obj.position(), (Vec3{3, 1, 0}));
    EXPECT_EQ(obj.componentNames(), (std::vector<std::string>{"DownArrowEffect"}));
}

TEST_F(EffectsTest, RotationAnimTurnsAtAHundredDegreesASecondAndMoonRotationEveryFrame) {
    GameObject& moon = rt.createObject("moon");
    obj.add<RotationAnim>();
    moon.add<MoonRotation>();
    rt.frame();
    run(1);
    // 61 frames have run, so the angle is about -101.67. It is time-based and not wrapped into 0
    // to 360.
    EXPECT_NEAR(obj.localEulerAngles().z, -100.0f * 61 / 60, 0.05);
    // The moon turns once in its start hook and once in every per-frame hook.
    EXPECT_NEAR(moon.localEulerAngles().z, -2.5f * 62, 1e-3);
}

TEST_F(EffectsTest, StoppingTheTweensEndsTheMotionForGood) {
    obj.add<ScaleBtnEffect>();
    rt.frames(10);
    rt.tweens().stopAll(obj);
    // Read after the stop, so the test holds the scale wherever stopping left it. The component
    // sends its tween only when it starts, so nothing sets the object moving again.
    Vec3 s = obj.localScale();
    rt.frames(120);
    EXPECT_EQ(obj.localScale(), s);
}

}  // namespace
}  // namespace pf
