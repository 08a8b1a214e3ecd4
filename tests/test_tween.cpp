// The tweens. In this file, in order:
//   Helpers             each kind's property, the fixture
//   Landing             every kind on its frame, the duration, world space, other frame rates
//   Delays and loops    the delay, loops and ping-pong
//   Punch and rotation  the punch's shake, the shorter turn
//   Completions         their receiver and their order
//   Replacing           a new request of a kind, and an identical one
//   The builder         its fields, and requests it does not send
//   Stopping            stopAll, a forgotten receiver, clear
//   Callbacks           that chain tweens or stop other objects
//   The runtime         its frames step the tweens
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"

namespace pf {
namespace {

// Helpers

constexpr float kDt = 1.0f / 60;

// Position is read and written in world space, scale and angles in local space, the same spaces
// the tweens work in. They are plain functions so that Property can hold their addresses.
Vec3 readPosition(const GameObject& o) { return o.position(); }
Vec3 readScale(const GameObject& o) { return o.localScale(); }
Vec3 readAngles(const GameObject& o) { return o.localEulerAngles(); }
void writePosition(GameObject& o, Vec3 v) { o.setPosition(v); }
void writeScale(GameObject& o, Vec3 v) { o.setLocalScale(v); }
void writeAngles(GameObject& o, Vec3 v) { o.setLocalEulerAngles(v); }

// Lets the table tests set a start value and read the result for any kind through one pair of
// pointers.
struct Property {
    Vec3 (*read)(const GameObject&);
    void (*write)(GameObject&, Vec3);
};

// The switch has no default, so a compiler can warn when a kind is added and not listed here. Both
// scale kinds share one pair, and so do both rotation kinds.
Property propertyOf(TweenKind k) {
    switch (k) {
    case TweenKind::moveTo: return {readPosition, writePosition};
    case TweenKind::scaleTo:
    case TweenKind::punchScale: return {readScale, writeScale};
    case TweenKind::rotateTo:
    case TweenKind::rotateBy: return {readAngles, writeAngles};
    }
    return {readPosition, writePosition};
}

// A tolerance of 0 asks for exact equality on each axis.
void expectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Call {
    GameObject* receiver;
    std::string method;
};

// Tests step tm by hand, apart from the runtime's own tween manager; rt is here mainly to create
// objects. Every completion lands in calls, and then goes to hook if a test has set one.
class TweenTest : public ::testing::Test {
protected:
    using Hook = std::function<void(GameObject&, const std::string&)>;

    // Declaration order matters: members are destroyed in reverse, so tm goes before the sink's
    // data and before the runtime whose objects its tweens point to.
    Runtime rt;
    std::vector<Call> calls;
    Hook hook;  // extra work the completion sink does, set by a test
    TweenManager tm{[this](GameObject& receiver, const std::string& method) {
        // Recorded before the hook runs, so calls keeps the order of arrival even when the hook
        // submits or stops tweens.
        calls.push_back({&receiver, method});
        if (hook) hook(receiver, method);
    }};

    void steps(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) tm.step(dt);
    }

    // Time, speed, delay, easing and loop keep their defaults, so such a request lasts one second,
    // or 60 steps of kDt.
    TweenRequest request(GameObject& o, TweenKind kind, Axes to) {
        TweenRequest r;
        r.kind = kind;
        r.target = &o;
        r.to = to;
        return r;
    }

