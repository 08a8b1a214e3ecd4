// The repair scene: the start, the tool box, the jacks in any order, the laser
// sweep, the power-on fade and a second entry.
#include <cmath>
#include <optional>

#include "tests/repair_fixture.hpp"

namespace pf {
namespace {

// Plays the repair scene step by step, from the box through the jacks and the laser to the power
// button, and checks places, locks, tweens, sounds and log lines at set times. Helpers from the
// fixture, such as openBox(), bringJacks() and placeAllJacks(), bring the scene to the step under
// test and have to be called in the scene's own order. The check14 to check17 flags in the
// GameManager say which jack holes are still open, and they outlive a scene, so entering has to
// set them again. Log counts are compared with a count taken earlier wherever a test repeats a
// step.
struct RepairTest : RepairFixture {
    // The arrow bobs between its place and 0.2 below it.
    ::testing::AssertionResult bobsAt(Vec3 place) {
        Vec3 p = object("arrow").position();
        // Only y may vary: for a place at 1.81 anything from 1.61 to 1.81 passes, give or take
        // 1e-4 for rounding.
        if (near(p.x, place.x) && p.y <= place.y + 1e-4f && p.y >= place.y - 0.2f - 1e-4f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the arrow is at " << p.x << ", " << p.y;
    }
};

TEST_F(RepairTest, TheStartShowsTheChosenPhoneAndLocksEveryButtonButTheBox) {
    int shows = devices.adverts.showRequests;
    for (int phone : {1, 2}) {
        enter(phone);
        EXPECT_TRUE(shown(phone == 1 ? "Mobile1" : "Mobile2"));
        EXPECT_TRUE(hidden(phone == 1 ? "Mobile2" : "Mobile1"));
        for (const char* name : {"Rect", "CorrectMobile1", "Time", "Baar21"}) EXPECT_EQ(alpha(name), 0) << name;
        EXPECT_EQ(object("particles").renderer().sortingOrder, 100);
        EXPECT_NE(object("Box").tryGet<scaleAim>(), nullptr);
        EXPECT_TRUE(enabled("Box"));
        EXPECT_FALSE(enabled("Wire1")) << "the wire waits for its step";
        // This check and the one 0.1 s later lie on either side of the half-second mark, so a lock
        // that arrives only then would be caught.
        seconds(0.45);
        EXPECT_FALSE(enabled("jeck_button")) << "the tool buttons start locked, not only from half a second on";
        seconds(0.1);
        for (const char* name : {"jeck_button", "Laser_Button", "Plass_Button", "On_Button", "On_Button1"})
            EXPECT_FALSE(enabled(name)) << name;
        EXPECT_TRUE(enabled("Box"));
        EXPECT_TRUE(gm().check14 && gm().check15 && gm().check16 && gm().check17);
        EXPECT_FALSE(gm().check21);
    }
    EXPECT_EQ(devices.adverts.showRequests - shows, 2) << "one video advert asked for at each start";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(RepairTest, TappingTheBoxWhileItSlidesInOpensItAndBringsOutTheToolButtons) {
    enter(1);
    seconds(1);
    tap("Box");
    EXPECT_TRUE(hidden("Box"));
    EXPECT_TRUE(shown("Box1"));
    EXPECT_FALSE(enabled("Box"));
    // The tap comes during the slide, so the box's tweens have to be ended or they would go on
    // moving a hidden box.
    EXPECT_TRUE(rt().tweens().running(object("Box")).empty());
    EXPECT_TRUE(enabled("jeck_button"));
    EXPECT_TRUE(object("Gearparticles").particles().isPlaying());
    EXPECT_TRUE(object("StarsSound").audio().isPlaying());
    seconds(2.6);
    EXPECT_EQ(object("jeck_button").position(), (Vec3{4.06f, 0.7483483f, 0}));
    EXPECT_EQ(object("Plass_Button").position(), (Vec3{4.06f, -1.74f, 0}));
    EXPECT_FALSE(enabled("Laser_Button"));
}

struct JackOrder {
    const char* name;
    std::vector<const char*> jacks;
};

// Jeck3, the jack that hides the arrow, comes last, first and third in these orders. The first
// name is also compared as text in the test below, so the two must stay alike.
const JackOrder kOrders[] = {
    {"as the arrow leads", {"Jeck", "Jeck1", "Jeck2", "Jeck3"}},
    {"last hole first", {"Jeck3", "Jeck", "Jeck2", "Jeck1"}},
    {"backwards", {"Jeck2", "Jeck1", "Jeck3", "Jeck"}},
};

struct JackPlace {
    Vec3 hole;
    float angle;
    std::optional<Vec3> arrowAfter;  // where the arrow goes next, to point at the next hole
};

// A name that is none of the first three gets Jeck3's place, the one with no arrow target after
// it.
JackPlace placeOf(const std::string& jack) {
    if (jack == "Jeck") return {{-1.343911f, 1.09108f, 0}, 314.7789f, Vec3{-0.7357581f, -2.29497f, 0}};
    if (jack == "Jeck1") return {{-1.167282f, -3.042613f, 0}, 346.7339f, Vec3{0.8979204f, 1.820244f, 0}};
    if (jack == "Jeck2") return {{1.36512f, 1.17986f, 0}, 135.4313f, Vec3{0.90826f, -2.429387f, 0}};
    return {{1.401914f, -2.732443f, 0}, 118.2516f, std::nullopt};
}

// The arrow's tip (repair/arrow.svg: the lower left corner, mirrored when the arrow is) within reach of a hole.
::testing::AssertionResult tipNear(GameObject& arrow, Vec3 hole) {
    Vec2 size = arrow.sprite().size();
    // The tip is taken 0.4 of the size out from the centre on both axes; mirroring changes its
    // side but leaves it at the bottom.
    float side = arrow.sprite().flipX ? 0.4f : -0.4f;
    Vec3 tip = arrow.position() + Vec3{side * size.x, -0.4f * size.y, 0};
    float d = std::hypot(tip.x - hole.x, tip.y - hole.y);
    if (d < 0.4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the arrow's tip is " << d << " from the hole";
}

TEST_F(RepairTest, JacksInAnyOrderSettleTurnAndWakeTheLaserButtonAsTheFourthTurns) {
    for (const JackOrder& order : kOrders) {
        SCOPED_TRACE(order.name);
        enter(1);
        openBox();
        bringJacks();
        EXPECT_TRUE(bobsAt({-0.7977965f, 1.809905f, 0}));
        EXPECT_TRUE(tipNear(object("arrow"), placeOf("Jeck").hole));
        EXPECT_EQ(alpha("arrow"), 1);
        // The log keeps growing over the three orders, so each pass counts from here and expects
        // one new line for each jack.
        int inside1 = logCount("inside  jeck 1"), inside3 = logCount("inside  jeck 3");
        spreadJacks();
        // Stays true for the rest of the pass. With Jeck3 first, the arrow is hidden from the
        // first drop on, yet it must still move and bob at each later place.
        bool arrowGone = false;
        for (std::size_t i = 0; i < order.jacks.size(); ++i) {
            std::string jack = order.jacks[i];
            JackPlace place = placeOf(jack);
            dropOnPhone(jack);
            EXPECT_EQ(object(jack).tryGet<Drag>(), nullptr) << jack;
            if (place.arrowAfter) {
                EXPECT_TRUE(bobsAt(*place.arrowAfter)) << jack;
                // Only in this order is the next jack the one whose hole the arrow points at.
                // Jeck3 comes last here and has no arrowAfter, so i + 1 stays in range.
                if (order.name == std::string("as the arrow leads")) {
                    EXPECT_TRUE(tipNear(object("arrow"), placeOf(order.jacks[i + 1]).hole)) << jack;
                }
            } else {
                arrowGone = true;
                EXPECT_TRUE(rt().tweens().running(object("arrow")).empty());
            }
            EXPECT_EQ(hidden("arrow"), arrowGone) << "the arrow is hidden for good once Jeck3 is placed";
            // Components already marked as removed are skipped. Two live effects would both move
            // the arrow, so placing a jack must not add a second one.
            int bobs = 0;
            for (auto& c : object("arrow").components())
                bobs += !c->removed() && c->typeName() == std::string("DownArrowEffect");
            EXPECT_LE(bobs, 1);
            // A jack starts to turn one second after it is placed, so even the fourth has not
            // woken the button by now; the 1.6 s that follow cover the turn.
            seconds(0.9);
            EXPECT_FALSE(enabled("Laser_Button")) << "before the turn of " << jack;
            seconds(1.6);
            EXPECT_EQ(object(jack).position(), place.hole) << jack;
            EXPECT_TRUE(sameAngle(object(jack).localEulerAngles().z, place.angle)) << jack;
            EXPECT_EQ(enabled("Laser_Button"), i == 3) << "after " << jack;
        }
        EXPECT_FALSE(gm().check14 || gm().check15 || gm().check16 || gm().check17);
        EXPECT_NE(object("Laser_Button").tryGet<scaleAim>(), nullptr);
        EXPECT_EQ(logCount("inside  jeck 1") - inside1, 1);
        EXPECT_EQ(logCount("inside  jeck 3") - inside3, 1);
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RepairTest, TheLaserButtonWakesOnTheFrameTheLastJackStartsToTurn) {
    enter(1);
    openBox();
    bringJacks();
    for (const char* jack : {"Jeck", "Jeck1", "Jeck2"}) dropOnPhone(jack);
    seconds(3);
    EXPECT_FALSE(enabled("Laser_Button")) << "one jack is still in the tray";
    press("Jeck3");
    rt().frame();
    moveTo(kOnThePhone);
    rt().frame();
    // The pointer is still down: a jack is placed by moving over the phone, not by letting go.
    // That is why the clock starts here.
    ASSERT_EQ(object("Jeck3").tryGet<Drag>(), nullptr);
    startClock();
    // 0.98 and 1.02 close in on the one-second mark from both sides, so a wake-up that is early or
    // late by more than a frame or two fails.
    until(0.98);
    EXPECT_FALSE(enabled("Laser_Button"));
    EXPECT_TRUE(gm().check17);
    until(1.02);
    EXPECT_TRUE(enabled("Laser_Button"));
    EXPECT_FALSE(gm().check17);
    EXPECT_TRUE(tweening("Jeck3", TweenKind::rotateTo));
    EXPECT_TRUE(object("StarsParticles").particles().isPlaying());
}

struct ClosedHoleCase {
    const char* name;
    bool open;
    Vec3 dropAt;
    // Whether the jack's slide out of the tray is still running after the pointer has moved.
    bool slideGoesOn;
    bool placed;
};

// Both conditions are needed to place the jack. With the hole closed, the drag leaves the slide
// alone; with it open, the drag ends the slide, and beside the phone the jack just follows the
// finger.
const ClosedHoleCase kClosedHoleCases[] = {
    {"closed, on the phone", false, RepairFixture::kOnThePhone, true, false},
    {"closed, beside the phone", false, {-3.5f, -2.5f, 0}, true, false},
    {"open, beside the phone", true, {-3.5f, -2.5f, 0}, false, false},
    {"open, on the phone", true, RepairFixture::kOnThePhone, true, true},
};

TEST_F(RepairTest, AJackWhoseHoleIsClosedIgnoresTheDropAreaAndKeepsItsTweens) {
    for (const ClosedHoleCase& c : kClosedHoleCases) {
        SCOPED_TRACE(c.name);
        enter(1);
        openBox();
        tap("jeck_button");
        seconds(0.5);
        ASSERT_TRUE(tweening("Jeck", TweenKind::moveTo));
        // Set by hand in the middle of the slide, so one flag can be tried both ways without
        // placing a jack first.
        gm().check14 = c.open;
        press("Jeck");
        rt().frame();
        moveTo(c.dropAt);
        rt().frame();
        EXPECT_EQ(tweening("Jeck", TweenKind::moveTo), c.slideGoesOn);
        EXPECT_EQ(object("Jeck").tryGet<Drag>() == nullptr, c.placed);
        if (!c.slideGoesOn) {
            EXPECT_EQ(object("Jeck").position(), c.dropAt) << "it follows the pointer";
        }
        // The arrow moves to this spot only when Jeck is placed, so it has to agree with the table
        // in all four cases.
        EXPECT_EQ(bobsAt({-0.7357581f, -2.29497f, 0}), c.placed);
        // Lifts the finger, so the next case does not begin with a press still held.
        release();
        rt().frame();
    }
}

TEST_F(RepairTest, TheLaserTracesTheBoardThenRestsThreeSecondsAndLeaves) {
    enter(1);
    openBox();
    bringJacks();
    placeAllJacks();
    tap("Laser_Button");
    EXPECT_TRUE(shown("Rectangle"));
    EXPECT_FALSE(enabled("Laser_Button"));
    seconds(4);
    dropOnPhone("Laser");
    startClock();
    EXPECT_TRUE(object("LaserSound").audio().isPlaying());
    EXPECT_TRUE(shown("light"));

    struct Check {
        double t;
        float x, y;  // NAN where the axis is still on its way
    };
    // Most times lie 0.05 s after a move is due to end. At 6.05 the laser has come down to y =
    // -3.306945, and at 7.05 it has crossed to x = 0.4820195. From 9.05 to 11.9 it must not move,
    // which is the three-second rest.
    const Check kPath[] = {
        {1.05, 2.518481f, 1.103558f}, {4.95, 2.518481f, 1.103558f}, {6.05, NAN, -3.306945f},
        {7.05, 0.4820195f, NAN},      {8.05, NAN, 1.012506f},       {9.05, 2.328737f, 1.012506f},
        {11.9, 2.328737f, 1.012506f},
    };
    for (const Check& c : kPath) {
        until(c.t);
        Vec3 p = object("Laser").position();
        // NAN equals nothing, so an axis that is not checked has to be let through before the
        // comparison.
        bool xOk = std::isnan(c.x) || near(p.x, c.x);
        bool yOk = std::isnan(c.y) || near(p.y, c.y);
        EXPECT_TRUE(xOk && yOk) << "t " << c.t << ": " << p.x << ", " << p.y;
    }
    EXPECT_TRUE(shown("Rectangle"));
    EXPECT_TRUE(object("LaserSound").audio().isPlaying());
    EXPECT_FALSE(enabled("Plass_Button"));
    until(12.1);
    EXPECT_TRUE(hidden("Rectangle"));
    EXPECT_TRUE(hidden("light"));
    EXPECT_FALSE(object("LaserSound").audio().isPlaying());
    EXPECT_TRUE(enabled("Plass_Button"));
    EXPECT_NE(object("Plass_Button").tryGet<scaleAim>(), nullptr);
    until(14.6);
    EXPECT_TRUE(near(object("Laser").position().x, 7.766111f));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(RepairTest, EachUntimedLaserMoveHandsOverOneSecondAfterItStarts) {
    enter(1);
    // Called directly, so the move is tested without the box, jacks and sweep that normally lead
    // to it.
    scene().NextMove();
    rt().frame();
    EXPECT_TRUE(tweening("Laser", TweenKind::moveTo));
    // With the frame above, 59 frames have run, and the next check comes after 61; at 60 frames a
    // second these lie on either side of one second.
    rt().frames(58);
    EXPECT_FALSE(near(object("Laser").position().x, 0.4820195f));
    rt().frames(2);
    EXPECT_TRUE(near(object("Laser").position().x, 0.4820195f));
    rt().frame();
    EXPECT_TRUE(tweening("Laser", TweenKind::moveTo)) << "NextMove1 has started the climb";
}

struct PowerOn {
    int phone;
    const char* button;
    const char* screen;
    // The order counts: the first entry is used to show that the contents have not begun, the last
    // to show how far they have risen.
    const char* contents[4];
    const char* logText;
};

const PowerOn kPowerOn[] = {
    {1, "On_Button", "CorrectMobile1", {"Time", "text", "Baar", "Baar1"}, "on mobile1"},
    {2, "On_Button1", "CorrectMobile2", {"Time2", "text2", "Baar2", "Baar21"}, "on mobile"},
};

TEST_F(RepairTest, ThePowerButtonFadesTheScreenInThenItsContentsAndBringsNextInOnce) {
    for (const PowerOn& p : kPowerOn) {
        SCOPED_TRACE(p.button);
        enter(p.phone);
        seconds(1);
        // Open, as the pliers leave it: the power key sits on the phone's inside.
        object(p.phone == 1 ? "Mobile1Inner" : "Mobile1InnerBlack").setLocalScale({1, 1, 1});
        if (p.phone == 1)
            step("LcdDrag");
        else
            step("LcdDrag2");
        seconds(2);
        rt().frames(120);
        EXPECT_EQ(alpha(p.screen), 0) << "nothing fades before the button";
        int before = logCount(p.logText);
        tap(p.button);
        EXPECT_FALSE(enabled(p.button));
        EXPECT_TRUE(gm().check21);
        int frames = 0;
        // The limit of 400 ends the loop if the fade never finishes. A full fade takes about 200
        // frames, 0.005 of alpha each, and writes one log line per frame.
        while (alpha(p.screen) < 1 && frames < 400) {
            rt().frame();
            ++frames;
        }
        EXPECT_NEAR(frames, 200, 2);
        EXPECT_NEAR(logCount(p.logText) - before, 200, 2);
        // Screen and contents fade one after the other: on the frame that completes the screen the
        // contents are still at 0, and one frame later each is at 0.05.
        EXPECT_EQ(alpha(p.contents[0]), 0);
        rt().frame();
        EXPECT_FALSE(gm().check21);
        for (const char* c : p.contents) EXPECT_NEAR(alpha(c), 0.05f, 1e-4f) << c;
        EXPECT_TRUE(object("particles").particles().isPlaying());
        EXPECT_TRUE(tweening("Next_Button", TweenKind::moveTo));
        seconds(1.2);
        Vec3 next{-4.128593f, 1.21f, 0};
        EXPECT_EQ(object("Next_Button").position(), next);
        EXPECT_EQ(object("Plass_Button").position(), (Vec3{8.06f, -1.74f, 0}));
        seconds(3);
        EXPECT_EQ(object("Next_Button").position(), next) << "Next stays where it came in";
        // The alpha is not held at 1: at 0.05 a frame it passes 1 after some 20 frames and goes
        // on.
        EXPECT_GT(alpha(p.contents[3]), 1) << "the contents keep rising";
        tap("Next_Button");
        EXPECT_EQ(rt().currentScene(), 4);
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RepairTest, ASecondEntryOpensEveryHoleAgainAndStartsTheWireAtItsFirstPhase) {
    enter(1);
    openBox();
    bringJacks();
    placeAllJacks();
    // This and the next line leave state behind as a half-finished repair would; with the four
    // holes closed by the jacks, it must all be set back on the second entry.
    scene().isAnimation1 = false;
    gm().check21 = true;
    tap("Back_Button");
    EXPECT_EQ(rt().currentScene(), 2);
    ASSERT_TRUE(rt().loadSceneNow(3));
    rt().frame();
    EXPECT_TRUE(gm().check14 && gm().check15 && gm().check16 && gm().check17);
    EXPECT_FALSE(gm().check21);
    EXPECT_TRUE(scene().isAnimation1);
}

struct Orphan {
    const char* tool;
    Vec3 placedAt;        // where its rule put it before the scene was looked up
    const char* logText;  // written before that, or null
};

const Orphan kOrphans[] = {
    {"Laser", {1.855705f, 0.249734f, 0}, nullptr},
    {"Jeck1", {-1.176143f, -3.110458f, 0}, "inside  jeck 1"},
    {"Plass", {1.681431f, -0.6355248f, 0}, nullptr},
};

TEST_F(RepairTest, WithoutTheSceneObjectAToolIsPlacedAndLetGoButNoStepStarts) {
    for (const Orphan& o : kOrphans) {
        SCOPED_TRACE(o.tool);
        enter(1);
        // Put down away from the phone and given a Drag by hand, because the steps that normally
        // bring the tool out are skipped.
        object(o.tool).setPosition({-3, -2.5f, 0});
        object(o.tool).add<Drag>();
        rt().frame();
        // An inactive object is not found by name, so the rule's look-up of the scene fails after
        // the tool has been placed.
        object("Repair_Scene").setActive(false);
        int errors = errorCount();
        dropOnPhone(o.tool);
        EXPECT_EQ(object(o.tool).tryGet<Drag>(), nullptr);
        EXPECT_EQ(object(o.tool).position(), o.placedAt) << "the failure ends the event before it follows the pointer";
        EXPECT_EQ(errorCount() - errors, 1);
        EXPECT_NE(rt().logLines().back().find("\"Repair_Scene\""), std::string::npos) << rt().logLines().back();
        if (o.logText) {
            // No earlier count is needed, since only this case of the three places Jeck1.
            EXPECT_EQ(logCount(o.logText), 1);
        }
        EXPECT_TRUE(hidden("light"));
        EXPECT_FALSE(object("LaserSound").audio().isPlaying());
        EXPECT_TRUE(rt().tweens().running(object(o.tool)).empty());
        seconds(3);
        // Three seconds is longer than the one-second hand-over of the laser and the jacks, so a
        // step that had started anyway would have shown by now.
        EXPECT_TRUE(hidden("Mobile1Inner"));
        EXPECT_EQ(object(o.tool).position(), o.placedAt);
    }
}

TEST_F(RepairTest, TheBoxCannotBeOpenedBeforeTheToolButtonsLock) {
    enter(1);
    // A finger on whatever shows of the box, every other frame until the lock.
    while (rt().time() < 0.55) tap("Box");
    EXPECT_TRUE(enabled("Box"));
    EXPECT_TRUE(hidden("Box1")) << "the box is still closed";
    seconds(2.5);
    tap("Box");
    EXPECT_TRUE(enabled("jeck_button")) << "opened after the lock, the box leaves the jacks' button usable";
    seconds(2.6);
    tap("jeck_button");
    EXPECT_NE(object("Jeck").tryGet<Drag>(), nullptr);
}

TEST_F(RepairTest, TheWireNeitherShowsNorTakesATapBeforeThePliersStep) {
    enter(1);
    for (int i = 0; i < 30; ++i) {
        // The wire's right edge must lie left of the screen's left edge, so no part of it shows.
        // Thirty rounds of at least eight frames look at it again and again while the scene comes
        // in.
        EXPECT_LT(object("Wire1").renderer().bounds().max.x, -Camera::kHalfWidth) << "frame " << rt().frameCount();
        tap("Wire1");
        rt().frames(8);
    }
    openBox();
    tap("Wire1");
    EXPECT_EQ(logCount("wire1 btn action"), 0);
    EXPECT_FALSE(enabled("Wire1"));
    // From here the steps run in their proper order, because the wire becomes usable only after
    // the jacks, the laser and the lifting of the phone.
    bringJacks();
    placeAllJacks();
    runLaser();
    liftPhone();
    EXPECT_TRUE(enabled("Wire1")) << "the meter's arrival makes the wire's step due";
    tap("Wire1");
    EXPECT_EQ(logCount("wire1 btn action"), 1);
}

}  // namespace
}  // namespace pf
