// The repair scene's pliers, meter, wire, jumper and display steps.
#include "tests/repair_fixture.hpp"

namespace pf {
namespace {

using RepairStepsTest = RepairFixture;

// Checks the repair from the pliers through the meter, wire and jumper to the display: positions,
// attached scripts, tweens and log lines at set moments. A table row or a phone number picks the
// objects that should act and those that should stay still. reachMeter and meterReady bring the
// scene to the wire, and startClock followed by until measures times from a tap or a drop. Some
// tests set the scene's fields or call a step directly, to start from a state without playing up
// to it.
struct PhoneInside {
    int phone;
    const char* closed;
    const char* inner;
    const char* otherInner;
};

// Phone 2's inside is Mobile1InnerBlack, so the digit in an inside's name is not the phone's id.
// Each row names the other phone's inside as well, to check that it stays hidden.
const PhoneInside kInsides[] = {
    {1, "Mobile1", "Mobile1Inner", "Mobile1InnerBlack"},
    {2, "Mobile2", "Mobile1InnerBlack", "Mobile1Inner"},
};

TEST_F(RepairStepsTest, ThePliersCarryTheChosenPhoneAwayAndShowItsInsideThenTheMeterComes) {
    for (const PhoneInside& p : kInsides) {
        SCOPED_TRACE(p.closed);
        enter(p.phone);
        openBox();
        bringJacks();
        placeAllJacks();
        runLaser();
        tap("Plass_Button");
        // The button goes off at the tap itself, so a second tap cannot send for the pliers again
        // while they are on their way.
        EXPECT_FALSE(enabled("Plass_Button"));
        EXPECT_NE(object("Plass").tryGet<scaleAim>(), nullptr);
        seconds(3);
        EXPECT_EQ(object("Plass").position(), (Vec3{2.705109f, -0.2095968f, 0}));
        EXPECT_EQ(object("Plass").sprite().name(), "plass");
        // Read before the drop, because the phone becomes a child of the pliers there and moves
        // with them afterwards.
        Vec3 phoneAt = object(p.closed).position();
        dropOnPhone("Plass", {0.5f, -1, 0});
        startClock();
        EXPECT_EQ(object("Plass").sprite().name(), "PLASS-2");
        EXPECT_EQ(object(p.closed).parent(), &object("Plass"));
        // The offset is worked out as if the pliers stood at (1.681431, -0.6355248) when they took
        // hold, not where the finger dropped them. It must be the same after the pliers have left.
        Vec3 grip = phoneAt - Vec3{1.681431f, -0.6355248f, 0};
        EXPECT_EQ(object(p.closed).position() - object("Plass").position(), grip);
        EXPECT_TRUE(shown(p.inner));
        EXPECT_TRUE(hidden(p.otherInner));
        // The meter may not set off yet at 1.9 seconds, while the pliers are still busy with the
        // phone; by 3.6 it has arrived.
        until(1.9);
        EXPECT_FALSE(tweening("Metre", TweenKind::moveTo));
        until(2.6);
        EXPECT_EQ(object("Plass").position(), (Vec3{8.222269f, 1.810711f, 0}));
        EXPECT_EQ(object(p.closed).position() - object("Plass").position(), grip) << "the phone went with the pliers";
        until(3.6);
        EXPECT_EQ(object("Metre").position(), (Vec3{-2.433485f, -1.482704f, 0}));
        EXPECT_NE(object("Wire1").tryGet<scaleAim>(), nullptr);
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RepairStepsTest, ThePliersTakeNoPhoneOfAnUnknownChoiceButStillLeaveAndBringTheMeter) {
    enter(1);
    // Changed only after entering as phone 1, so the scene is set up with a valid choice and the
    // step alone meets the unknown one.
    gm().i_selectedMobile = 3;
    scene().Moveout();
    EXPECT_TRUE(hidden("Mobile1Inner"));
    EXPECT_TRUE(hidden("Mobile1InnerBlack"));
    // Longer than the 3.6 seconds within which the meter arrives in the test above.
    seconds(4);
    EXPECT_EQ(object("Plass").position(), (Vec3{8.222269f, 1.810711f, 0}));
    EXPECT_EQ(object("Metre").position(), (Vec3{-2.433485f, -1.482704f, 0}));
}

TEST_F(RepairStepsTest, TheFirstWireTapBringsTheJumperAndTheSecondTheChosenDisplay) {
    for (int phone : {1, 2}) {
        SCOPED_TRACE(phone);
        const char* display = phone == 1 ? "LcdMobile1" : "LcdMobile2";
        const char* otherDisplay = phone == 1 ? "LcdMobile2" : "LcdMobile1";
        enter(phone);
        reachMeter();
        // The log carries over from the first phone to the second, so taps are counted as a
        // difference from here.
        int taps = logCount("wire1 btn action");
        tap("Wire1");
        EXPECT_EQ(logCount("wire1 btn action") - taps, 1);
        EXPECT_FALSE(enabled("Wire1"));
        EXPECT_TRUE(object("Animation").animator().isPlaying());
        EXPECT_FALSE(object("Animation1").animator().isPlaying());
        startClock();
        // The checks at 6.95 and 7.05 seconds close in on the end of the first phase: the flag and
        // the wire's sprite must change at about seven seconds, neither earlier nor later.
        until(6.95);
        EXPECT_TRUE(scene().isAnimation1);
        EXPECT_EQ(object("Wire1").sprite().name(), "wire");
        until(7.05);
        EXPECT_FALSE(scene().isAnimation1);
        EXPECT_EQ(object("Wire1").sprite().name(), "asets_25");
        EXPECT_TRUE(tweening("Metre", TweenKind::moveTo));
        EXPECT_FALSE(hidden("jumperindication"));
        EXPECT_NE(object("jumperindication").tryGet<scaleAim>(), nullptr);
        EXPECT_NE(object("jumper").tryGet<Drag>(), nullptr);
        until(9.6);
        EXPECT_EQ(object("jumper").position(), (Vec3{2.708437f, -1.447339f, 0}));

        // The jumper is taken as placed while the pointer is still down. Moving it near its place
        // is enough, so Drag must be gone before the release.
        press("jumper");
        rt().frame();
        moveTo({0.7f, -1.5f, 0});
        rt().frame();
        EXPECT_EQ(object("jumper").tryGet<Drag>(), nullptr);
        release();
        rt().frame();
        // Placing the jumper prepares the second tap: the wire's button works again and Animation1
        // takes the place of Animation.
        EXPECT_TRUE(enabled("Wire1"));
        EXPECT_TRUE(shown("Animation1"));
        EXPECT_TRUE(hidden("Animation"));
        seconds(3.6);
        EXPECT_EQ(object("jumper").position(), (Vec3{0.7119346f, -1.519435f, 0}));
        EXPECT_EQ(object("Metre").position(), (Vec3{-2.433485f, -1.482704f, 0}));

        // The same button now runs the second phase, since the first one cleared isAnimation1.
        tap("Wire1");
        EXPECT_TRUE(object("Animation1").animator().isPlaying());
        startClock();
        until(7.05);
        EXPECT_TRUE(hidden("jumperindication"));
        // Hiding the hint is not enough; its tweens must have ended too.
        EXPECT_TRUE(rt().tweens().running(object("jumperindication")).empty());
        EXPECT_TRUE(tweening(display, TweenKind::moveTo));
        EXPECT_NE(object(display).tryGet<Drag>(), nullptr);
        // The display of the phone that was not chosen must get neither a Drag nor a tween.
        EXPECT_EQ(object(otherDisplay).tryGet<Drag>(), nullptr);
        EXPECT_TRUE(rt().tweens().running(object(otherDisplay)).empty());
        EXPECT_EQ(logCount("wire1 btn action") - taps, 2);
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RepairStepsTest, TheSecondWirePhaseDoesNothingWhileTheSecondAnimationIsHidden) {
    enter(1);
    reachMeter();
    tap("Wire1");
    seconds(7.1);
    ASSERT_FALSE(scene().isAnimation1);
    // Switched on by hand, because the jumper is not placed here. Placing it would also show
    // Animation1, which has to stay hidden for this test.
    object("Wire1").button().enabled = true;
    seconds(3);
    ASSERT_TRUE(hidden("Animation1"));
    tap("Wire1");
    EXPECT_TRUE(object("Animation").animator().isPlaying()) << "the tap itself still plays an animation";
    // Past the seven seconds at which the second phase would hide the hint and bring the display.
    seconds(7.5);
    EXPECT_FALSE(hidden("jumperindication"));
    EXPECT_EQ(object("LcdMobile1").tryGet<Drag>(), nullptr);
    EXPECT_TRUE(rt().tweens().running(object("LcdMobile1")).empty());
    EXPECT_EQ(errorCount(), 0);
}

// A choice that is no phone's id takes the black phone's row where the scene must have one: the second wire
// phase brings its display, and the power-on watch lights its screen.
TEST_F(RepairStepsTest, AnUnknownChoiceTakesTheBlackPhonesDisplayAndScreen) {
    for (int choice : {0, 3}) {
        SCOPED_TRACE(choice);
        enter(1);
        // Sets up by hand what the first wire phase and the placed jumper leave behind, the flag
        // down and Animation1 shown, so that the next tap is a second-phase tap.
        scene().isAnimation1 = false;
        object("Animation1").setLocalScale({1, 1, 1});
        gm().i_selectedMobile = choice;
        meterReady();
        tap("Wire1");
        seconds(7.1);
        EXPECT_NE(object("LcdMobile2").tryGet<Drag>(), nullptr) << "the black phone's display is not brought in";
        EXPECT_EQ(object("LcdMobile1").tryGet<Drag>(), nullptr);
        // Counted first because the log still holds the line of the previous choice; check21 must
        // then add exactly one line in the next frame.
        const int lit = logCount("on mobile");
        gm().check21 = true;
        rt().frame();
        EXPECT_EQ(logCount("on mobile"), lit + 1) << "the power-on watch does not light the black phone";
        EXPECT_GT(alphaOf(object("CorrectMobile2")), 0);
        EXPECT_EQ(errorCount(), 0);
    }
}

// One call of a display step: the chosen phone, which of the two steps runs, and whether that step
// should do anything.
struct DisplayCase {
    int phone;
    bool second;  // LcdDrag2 rather than LcdDrag
    bool acts;
};

// The four pairings of phone and step. LcdDrag acts for phone 1 and LcdDrag2 for phone 2; crossed
// over, both must do nothing.
const DisplayCase kDisplayCases[] = {{1, false, true}, {2, false, false}, {2, true, true}, {1, true, false}};

TEST_F(RepairStepsTest, EachDisplayStepActsOnlyForItsOwnPhone) {
    for (const DisplayCase& c : kDisplayCases) {
        SCOPED_TRACE(std::string(c.second ? "LcdDrag2" : "LcdDrag") + " with phone " + std::to_string(c.phone));
        enter(c.phone);
        seconds(1);
        const char* display = c.second ? "LcdMobile2" : "LcdMobile1";
        const char* power = c.second ? "On_Button1" : "On_Button";
        // Kept for the crossed pairings, where the display must still be exactly here after its
        // slide would have ended.
        Vec3 displayStart = object(display).position();
        if (c.second)
            step("LcdDrag2");
        else
            step("LcdDrag");
        rt().frame();
        EXPECT_EQ(enabled(power), c.acts);
        EXPECT_EQ(tweening("Jeck", TweenKind::moveTo), c.acts);
        // The two steps mark their power button with different scripts: LcdDrag adds
        // ScaleBtnEffect, LcdDrag2 adds scaleAim.
        EXPECT_EQ(object(power).tryGet<ScaleBtnEffect>() != nullptr, c.acts && !c.second);
        EXPECT_EQ(object(power).tryGet<scaleAim>() != nullptr, c.acts && c.second);
        EXPECT_EQ(object("StarsSound").audio().isPlaying(), c.acts);
        // The slide takes about half a second for LcdDrag and one and a half for LcdDrag2. The
        // display is looked at just before that time, when it may not have arrived, and again 0.1
        // seconds later, when it must have.
        seconds(c.second ? 1.45 : 0.45);
        if (c.acts) {
            EXPECT_FALSE(near(object(display).position().x, c.second ? 0.02476403f : 0.02536403f));
        }
        seconds(0.1);
        if (c.acts) {
            EXPECT_EQ(object(display).position(), (Vec3{c.second ? 0.02476403f : 0.02536403f, -0.737335f, 0}));
        } else {
            EXPECT_EQ(object(display).position(), displayStart);
        }
        seconds(2);
        if (c.acts) {
            EXPECT_TRUE(near(object("Jeck3").position().x, 8.866054f)) << "the jacks leave";
        }
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(RepairStepsTest, DraggingTheJumperOrADisplayLeavesItsSlideRunning) {
    enter(1);
    // With the flag up the tap runs the first phase, the one that brings the jumper.
    scene().isAnimation1 = true;
    meterReady();
    tap("Wire1");
    seconds(7.1);
    // The slide starts at seven seconds, so at 7.1 it is under way. Without it the rest of the
    // test would prove nothing, hence the assert.
    ASSERT_TRUE(tweening("jumper", TweenKind::moveTo));
    press("jumper");
    rt().frame();
    // Far from the jumper's place near (0.71, -1.52), so this drag does not place it and Drag
    // stays attached.
    moveTo({3.5f, 2.5f, 0});
    rt().frame();
    EXPECT_TRUE(tweening("jumper", TweenKind::moveTo));
    EXPECT_NE(object("jumper").tryGet<Drag>(), nullptr);
    release();
    rt().frame();
}

}  // namespace
}  // namespace pf