    // With linear easing the expected x is simply the share of the time gone by: from 0 to 1 in
    // one second, 30 steps give 0.5. The y and z axes are not set and so stay as they are.
    TweenRequest linearMove(GameObject& o, float x, float time = 1) {
        TweenRequest r = request(o, TweenKind::moveTo, {.x = x});
        r.time = time;
        r.easing = Easing::linear;
        return r;
    }
};

// Landing

TEST_F(TweenTest, EveryKindLandsOnItsDestinationOnTheFrameItsTimeIsUp) {
    struct Case {
        const char* name;
        TweenKind kind;
        Vec3 start;
        Axes to;
        Vec3 end;
    };
    // rotateBy counts in turns, not degrees, and its result is not wrapped: -0.5 from 30 ends at
    // 30 - 180 = -150, and one turn from 1 ends at 361. An axis left out of the Axes keeps its
    // start value.
    const std::vector<Case> cases = {
        {"move x y, z kept", TweenKind::moveTo, {0.5f, 0.2f, 3}, {.x = 1.8f, .y = 1.0f}, {1.8f, 1.0f, 3}},
        {"move all", TweenKind::moveTo, {0, 0, 0}, Axes::all({-2, 4, 1}), {-2, 4, 1}},
        {"scale all", TweenKind::scaleTo, {1, 1, 1}, Axes::all({2, 2, 2}), {2, 2, 2}},
        {"scale y only", TweenKind::scaleTo, {1.5f, 1, 1}, {.y = 0.5f}, {1.5f, 0.5f, 1}},
        {"rotate to z", TweenKind::rotateTo, {5, 0, 10}, {.z = 90}, {5, 0, 90}},
        {"rotate by half a turn back", TweenKind::rotateBy, {0, 0, 30}, {.z = -0.5f}, {0, 0, -150}},
        {"rotate by a turn on every axis", TweenKind::rotateBy, {1, 2, 3}, Axes::all({1, 1, 1}), {361, 362, 363}},
        {"punch ends where it began", TweenKind::punchScale, {1, 2, 1}, {.x = 0.5f, .y = 0.5f}, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = rt.createObject(c.name);
        Property prop = propertyOf(c.kind);
        prop.write(o, c.start);
        TweenRequest r = request(o, c.kind, c.to);
        r.onComplete = "arrived";
        tm.submit(r);
        steps(59);
        // One step short of the end the value must still be off its destination, which catches a
        // tween that lands early. For the punch it shows that the shake is still going on.
        EXPECT_FALSE(prop.read(o) == c.end);
        EXPECT_EQ(tm.running(o), std::vector<TweenKind>{c.kind});
        EXPECT_TRUE(calls.empty());
        steps(1);
        Vec3 v = prop.read(o);
        EXPECT_FLOAT_EQ(v.x, c.end.x);
        EXPECT_FLOAT_EQ(v.y, c.end.y);
        EXPECT_FLOAT_EQ(v.z, c.end.z);
        EXPECT_EQ(tm.count(), 0u);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].receiver, &o);
        EXPECT_EQ(calls[0].method, "arrived");
        // Extra steps show that the completion is sent once and not again on later frames.
        steps(10);
        EXPECT_EQ(calls.size(), 1u);
        // The fixture is shared by all the cases, so the next one needs an empty list.
        calls.clear();
    }
}

