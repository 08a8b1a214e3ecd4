// How the repair scene looks after each step: the screws at full size, the laser
// facing the phone and leaving its cut, buttons back to size and the power button
// used, the broken track's cross gone once the jumper bridges it.
#include <cmath>

#include "tests/repair_fixture.hpp"

namespace pf {
namespace {

using RepairLooksTest = RepairFixture;

// Plays the repair scene up to a step through the fixture's calls, then checks what an object
// looks like: shown or hidden, flipped, reparented, moved, or drawn with another sprite. A test
// enters phone 1 or 2 and takes the steps in order, because the laser, meter, jumper and display
// come after earlier steps. Where both phones are tried, one loop runs the same steps and picks
// the object names by phone number.
constexpr float kBeamReach = 0.26f;  // the beam's tip, left of the light's centre

// The number in a name tells the side: the edge test reads Cut1 as the right side, Cut3 as the
// left, Cut4 as the top and Cut2 as the bottom.
constexpr const char* kCuts[] = {"Cut1", "Cut2", "Cut3", "Cut4"};

// Adds one for each mark that shows, so the result runs from 0 to 4.
int cutsShown(RepairLooksTest& t) {
    int n = 0;
    for (const char* cut : kCuts) n += t.shown(cut);
    return n;
}

TEST_F(RepairLooksTest, ScrewsEndAtFullSizeWhereverTheirPulseWasStopped) {
    enter(1);
    openBox();
    bringJacks();
    rt().frames(7);  // the pulses are part-way through a swell
    placeAllJacks();
    for (const char* jack : {"Jeck", "Jeck1", "Jeck2", "Jeck3"}) EXPECT_TRUE(shown(jack)) << jack;
    for (const char* button : {"jeck_button", "Plass_Button"}) EXPECT_TRUE(shown(button)) << button;
}

TEST_F(RepairLooksTest, TheLaserFacesThePhoneAndItsCutGrowsSideBySideThenLeavesWithThePhone) {
    enter(2);
    openBox();
    bringJacks();
    placeAllJacks();
    tap("Laser_Button");
    seconds(4);
    EXPECT_TRUE(object("Laser").sprite().flipX) << "waiting, its tip toward the phone";
    EXPECT_EQ(cutsShown(*this), 0);
    dropOnPhone("Laser");
    EXPECT_FALSE(object("Laser").sprite().flipX) << "at work, the beam leaves from its tip on the left";
    // The legs of the sweep end one after another; each leaves one more side of the cut.
    int last = 0;
    // Sixteen seconds, looked at every 15 frames, a quarter of a second at 60 frames a second. The
    // count may stay or rise by one between looks, so a side that vanishes again fails, and so do
    // two that appear within one look.
    for (int s = 0; s < 16 * 4; ++s) {
        rt().frames(15);
        int now = cutsShown(*this);
        EXPECT_GE(now, last);
        EXPECT_LE(now, last + 1) << "one side at a time";
        last = now;
    }
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(hidden("Rectangle"));
    liftPhone();
    // Phone 2 was entered, so the marks must hang under Mobile2, or lifting the phone would leave
    // them behind.
    for (const char* cut : kCuts) EXPECT_EQ(object(cut).parent(), &object("Mobile2")) << cut;
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(RepairLooksTest, TheTracksCrossShowsWithTheInsideAndGoesOnceTheJumperBridgesIt) {
    for (int phone : {1, 2}) {
        SCOPED_TRACE(phone);
        enter(phone);
        reachMeter();
        const char* cross = phone == 1 ? "BrokenTrack" : "BrokenTrackBlack";
        // Read from the parent's scale, since a child shrinks with its parent whatever its own
        // scale is.
        EXPECT_GT(object(cross).parent()->localScale().x, 0.5f) << "the inside is shown, its cross with it";
        placeJumper();
        // Both crosses are checked for either phone, so the one that was not chosen must be out of
        // sight too.
        for (const char* mark : {"BrokenTrack", "BrokenTrackBlack"}) EXPECT_TRUE(hidden(mark)) << mark;
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RepairLooksTest, ThePowerButtonLooksUsedOnceTapped) {
    for (int phone : {1, 2}) {
        SCOPED_TRACE(phone);
        enter(phone);
        reachMeter();
        placeJumper();
        tap("Wire1");
        seconds(10);
        const std::string display = phone == 1 ? "LcdMobile1" : "LcdMobile2";
        const std::string power = phone == 1 ? "On_Button" : "On_Button1";
        // The key's place before the display is dropped. The two later looks compare with it
        // exactly, so a key that moves along with the display fails.
        Vec3 key = object(power).position();
        EXPECT_TRUE(object(power).renderer().bounds().max.x > object(power).renderer().bounds().min.x + 0.5f)
            << "the open phone shows its power key before the display comes";
        dropOnPhone(display, {0, -0.8f, 0});
        seconds(0.5);
        EXPECT_EQ(object(power).position(), key) << "the key stays on the phone while the display slides in";
        seconds(2.5);
        EXPECT_EQ(object(power).position(), key);
        EXPECT_EQ(object(power).sprite().name(), "power");
        tap(power);
        EXPECT_EQ(object(power).sprite().name(), "power_used");
        EXPECT_TRUE(shown(power));
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(RepairLooksTest, TheLaserCutsAlongTheGlassEdgeThatItsCutMarksThenShow) {
    for (int phone : {1, 2}) {
        SCOPED_TRACE(phone);
        enter(phone);
        openBox();
        bringJacks();
        placeAllJacks();
        tap("Laser_Button");
        seconds(4);
        dropOnPhone("Laser");
        seconds(5.2);  // at the first corner
        float right = object("Cut1").position().x, left = object("Cut3").position().x;
        float top = object("Cut4").position().y, bottom = object("Cut2").position().y;
        Box body = object(phone == 1 ? "Mobile1" : "Mobile2").renderer().bounds();
        EXPECT_TRUE(body.min.x < left && right < body.max.x && body.min.y < bottom && top < body.max.y)
            << "the cut runs round the glass, inside the phone";
        int samples = 0, off = 0;
        // An x scale above zero means the light still works. The cap of 1800 samples, 30 seconds,
        // ends the loop if the light never goes out.
        while (object("light").localScale().x > 0 && samples < 60 * 30) {
            Vec3 spot = object("light").position();
            spot.x -= kBeamReach;
            // Distance to the nearer upright side; dy is the same for the level sides. A spot 0.04
            // beside the left edge has dx 0.04, but it counts only if its height also lies within
            // the cut, so a point on the line far past a corner is off.
            float dx = std::min(std::fabs(spot.x - left), std::fabs(spot.x - right));
            float dy = std::min(std::fabs(spot.y - top), std::fabs(spot.y - bottom));
            bool onEdge = (dx < 0.06f && spot.y > bottom - 0.06f && spot.y < top + 0.12f) ||
                          (dy < 0.06f && spot.x > left - 0.06f && spot.x < right + 0.06f);
            off += !onEdge;
            ++samples;
            rt().frame();
        }
        // Over 300 frames must have been sampled. With a light that was out from the start, the
        // loop would never run and off would stay 0.
        EXPECT_GT(samples, 60 * 5);
        EXPECT_EQ(off, 0) << "frames of the sweep whose beam was off the cut's line";
    }
}

}  // namespace
}  // namespace pf