TEST_F(TweenTest, DurationComesFromTimeThenSpeedThenOneSecond) {
    struct Case {
        const char* name;
        TweenKind kind;
        Vec3 start;
        Axes to;
        std::optional<float> time;
        std::optional<float> speed;
        int frames;  // steps of 1/60 s until the tween ends
        Vec3 end;
        TweenLoop loop = TweenLoop::none;
    };
    // With a speed, the time is the length of the change divided by it. From (1, 1) to (7, 9) is
    // (6, 8), 10 units, so a speed of 5 takes 2 s or 120 steps. The punch (0.3, 0.4) has length
    // 0.5 and takes 30 steps at speed 1. 360 turns are 129600 degrees, 1296 s at 100 a second. A
    // zero or negative time or speed, or no distance, ends on the first step.
    const std::vector<Case> cases = {
        {"default one second", TweenKind::moveTo, {}, {.x = 5}, {}, {}, 60, {5, 0, 0}},
        {"move 3 units at 3 a second", TweenKind::moveTo, {}, {.x = 3}, {}, 3.0f, 60, {3, 0, 0}},
        {"move diagonally 10 units at 5", TweenKind::moveTo, {1, 1, 0}, {.x = 7, .y = 9}, {}, 5.0f, 120, {7, 9, 0}},
        {"scale by 2 at 4 a second", TweenKind::scaleTo, {1, 1, 1}, {.x = 3}, {}, 4.0f, 30, {3, 1, 1}},
        {"rotate-to uses the shorter turn", TweenKind::rotateTo, {0, 0, 350}, {.z = 10}, {}, 20.0f, 60, {0, 0, 10}},
        {"rotate a quarter turn at 45", TweenKind::rotateBy, {}, {.z = 0.25f}, {}, 45.0f, 120, {0, 0, 90}},
        {"rotate 360 turns back at 100", TweenKind::rotateBy, {}, {.z = -360}, {}, 100.0f, 1296 * 60, {0, 0, -129600}},
        {"punch for its amount", TweenKind::punchScale, {1, 1, 1}, {.x = 0.3f, .y = 0.4f}, {}, 1.0f, 30, {1, 1, 1}},
        {"time wins over speed", TweenKind::moveTo, {}, {.x = 3}, 0.5f, 1000.0f, 30, {3, 0, 0}},
        {"zero time", TweenKind::moveTo, {}, {.x = 3}, 0.0f, {}, 1, {3, 0, 0}},
        {"negative time", TweenKind::moveTo, {}, {.x = 3}, -2.0f, {}, 1, {3, 0, 0}},
        {"zero speed", TweenKind::moveTo, {}, {.x = 3}, {}, 0.0f, 1, {3, 0, 0}},
        {"negative speed", TweenKind::scaleTo, {1, 1, 1}, {.y = 2}, {}, -1.0f, 1, {1, 2, 1}},
        {"nowhere to go at a speed", TweenKind::moveTo, {2, 0, 0}, {.x = 2}, {}, 3.0f, 1, {2, 0, 0}},
        {"zero-length ping-pong", TweenKind::moveTo, {}, {.x = 3}, {}, 0.0f, 1, {3, 0, 0}, TweenLoop::pingPong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = rt.createObject(c.name);
        Property prop = propertyOf(c.kind);
        prop.write(o, c.start);
        TweenRequest r = request(o, c.kind, c.to);
        r.time = c.time;
        r.speed = c.speed;
        r.loop = c.loop;
        r.onComplete = "done";
        tm.submit(r);
        // For the one-frame cases this is steps(0), so the check below shows that submit() alone
        // does not finish a tween.
        steps(c.frames - 1);
        EXPECT_EQ(tm.count(), 1u);
        steps(1);
        EXPECT_EQ(tm.count(), 0u);
        // A looping tween does not report completion, even when its zero length makes it end at
        // once.
        EXPECT_EQ(calls.size(), c.loop == TweenLoop::none ? 1u : 0u);
        calls.clear();
        // At -129600 neighbouring floats lie about 0.008 apart, so there the default tolerance
        // amounts to an exact match.
        expectVec(prop.read(o), c.end);
    }
}

TEST_F(TweenTest, MoveToWorksInWorldSpaceUnderAParent) {
    GameObject& parent = rt.createObject("parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalScale({2, 2, 1});
    GameObject& child = rt.createObject("child", &parent);
    TweenRequest r = request(child, TweenKind::moveTo, {.x = 12, .y = 4});
    r.easing = Easing::linear;
    tm.submit(r);
    steps(30);
    // The child starts at the parent's origin, world x 10, so halfway to 12 is 11. A tween that
    // wrote local values would end up elsewhere, because the parent is both shifted and scaled.
    expectVec(child.position(), {11, 2, 0});
    steps(30);
    expectVec(child.position(), {12, 4, 0});
    // The same end point in local terms: (12 - 10) / 2 = 1 and 4 / 2 = 2.
    expectVec(child.localPosition(), {1, 2, 0});
}

TEST_F(TweenTest, EndsOnTheRightFrameAtOtherFrameRates) {
    // Some of these rates add up to a little under a second in floats.
    for (int rate : {25, 30, 50, 60, 144}) {
        SCOPED_TRACE(rate);
        GameObject& o = rt.createObject("a");
        tm.submit(linearMove(o, 1));
        // The manager has to forgive a tiny shortfall in the sum, but less than one step: at 144
        // frames a second a step is only about 0.007 s, and the tween must still be running here.
        steps(rate - 1, 1.0f / static_cast<float>(rate));
        EXPECT_EQ(tm.count(), 1u);
        steps(1, 1.0f / static_cast<float>(rate));
        EXPECT_EQ(tm.count(), 0u);
        // Only matters after a failed check, when a leftover tween would spoil the counts for the
        // next rate.
        tm.clear();
    }
}

// Delays and loops

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    GameObject& o = rt.createObject("a");
    TweenRequest r = linearMove(o, 1);
    r.delay = 0.5f;
    tm.submit(r);
    steps(10);
    EXPECT_EQ(o.position().x, 0);
    // A tween that is still waiting out its delay already counts as running.
    EXPECT_EQ(tm.running(o), std::vector<TweenKind>{TweenKind::moveTo});
    o.setPosition({-1, 0, 0});  // moved while the tween waits: it starts from here
    // Steps 11 to 30 use up the rest of the 0.5 s delay, so the object is still where it was put.
    steps(20);
    EXPECT_NEAR(o.position().x, -1, 1e-4);
    // Halfway from -1 to 1 is 0. Had the start been read at submit time, x would be 0.5 here.
    steps(30);
    EXPECT_NEAR(o.position().x, 0, 1e-4);
    steps(29);
    EXPECT_EQ(tm.count(), 1u);
    steps(1);
    EXPECT_EQ(o.position().x, 1);
    EXPECT_EQ(tm.count(), 0u);
}

TEST_F(TweenTest, TheStepThatEndsTheDelayAlsoAdvancesByWhatIsLeft) {
    GameObject& o = rt.createObject("a");
    TweenRequest r = linearMove(o, 1);
    r.delay = 0.25f;
    tm.submit(r);
    // Of the 0.5 s step, 0.25 s ends the delay and the other 0.25 s moves the object a quarter of
    // the way.
    tm.step(0.5f);
    EXPECT_NEAR(o.position().x, 0.25f, 1e-5);
}

TEST_F(TweenTest, LoopRestartsFromTheStartAndNeverEnds) {
    GameObject& o = rt.createObject("a");
    o.setPosition({2, 0, 0});
    TweenRequest r = linearMove(o, 3);
    r.loop = TweenLoop::loop;
    r.onComplete = "never";
    tm.submit(r);
    steps(30);
    EXPECT_NEAR(o.position().x, 2.5f, 1e-4);
    // 75 steps are 1.25 cycles, so x is a quarter of the way from 2 to 3 again.
    steps(45);
    EXPECT_NEAR(o.position().x, 2.25f, 1e-4);
    // From 0.25 into a cycle, the first half second reaches 0.75 and the second passes the end to
    // 1.25. Dropping the excess would leave x at 2 rather than 2.25.
    tm.step(0.5f);
    tm.step(0.5f);  // the time past the end of a cycle carries into the next
    EXPECT_NEAR(o.position().x, 2.25f, 1e-4);
    steps(600);
    EXPECT_EQ(tm.count(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, PingPongGoesOutComesBackAndKeepsGoing) {
    GameObject& o = rt.createObject("a");
    TweenRequest r = linearMove(o, 1);
    r.loop = TweenLoop::pingPong;
    r.onComplete = "never";
    tm.submit(r);
    struct Point {
        float dt;
        float x;
    };
    // The elapsed times add up to 0.25, 0.75, 1.25, 1.75, 2.25, 2.75 and 3.25 s. Odd seconds run
    // backwards, so 1.25 reads 1 - 0.25 = 0.75, and 2.25 is on the way out again at 0.25. Several
    // steps cross a turning point, which checks that the excess time is carried over it.
    const std::vector<Point> path = {{0.25f, 0.25f}, {0.5f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.25f},
                                     {0.5f, 0.25f},  {0.5f, 0.75f}, {0.5f, 0.75f}};
    for (std::size_t i = 0; i < path.size(); ++i) {
        tm.step(path[i].dt);
        EXPECT_NEAR(o.position().x, path[i].x, 1e-5) << "point " << i;
    }
    // A hundred seconds are fifty rounds out and back, with no end and no completion.
    steps(6000);
    EXPECT_EQ(tm.count(), 1u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, PingPongRunsBackThroughTheSameCurve) {
    GameObject& o = rt.createObject("a");
    TweenRequest r = linearMove(o, 1);
    r.easing = Easing::easeInQuad;
    r.loop = TweenLoop::pingPong;
    tm.submit(r);
    steps(60);
    EXPECT_NEAR(o.position().x, 1, 1e-5);
    tm.step(0.25f);
    // Had the curve been started afresh for the way back, x would be 1 - 0.25 * 0.25 = 0.9375.
    EXPECT_NEAR(o.position().x, 0.5625f, 1e-4);  // easeInQuad(0.75) on the way back
    steps(45);
    EXPECT_NEAR(o.position().x, 0, 1e-4);
    // Half a second into the next way out the curve gives 0.5 * 0.5 = 0.25.
    steps(30);
    EXPECT_NEAR(o.position().x, 0.25f, 1e-4);
}

// Punch and rotation

TEST_F(TweenTest, PunchShakesTheScaleWhateverTheEasing) {
    GameObject& a = rt.createObject("a");
    GameObject& b = rt.createObject("b");
    TweenRequest ra = request(a, TweenKind::punchScale, {.x = 1, .y = 1});
    TweenRequest rb = request(b, TweenKind::punchScale, {.x = 1, .y = 1});
    // The only difference between the two requests. The exact comparison at each step below shows
    // that a punch takes no notice of it.
    rb.easing = Easing::linear;
    tm.submit(ra);
    tm.submit(rb);
    float high = 1, low = 1;
    // Stops one step short, because the last step puts the scale back to rest and is checked on
    // its own.
    for (int i = 0; i < 59; ++i) {
        tm.step(kDt);
        EXPECT_EQ(a.localScale().x, b.localScale().x);
        EXPECT_EQ(a.localScale().z, 1);
        high = std::max(high, a.localScale().x);
        low = std::min(low, a.localScale().x);
    }
    // The scale has to swing to both sides of its start value of 1, not just bulge and return.
    EXPECT_GT(high, 1.3f);
    EXPECT_LT(low, 0.9f);
    steps(1);
    expectVec(a.localScale(), {1, 1, 1}, 0);
}

TEST_F(TweenTest, RotateToTurnsTheShorterWay) {
    struct Case {
        float from;
        float to;
        float halfway;
    };
    // Halfway values are not wrapped: 350 to 10 is a turn of +20, so it passes 360, and 10 to 350
    // is -20, passing 0. From 720, a whole number of turns, 45 is +45 away, hence 742.5. An exact
    // half turn goes the positive way, so 0 to -180 passes 90.
    const std::vector<Case> cases = {
        {350, 10, 360}, {10, 350, 0}, {-170, 170, -180}, {0, 180, 90}, {0, -180, 90}, {720, 45, 742.5f}, {30, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        GameObject& o = rt.createObject("a");
        o.setLocalEulerAngles({0, 0, c.from});
        TweenRequest r = request(o, TweenKind::rotateTo, {.z = c.to});
        r.easing = Easing::linear;
        tm.submit(r);
        steps(30);
        EXPECT_NEAR(o.localEulerAngles().z, c.halfway, 1e-3);
        steps(30);
        // The end value is the requested angle itself, not the start plus the turn: 350 to 10
        // reads 10, not 370.
        EXPECT_FLOAT_EQ(o.localEulerAngles().z, c.to);
    }
}

// Completions

TEST_F(TweenTest, CompletionGoesToTheChosenReceiverAfterTheValueIsWritten) {
    GameObject& o = rt.createObject("mover");
    GameObject& boss = rt.createObject("boss");
    float seen = 0;
    // Reads the position from inside the callback, so seen is 2 only if the last value was written
    // before the completion went out.
    hook = [&](GameObject&, const std::string&) { seen = o.position().x; };
    // There is no submit call: the request is with the manager by the time the temporary builder
    // is gone at the end of this statement.
    TweenBuilder(tm, o).moveTo({.x = 2}).time(0.5f).onComplete("effect", &boss);
    steps(30);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].receiver, &boss);
    EXPECT_EQ(calls[0].method, "effect");
    EXPECT_EQ(seen, 2);
}

TEST_F(TweenTest, CompletionsOfOneStepArriveInSubmissionOrder) {
    GameObject& a = rt.createObject("a");
    GameObject& b = rt.createObject("b");
    tm.submit(linearMove(a, 1, 5));  // puts a ahead of b in the manager
    TweenRequest rb = request(b, TweenKind::scaleTo, {.x = 2});
    rb.onComplete = "first";
    tm.submit(rb);
    TweenRequest ra = request(a, TweenKind::scaleTo, {.x = 2});
    ra.onComplete = "second";
    tm.submit(ra);
    steps(60);
    ASSERT_EQ(calls.size(), 2u);
    // The order follows the submission of each tween, not the place of its object. Going object by
    // object would report a's "second" first.
    EXPECT_EQ(calls[0].method, "first");
    EXPECT_EQ(calls[0].receiver, &b);
    EXPECT_EQ(calls[1].method, "second");
    EXPECT_EQ(calls[1].receiver, &a);
}

// Replacing

TEST_F(TweenTest, ANewRequestOfTheSameKindReplacesTheRunningOne) {
    GameObject& o = rt.createObject("a");
    TweenRequest first = linearMove(o, 1);
    first.onComplete = "old";
    tm.submit(first);
    // A different kind on the same object, to show that replacing is per kind: it runs on to its
    // end while the move is swapped.
    TweenRequest scale = request(o, TweenKind::scaleTo, {.x = 3});
    tm.submit(scale);
    steps(30);
    TweenRequest second = linearMove(o, -1);
    second.onComplete = "new";
    tm.submit(second);
    // The second move took the place of the first, so there are two tweens and not three.
    EXPECT_EQ(tm.count(), 2u);
    steps(30);
    // Half of the way from 0.5 to -1 is 0.5 - 0.75 = -0.25.
    EXPECT_NEAR(o.position().x, -0.25f, 1e-4);  // started from 0.5 when it took over
    EXPECT_EQ(o.localScale().x, 3);
    steps(30);
    EXPECT_EQ(o.position().x, -1);
    // The replaced move does not report "old", neither when it is replaced nor later.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "new");
}

TEST_F(TweenTest, AnIdenticalRequestLeavesTheRunningTweenAlone) {
    for (float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        GameObject& o = rt.createObject("a");
        TweenRequest r = linearMove(o, 1);
        r.delay = delay;
        r.onComplete = "done";
        tm.submit(r);
        steps(15);
        // Repeated after 15 and 30 steps. With the 0.5 s delay the first repeat falls within the
        // wait, so both a waiting and a running tween are covered. A restart would make the tween
        // finish late.
        tm.submit(r);
        steps(15);
        tm.submit(r);
        // 60 steps without the delay and 90 with it. 30 are already done, so total - 31 more stops
        // one short of the end.
        int total = static_cast<int>(delay * 60) + 60;
        steps(total - 31);
        EXPECT_EQ(tm.count(), 1u);
        steps(1);
        EXPECT_EQ(tm.count(), 0u);
        EXPECT_EQ(o.position().x, 1);
        EXPECT_EQ(calls.size(), 1u);
        // Once finished, the same request runs again.
        o.setPosition({0, 0, 0});
        tm.submit(r);
        steps(total);
        EXPECT_EQ(calls.size(), 2u);
        calls.clear();
    }
}

// The builder

TEST_F(TweenTest, ABuilderFillsEveryFieldOfTheRequest) {
    // Submits the same request by hand for two objects, then sends it again for one of them
    // through a builder. An identical request is ignored, so a field the builder lost or changed
    // would restart o's tween and set it apart from its twin.
    GameObject& receiver = rt.createObject("r");
    struct Case {
        TweenKind kind;
        std::function<void(TweenBuilder&)> pick;
    };
    const Axes to{.x = 0.5f, .z = 2};
    const std::vector<Case> cases = {
        {TweenKind::moveTo, [&](TweenBuilder& b) { b.moveTo(to); }},
        {TweenKind::scaleTo, [&](TweenBuilder& b) { b.scaleTo(to); }},
        {TweenKind::rotateTo, [&](TweenBuilder& b) { b.rotateTo(to); }},
        {TweenKind::rotateBy, [&](TweenBuilder& b) { b.rotateBy(to); }},
        {TweenKind::punchScale, [&](TweenBuilder& b) { b.punchScale(to); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(tweenKindName(c.kind)));
        GameObject& o = rt.createObject("a");
        GameObject& twin = rt.createObject("twin");
        Property prop = propertyOf(c.kind);
        Vec3 start = prop.read(o);
        TweenRequest r = request(o, c.kind, to);
        // The time decides the length, but the speed is set too, because it is part of what makes
        // two requests identical.
        r.time = 2;
        r.speed = 7;
        r.delay = 0.25f;
        r.easing = Easing::easeInOutBack;
        r.loop = TweenLoop::pingPong;
        r.onComplete = "hello";
        r.onCompleteTarget = &receiver;
        tm.submit(r);
        r.target = &twin;
        tm.submit(r);
        // One second in, the 0.25 s delay is over and the tween is 0.75 s into its 2 s, so a
        // restart would show.
        steps(60);
        {
            // The inner scope destroys the builder, so its request is sent before the steps that
            // follow.
            TweenBuilder b(tm, o);
            c.pick(b);
            b.time(2).speed(7).delay(0.25f).ease(Easing::easeInOutBack).loop(TweenLoop::pingPong);
            b.onComplete("hello", &receiver);
        }
        // The builder's request was identical, so o carries on in step with its twin.
        steps(30);
        // Without this check two objects that never moved would also match.
        EXPECT_FALSE(prop.read(o) == start);
        EXPECT_EQ(prop.read(o).x, prop.read(twin).x);
        EXPECT_EQ(prop.read(o).z, prop.read(twin).z);
    }
}

TEST_F(TweenTest, ABuilderWithoutAKindSendsNothing) {
    GameObject& o = rt.createObject("a");
    // Other settings alone are not enough: with no kind picked, the builder goes away without
    // submitting.
    TweenBuilder(tm, o).time(1).onComplete("x");
    EXPECT_EQ(tm.count(), 0u);
}

TEST_F(TweenTest, ARequestWithoutATargetIsIgnored) {
    // The target is left at its default, and submit() has to drop such a request rather than keep
    // it for a later step.
    TweenRequest r;
    r.to = {.x = 1};
    tm.submit(r);
    steps(60);
    EXPECT_EQ(tm.count(), 0u);
    EXPECT_TRUE(calls.empty());
}

// Stopping

TEST_F(TweenTest, StopAllEndsEveryTweenOfOneObjectWhereItStands) {
    GameObject& a = rt.createObject("a");
    GameObject& b = rt.createObject("b");
    TweenRequest move = linearMove(a, 1);
    move.onComplete = "done";
    tm.submit(move);
    // Together the three tweens of a cover a plain one, a looping one and one still waiting out
    // its delay, and stopAll() must end each of them.
    TweenRequest spin = request(a, TweenKind::rotateBy, {.z = 1});
    spin.loop = TweenLoop::loop;
    tm.submit(spin);
    TweenRequest pulse = request(a, TweenKind::scaleTo, {.x = 2});
    pulse.loop = TweenLoop::pingPong;
    pulse.delay = 5;
    tm.submit(pulse);
    TweenRequest other = linearMove(b, 1);
    other.onComplete = "other";
    tm.submit(other);
    steps(30);
    tm.stopAll(a);
    EXPECT_TRUE(tm.running(a).empty());
    EXPECT_EQ(tm.count(), 1u);
    steps(60);
    // The value stays where the stop caught it, halfway; it neither jumps to the end nor goes back
    // to the start.
    EXPECT_NEAR(a.position().x, 0.5f, 1e-4);
    // The scale was still waiting when it was stopped, so it never began.
    EXPECT_EQ(a.localScale().x, 1);
    // A stopped tween does not report completion; only b's move does.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "other");
}

TEST_F(TweenTest, ForgettingAReceiverSilencesTweensThatWouldCallIt) {
    GameObject& a = rt.createObject("a");
    GameObject& gone = rt.createObject("gone");
    TweenRequest r = linearMove(a, 1);
    r.onComplete = "hello";
    r.onCompleteTarget = &gone;
    tm.submit(r);
    // The forgotten object has a tween of its own as well, and forget() has to remove that too.
    tm.submit(linearMove(gone, 1));
    steps(10);
    tm.forget(gone);
    // What remains is a's move, which only loses its call. It still reaches 1 below.
    EXPECT_EQ(tm.count(), 1u);
    steps(50);
    EXPECT_EQ(a.position().x, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, ClearDropsEverything) {
    GameObject& a = rt.createObject("a");
    GameObject& b = rt.createObject("b");
    TweenRequest r = linearMove(a, 1);
    r.onComplete = "x";
    tm.submit(r);
    tm.submit(request(b, TweenKind::scaleTo, {.y = 3}));
    tm.clear();
    EXPECT_EQ(tm.count(), 0u);
    steps(60);
    EXPECT_TRUE(calls.empty());
    // No step ran before clear(), so a must still be at its start.
    EXPECT_EQ(a.position().x, 0);
}

// Callbacks

TEST_F(TweenTest, ACallbackMayChainTweensOnManyObjects) {
    GameObject& o = rt.createObject("a");
    std::vector<GameObject*> others;
    // Fifty submissions from inside one callback are enough to make a growing container move its
    // elements in the middle of a step, so step() must not hold on to references across a call.
    for (int i = 0; i < 50; ++i) others.push_back(&rt.createObject("o" + std::to_string(i)));
    hook = [&](GameObject& receiver, const std::string& method) {
        if (method != "there") return;
        TweenRequest back = linearMove(receiver, 0);
        back.onComplete = "back";
        // Submits a move on the very object whose move has just finished; the finished one must
        // not block or replace it.
        tm.submit(back);
        for (GameObject* other : others) tm.submit(linearMove(*other, 1));
    };
    TweenRequest there = linearMove(o, 1);
    there.onComplete = "there";
    tm.submit(there);
    steps(60);
    // The fifty others and the way back. The finished move is no longer counted.
    EXPECT_EQ(tm.count(), 51u);
    steps(60);
    EXPECT_EQ(o.position().x, 0);
    // Only "there" and "back": the moves of the others carry no completion.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].method, "back");
    for (GameObject* other : others) EXPECT_EQ(other->position().x, 1);
}

TEST_F(TweenTest, ACallbackMayStopOtherObjectsEvenOnesThatFinishedInTheSameStep) {
    GameObject& a = rt.createObject("a");
    GameObject& b = rt.createObject("b");
    GameObject& c = rt.createObject("c");
    GameObject& d = rt.createObject("d");
    // a's move was submitted first, so this runs before the other completions of the same step.
    // They are already due, and have to be dropped when their object is stopped or their receiver
    // forgotten.
    hook = [&](GameObject&, const std::string& method) {
        if (method != "stopOthers") return;
        tm.stopAll(b);
        tm.stopAll(c);
        tm.forget(d);
    };
    TweenRequest ra = linearMove(a, 1);
    ra.onComplete = "stopOthers";
    tm.submit(ra);
    TweenRequest rb = linearMove(b, 1);
    rb.onComplete = "b finished";
    tm.submit(rb);
    TweenRequest rc = linearMove(c, 1);
    rc.loop = TweenLoop::loop;
    tm.submit(rc);
    TweenRequest rd = linearMove(a, 1);
    // Changing the kind keeps this from replacing a's move. Both end on the same step, and this
    // one would report to d.
    rd.kind = TweenKind::scaleTo;
    rd.onComplete = "to a gone receiver";
    rd.onCompleteTarget = &d;
    tm.submit(rd);
    steps(60);
    // b had reached its end in this step too, yet "b finished" is not delivered, and neither is
    // the call to d.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "stopOthers");
    // The loop on c would run on for good, so an empty manager shows that it was stopped.
    EXPECT_EQ(tm.count(), 0u);
    steps(10);
    EXPECT_EQ(calls.size(), 1u);
}

// The runtime

TEST_F(TweenTest, RuntimeFramesStepItsTweens) {
    GameObject& o = rt.createObject("a");
    // This goes to the runtime's own manager, not the fixture's tm. Two units at 4 a second take
    // 0.5 s, which is 30 frames of 1/60 s.
    TweenBuilder(rt.tweens(), o).moveTo({.y = 2}).speed(4).ease(Easing::linear);
    // One frame short of the end, to show that a frame steps the tweens once and by the right
    // amount.
    rt.frames(29);
    EXPECT_EQ(rt.tweens().count(), 1u);
    rt.frames(1);
    EXPECT_EQ(rt.tweens().count(), 0u);
    EXPECT_EQ(o.position().y, 2);
}

}  // namespace
}  // namespace pf
