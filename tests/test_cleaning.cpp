// The cleaning scene on the real scene file: the box, the tool buttons, and the
// spray, towel and dryer rules with their counts, fades and finishing steps.
// In this file, in order:
//   Names and the fixture  the scene's objects, and the fixture that plays them
//   The box                the scene's start, the box and the tool buttons it unlocks
//   The cleaner            its 400 frames, the phone face's edge, where the tool is
//   The towel              its spots, and a faint spot 5
//   The dryer              its 700 frames and its finishing test
//   Every tool             a press let go at once, a drag during the slide
//   Missing things         a missing object, button or sound ends its step
//   Looks                  progress in tenths, shrinking drops, the soaked dirt
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <map>
#include <vector>

#include "effects/looping_effects.hpp"
#include "platform/draw_list.hpp"
#include "tests/game_fixture.hpp"
#include "tools/drag.hpp"

namespace pf {
namespace {

// Names and the fixture

constexpr const char* kSpots[] = {"Spot1", "Spot2", "Spot3", "Spot4", "Spot5"};
constexpr const char* kDrops[] = {"WaterDrops",  "WaterDrops1", "WaterDrops2", "WaterDrops3",
                                  "WaterDrops4", "WaterDrops5", "WaterDrops6"};
constexpr const char* kToolButtons[] = {"Box", "Cleaner_Button", "Towel_Button", "Dryer_Button"};

// Each test starts on a freshly loaded scene 2. The helpers play the scene in its own order:
// openBox unlocks the cleaner, finishCleaner unlocks the towel, and finishTowel unlocks the dryer.
// A helper called out of turn taps a locked button and finds no Drag on the tool.
struct CleaningTest : GameFixture {
    static constexpr Vec3 kOnThePhone{-0.5f, -0.2f, 0};      // inside "Rect", away from its edges
    static constexpr Vec3 kBesideThePhone{-3.5f, -1.0f, 0};  // inside "BG", outside "Rect"

    // The one frame after the load lets the scene's objects run their start steps before a test
    // reads or taps anything.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(rt().loadSceneNow(2));
        rt().frame();
    }

    float alpha(const char* name) { return alphaOf(object(name)); }
    bool enabled(const char* name) { return object(name).button().enabled; }
    // An object with a sound answers for the sound alone; its particles are asked about only when
    // it has no audio.
    bool playing(const char* name) {
        GameObject& o = object(name);
        return o.tryAudio() ? o.audio().isPlaying() : o.particles().isPlaying();
    }
    // The buttons of the box and the tools that can be used, in scene order.
    std::string usable() {
        // A button counts only when it is both enabled and scaled above zero, so the opened box,
        // shrunk to zero, drops out of the list. Names are joined by single spaces, and an empty
        // string means nothing can be used.
        std::string s;
        for (const char* b : kToolButtons)
            if (enabled(b) && object(b).localScale().x > 0) s += std::string(s.empty() ? "" : " ") + b;
        return s;
    }
    // The first second matters: a tap before the half-second mark leaves the tool buttons locked
    // for good. The wait after the tap lets the buttons finish sliding in, so that the next tap
    // finds them in place.
    void openBox() {
        seconds(1);
        tap("Box");
        seconds(2.6);
    }
    // The tap is what puts the Drag on the tool. The returned reference is good only until the
    // tool finishes, because finishing removes the Drag; tests must not read its count after that.
    Drag& takeOut(const char* button, const char* tool) {
        tap(button);
        seconds(2.6);
        return object(tool).get<Drag>();
    }
    // The count of frames has to reach the tool's finishing frame, or the release puts the tool
    // back where it was pressed and the next button stays locked.
    void finish(const char* tool, Vec3 at, int frames) {
        dragTo(tool, at, frames);
        release();
        rt().frame();
    }
    void finishCleaner() {
        openBox();
        takeOut("Cleaner_Button", "Cleaner");
        finish("Cleaner", kOnThePhone, 400);
    }
    // 182 frames are 181 that wipe the spots and one more that finds Spot5 faint and finishes.
    // Needs the towel button unlocked, so finishCleaner comes first.
    void finishTowel() {
        takeOut("Towel_Button", "Towel");
        finish("Towel", kOnThePhone, 182);
    }
    // Moves the finger next to `at` and sets the grab offset so that the next
    // drag point is exactly `at`, float for float.
    void aimAt(Drag& d, Vec3 at) {
        moveTo(at);
        Vec2 screen = rt().camera().worldToScreen(at);
        // The finger's world point is worked out at the depth the Drag holds in screenPoint, so
        // that adding the offset gives the wanted point.
        Vec3 p = rt().camera().screenToWorld({screen.x, screen.y, d.screenPoint.z});
        d.offset = at - p;
        // Rounding can make p + (at - p) miss the target by a hair, which would spoil a test of an
        // exact edge. The offset is moved one representable float at a time towards the target, at
        // most 64 steps, and the check fails if it never lands.
        auto land = [](float p, float& off, float target) {
            for (int i = 0; i < 64 && p + off != target; ++i)
                off = std::nextafter(off, p + off < target ? INFINITY : -INFINITY);
            ASSERT_EQ(p + off, target);
        };
        land(p.x, d.offset.x, at.x);
        land(p.y, d.offset.y, at.y);
    }
};

// The box

TEST_F(CleaningTest, TheSceneStartsWithTheChosenPhoneAndHiddenDropsAndOnlyTheBoxToTap) {
    // The scene is loaded again for each phone, because the choice has to be in place before the
    // load.
    for (int phone : {1, 2}) {
        SCOPED_TRACE(phone);
        GameManager::Instance().i_selectedMobile = phone;
        // The flags are cleared first so that finding them all true afterwards proves the load set
        // them, not an earlier test or the load in SetUp.
        for (int n = 1; n <= 13; ++n) *GameManager::Instance().check(n) = false;
        ASSERT_TRUE(rt().loadSceneNow(2));
        rt().frame();
        const char* shown = phone == 1 ? "Mobile1" : "Mobile2";
        const char* other = phone == 1 ? "Mobile2" : "Mobile1";
        EXPECT_EQ(object(shown).localScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(object(other).localScale(), (Vec3{0, 0, 0})) << "the other phone keeps its scale from the scene";
        EXPECT_EQ(alpha("Rect"), 0);
        for (const char* d : kDrops) EXPECT_EQ(object(d).sprite().color, (Rgba{1, 1, 1, 0})) << d;
        for (const char* s : kSpots) EXPECT_EQ(alpha(s), 1) << s;
        for (int n = 1; n <= 13; ++n) EXPECT_TRUE(*GameManager::Instance().check(n)) << n;
        EXPECT_NE(object("Box").tryGet<scaleAim>(), nullptr);
        EXPECT_NE(object("Cleaner_Button").tryGet<scaleAim>(), nullptr);
        struct Layer {
            const char* name;
            int order;
        };
        for (Layer l : {Layer{"Drops", 100}, Layer{"StarsParticles", 100}, Layer{"DryerParticles", 50},
                        Layer{"Gearparticles", 100}, Layer{"Gearparticles1", 100}})
            EXPECT_EQ(object(l.name).renderer().sortingOrder, l.order) << l.name;
        EXPECT_EQ(usable(), "Box") << "the tool buttons start locked, not only from half a second on";
        seconds(0.5);
        EXPECT_EQ(usable(), "Box");
        EXPECT_GT(object("Box").renderer().bounds().min.y, Camera::kHalfHeight)
            << "no finger reaches the box before the tool buttons are locked";
        // With the half second above this makes 2.6 seconds since the load, enough for the bounce
        // to end.
        seconds(2.1);
        EXPECT_EQ(object("Box").position(), (Vec3{3.56f, 1.839f, 0})) << "the box has bounced in";
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CleaningTest, OpeningTheBoxBringsTheToolButtonsAndUnlocksOnlyTheCleaner) {
    openBox();
    EXPECT_EQ(object("Box").localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(object("Box1").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(rt().tweens().running(object("Box")).empty()) << "the box stops bouncing and pulsing";
    EXPECT_TRUE(playing("Gearparticles"));
    // Counting the voices, instead of asking whether one plays, also catches the sound being
    // started twice.
    EXPECT_EQ(std::count_if(devices.audio.voices.begin(), devices.audio.voices.end(),
                            [](const NullAudio::Voice& v) { return v.clip == "stars"; }),
              1);
    EXPECT_EQ(object("Cleaner_Button").position(), (Vec3{4.06f, 0.7483483f, 0}));
    EXPECT_EQ(object("Towel_Button").position(), (Vec3{4.06f, -0.42f, 0}));
    EXPECT_EQ(object("Dryer_Button").position(), (Vec3{4.06f, -1.74f, 0}));
    EXPECT_EQ(usable(), "Cleaner_Button");
    tap("Towel_Button");
    EXPECT_EQ(object("Towel").tryGet<Drag>(), nullptr) << "a locked button hands out nothing";

    Drag& drag = takeOut("Cleaner_Button", "Cleaner");
    EXPECT_EQ(object("Cleaner").position(), (Vec3{2.81005f, 0.948849f, 0}));
    EXPECT_NE(object("Cleaner").tryGet<scaleAim>(), nullptr);
    EXPECT_EQ(drag.CleanerCount, 0);
    // Taking a tool out uses up its button, and the next button opens only when this tool
    // finishes, so nothing can be tapped in between.
    EXPECT_EQ(usable(), "");
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CleaningTest, ATapOnTheBoxBeforeHalfASecondLeavesEveryToolButtonLocked) {
    seconds(0.2);
    // Still above the screen in the scene; put where a finger can reach it, the early tap opens it.
    rt().tweens().stopAll(object("Box"));
    // The tweens have to be stopped before this, or the next step of the bounce would carry the
    // box away from the finger.
    object("Box").setPosition({3.56f, 1.839f, 0});
    tap("Box");
    // The early tap does unlock the cleaner. The lock that falls at half a second then comes after
    // it and closes the button again, which is why nothing is usable three seconds later.
    EXPECT_TRUE(enabled("Cleaner_Button"));
    seconds(3);
    EXPECT_EQ(usable(), "");
    tap("Cleaner_Button");
    seconds(0.1);
    EXPECT_EQ(object("Cleaner").tryGet<Drag>(), nullptr);
    EXPECT_EQ(errorCount(), 0);
}

// The cleaner

TEST_F(CleaningTest, TheCleanerFinishesOnItsFourHundredthFrameOnThePhoneOverSeveralPresses) {
    openBox();
    Drag& drag = takeOut("Cleaner_Button", "Cleaner");
    dragTo("Cleaner", kOnThePhone, 250);
    moveTo(kBesideThePhone);
    rt().frames(30);
    release();
    rt().frame();
    EXPECT_EQ(drag.CleanerCount, 250) << "frames beside the phone are not counted, a release resets nothing";
    EXPECT_EQ(object("Cleaner").position(), (Vec3{2.81005f, 0.948849f, 0})) << "back where it was pressed";
    // The second press carries on from the first: 250 + 149 = 399, one short of the finish. The 30
    // frames beside the phone add nothing.
    dragTo("Cleaner", kOnThePhone, 149);
    EXPECT_EQ(drag.CleanerCount, 399);
    // The line is logged once for each counted frame, so the log can stand in for the count after
    // the Drag has been removed.
    EXPECT_EQ(logCount("showerruning"), 399);
    EXPECT_EQ(rt().logLines().back(), "showerruning");
    EXPECT_EQ(usable(), "");
    EXPECT_TRUE(playing("Drops"));
    EXPECT_TRUE(playing("SpraySound"));

    Vec3 placed;
    // Subscribed just before the last frame, so the position can only come from that frame. It is
    // read inside the event because the Drag is gone once the frame ends.
    drag.ActionMoveEvent.subscribe([&] { placed = object("Cleaner").position(); });
    rt().frame();
    EXPECT_EQ(logCount("showerruning"), 399) << "the 400th frame finishes instead";
    EXPECT_EQ(object("Cleaner").tryGet<Drag>(), nullptr);
    EXPECT_EQ(placed, kOnThePhone) << "the finishing frame still placed it and raised its move";
    EXPECT_FALSE(playing("Drops"));
    EXPECT_FALSE(playing("SpraySound"));
    EXPECT_TRUE(playing("StarsParticles"));
    EXPECT_TRUE(playing("StarsSound"));
    EXPECT_EQ(usable(), "Towel_Button");
    EXPECT_NE(object("Towel_Button").tryGet<scaleAim>(), nullptr);
    release();
    seconds(2.1);
    EXPECT_EQ(object("Cleaner").position(), (Vec3{6.999846f, -2.537686f, 0})) << "sent away, not back";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CleaningTest, ADragPointOnAnEdgeOfThePhoneFaceIsNotCounted) {
    openBox();
    Drag& drag = takeOut("Cleaner_Button", "Cleaner");
    // The face is the open inside of these bounds: a point exactly on a side is out, and the very
    // next float inwards is in. Depth plays no part, so a point at z = 3 still counts.
    Box b = object("Rect").renderer().bounds();
    float cx = (b.min.x + b.max.x) / 2, cy = (b.min.y + b.max.y) / 2;
    struct Case {
        const char* where;
        Vec3 at;
        bool counted;
    };
    const Case cases[] = {
        {"left edge", {b.min.x, cy, 0}, false},
        {"right edge", {b.max.x, cy, 0}, false},
        {"bottom edge", {cx, b.min.y, 0}, false},
        {"top edge", {cx, b.max.y, 0}, false},
        {"corner", {b.min.x, b.max.y, 0}, false},
        {"just inside the left edge", {std::nextafter(b.min.x, INFINITY), cy, 0}, true},
        {"just inside the top edge", {cx, std::nextafter(b.max.y, -INFINITY), 0}, true},
        {"in front of the face", {cx, cy, 3}, true},
        {"just outside", {std::nextafter(b.max.x, INFINITY), cy, 0}, false},
    };
    // The press comes before the loop because aimAt overwrites the grab offset of a drag already
    // under way. The finger then stays down, and the count keeps growing from case to case, far
    // below 400.
    press("Cleaner");
    rt().frame();
    for (const Case& c : cases) {
        // Each case is judged by the change in the count, since the earlier cases have already
        // added to it.
        int before = drag.CleanerCount;
        aimAt(drag, c.at);
        rt().frame();
        EXPECT_EQ(drag.CleanerCount - before, c.counted ? 1 : 0) << c.where;
        // This also proves that aimAt hit the point exactly; without it an edge case could pass on
        // a point slightly outside.
        EXPECT_EQ(object("Cleaner").position(), c.at) << c.where << ": the tool is at the drag point";
    }
}

TEST_F(CleaningTest, ThePhoneFaceIsNotWhereTheFingerIsButWhereTheToolIs) {
    openBox();
    Drag& drag = takeOut("Cleaner_Button", "Cleaner");
    // The finger takes the tool 0.4 to the right of its centre and 0.5 below, and that gap has to
    // last for the whole drag.
    Vec3 grab{2.81005f + 0.4f, 0.948849f - 0.5f, 0};
    pressAt(grab);
    rt().frame();
    moveTo(kOnThePhone + Vec3{0.4f, -0.5f, 0});
    rt().frames(10);
    EXPECT_EQ(drag.CleanerCount, 10);
    EXPECT_EQ(object("Cleaner").position(), kOnThePhone) << "the grab offset is kept";
    // The finger goes to (-1.07, -0.5), and the tool, kept 0.4 left and 0.5 up of it, to (-1.47,
    // 0), just past the left side of the face.
    moveTo(Vec3{-1.27f, 0, 0} + Vec3{0.4f, -0.5f, 0} + Vec3{-0.2f, 0, 0});
    rt().frames(5);
    EXPECT_EQ(drag.CleanerCount, 10) << "the finger is on the face but the tool is off it";
}

// The towel

TEST_F(CleaningTest, TheTowelWipesEverySpotIn181FramesShowsTheDropsAndFinishesOnTheNext) {
    finishCleaner();
    Drag& drag = takeOut("Towel_Button", "Towel");
    dragTo("Towel", kBesideThePhone, 20);
    for (const char* s : kSpots) EXPECT_EQ(alpha(s), 1) << "nothing is wiped beside the phone";
    EXPECT_EQ(alpha("WaterDrops"), 0);
    EXPECT_TRUE(playing("TowelSound"));
    moveTo(kOnThePhone);
    // Each frame takes 0.005 from a spot, so 180 frames bring it from 1 to about 0.1. Float
    // rounding leaves it a trace above, so it is still wiped on frame 181 and ends near 0.095.
    rt().frames(180);
    for (const char* s : kSpots) EXPECT_GT(alpha(s), 0.1f) << s;
    for (const char* d : kDrops) EXPECT_EQ(alpha(d), 1) << d;
    for (const char* t : {"1", "2", "3", "4", "5"}) EXPECT_EQ(logCount(t), 180) << t;
    // One drop is dimmed by hand so that its return to 1 on the next frame shows the drops are set
    // again each time, not just once at the start.
    setAlpha(object("WaterDrops3"), 0.3f);
    rt().frame();
    EXPECT_EQ(alpha("WaterDrops3"), 1) << "while Spot5 is wiped every towel frame shows the drops";
    for (const char* s : kSpots) EXPECT_LE(alpha(s), 0.1f) << s << " after 181 frames";
    for (const char* s : kSpots) EXPECT_GT(alpha(s), 0.1f - 0.005f - 1e-6f) << s << " one step below 0.1";
    EXPECT_EQ(logCount("false"), 0);
    // All spots are already faint here, yet the towel goes on: Spot5 is tested before it is wiped,
    // so its faintness is noticed only on the following frame.
    ASSERT_EQ(object("Towel").tryGet<Drag>(), &drag);
    EXPECT_EQ(usable(), "");

    rt().frame();
    EXPECT_EQ(logCount("false"), 1);
    EXPECT_EQ(logCount("5"), 181) << "no spot is wiped on the finishing frame";
    EXPECT_EQ(object("Towel").tryGet<Drag>(), nullptr);
    for (const char* s : kSpots) EXPECT_EQ(object(s).sprite().color, (Rgba{1, 1, 1, 0})) << s;
    for (const char* d : kDrops) EXPECT_EQ(alpha(d), 1) << d << " stays for the dryer";
    EXPECT_FALSE(playing("TowelSound"));
    EXPECT_TRUE(playing("StarsParticles"));
    EXPECT_EQ(usable(), "Dryer_Button");
    EXPECT_NE(object("Dryer_Button").tryGet<scaleAim>(), nullptr);
    release();
    seconds(1.1);
    EXPECT_EQ(object("Towel").position(), (Vec3{8.401114f, -0.2374227f, 0}));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CleaningTest, TheTowelFinishesAtOnceWhenSpot5IsAlreadyFaintAndHidesTheOtherSpots) {
    finishCleaner();
    takeOut("Towel_Button", "Towel");
    // Exactly 0.1 already counts as faint, because a spot is wiped only while its alpha is above
    // that. Spot5 alone decides the finish, whatever the other four look like.
    setAlpha(object("Spot5"), 0.1f);
    dragTo("Towel", kOnThePhone, 1);
    EXPECT_EQ(logCount("false"), 1);
    EXPECT_EQ(logCount("1"), 1) << "spots 1 to 4 are wiped once on the same frame";
    for (const char* s : kSpots) EXPECT_EQ(alpha(s), 0) << s;
    // Showing the drops belongs to the wiping of Spot5, which never happens in this test.
    EXPECT_EQ(alpha("WaterDrops"), 0) << "the drops never showed";
}

// The dryer

TEST_F(CleaningTest, TheDryerFinishesOnItsSevenHundredthFrameAndBringsInNext) {
    finishCleaner();
    finishTowel();
    Drag& drag = takeOut("Dryer_Button", "Dryer");
    // The cleaner logs the same word, so its 399 lines have to be taken off before the dryer's are
    // counted.
    int before = logCount("showerruning");
    // The dryer counts its frames beside the phone too, unlike the cleaner and the towel, which
    // work only on the face.
    dragTo("Dryer", kBesideThePhone, 699);
    EXPECT_EQ(drag.CleanerCount, 699);
    EXPECT_EQ(logCount("showerruning") - before, 699);
    // 699 steps of 0.0005 leave an alpha of 0.6505. The tolerance is smaller than one step, so a
    // single frame too many or too few fails. The finishing frame then hides the drops at once;
    // they do not fade all the way.
    for (const char* d : kDrops) EXPECT_NEAR(alpha(d), 1 - 699 * 0.0005f, 1e-4f) << d;
    EXPECT_TRUE(playing("DryerSound"));
    EXPECT_TRUE(playing("DryerParticles"));
    EXPECT_EQ(usable(), "");

    rt().frame();
    EXPECT_EQ(logCount("showerruning") - before, 699);
    EXPECT_EQ(object("Dryer").tryGet<Drag>(), nullptr);
    for (const char* d : kDrops) EXPECT_EQ(object(d).sprite().color, (Rgba{1, 1, 1, 0})) << d;
    EXPECT_FALSE(playing("DryerSound"));
    EXPECT_FALSE(playing("DryerParticles"));
    EXPECT_TRUE(playing("StarsParticles"));
    EXPECT_TRUE(playing("Gearparticles1"));
    EXPECT_NE(object("Next_Button").tryGet<scaleAim>(), nullptr);
    EXPECT_EQ(usable(), "");
    release();
    seconds(2.1);
    EXPECT_EQ(object("Dryer").position(), (Vec3{6.999846f, -2.537686f, 0}));
    EXPECT_EQ(object("Next_Button").position(), (Vec3{-4.128593f, 1.21f, 0}));
    tap("Next_Button");
    EXPECT_EQ(rt().currentScene(), 3);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CleaningTest, TheDryersFinishingTestWantsSixDropsStillAboveATenthAndEveryFlag) {
    struct Case {
        const char* what;
        std::function<void(CleaningTest&)> change;
        bool finishes;
    };
    // WaterDrops is not one of the six drops tested, so hiding it does not stop the finish, while
    // a numbered drop at exactly 0.1 does.
    const std::vector<Case> cases = {
        {"WaterDrops3 at 0.1", [](CleaningTest& t) { setAlpha(t.object("WaterDrops3"), 0.1f); }, false},
        {"WaterDrops6 below 0.1", [](CleaningTest& t) { setAlpha(t.object("WaterDrops6"), 0.05f); }, false},
        {"check10 cleared", [](CleaningTest&) { GameManager::Instance().check10 = false; }, false},
        {"WaterDrops gone", [](CleaningTest& t) { setAlpha(t.object("WaterDrops"), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new load also sets all the check flags again, so the cleared check10 does not reach
        // the next case.
        ASSERT_TRUE(rt().loadSceneNow(2));
        rt().frame();
        object("Dryer").setPosition({2.81005f, 0.948849f, 0});
        // The load hides the drops, and the towel that would show them is skipped here, as are the
        // box and the buttons; the Drag is added by hand.
        for (const char* d : kDrops) setAlpha(object(d), 1);
        Drag& drag = object("Dryer").add<Drag>();
        rt().frame();
        // The change is made at 600 frames, before the finish is due. The 200 frames after it take
        // in the 700th, so a dryer that can finish does so.
        dragTo("Dryer", kBesideThePhone, 600);
        c.change(*this);
        rt().frames(200);
        EXPECT_EQ(object("Dryer").tryGet<Drag>() == nullptr, c.finishes);
        // The count is read only when the tool has kept its Drag; after a finish the reference
        // points at nothing.
        if (!c.finishes) {
            EXPECT_EQ(drag.CleanerCount, 800) << "frames past 700 only count";
        }
        release();
        rt().frame();
    }
    EXPECT_EQ(errorCount(), 0);
}

// Every tool

TEST_F(CleaningTest, APressAndReleaseAtOncePutsTheToolBackAtZeroDepthAndStopsItsWork) {
    struct Case {
        const char* tool;
        std::vector<const char*> work;
    };
    for (const Case& c : {Case{"Cleaner", {"Drops", "SpraySound"}}, Case{"Towel", {"TowelSound"}},
                          Case{"Dryer", {"DryerSound", "DryerParticles"}}}) {
        SCOPED_TRACE(c.tool);
        GameObject& tool = object(c.tool);
        // The depth of 0.7 is there to show that a release restores x and y but sets z to 0.
        tool.setPosition({1.5f, 0.5f, 0.7f});
        Drag& drag = tool.add<Drag>();
        int downs = 0, ups = 0;
        drag.ActionDownEvent.subscribe([&] { ++downs; });
        drag.ActionUpEvent.subscribe([&] { ++ups; });
        // The new Drag gets one frame to start before the finger comes down.
        rt().frame();
        pressAt({1.6f, 0.4f, 0});
        rt().frame();
        for (const char* w : c.work) EXPECT_TRUE(playing(w)) << w;
        EXPECT_EQ(downs, 1);
        release();
        rt().frame();
        EXPECT_EQ(tool.position(), (Vec3{1.5f, 0.5f, 0}));
        for (const char* w : c.work) EXPECT_FALSE(playing(w)) << w;
        EXPECT_EQ(ups, 1);
        // The next tool is put on the same spot, so this one is moved away to keep it from taking
        // that press.
        tool.setPosition({7.6f, 0, 0});
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(CleaningTest, DraggingAToolDuringItsSlideStopsTheSlideAndThePulse) {
    openBox();
    tap("Cleaner_Button");
    seconds(1.5);  // well on its way and wholly in view (one let go half off the screen glides on into view)
    GameObject& cleaner = object("Cleaner");
    Vec3 halfway = cleaner.position();
    press("Cleaner");
    rt().frames(2);
    EXPECT_TRUE(rt().tweens().running(cleaner).empty());
    EXPECT_EQ(cleaner.position(), halfway);
    release();
    // By now the 2.6 seconds that takeOut allows for a slide are long over, so a slide still alive
    // would have moved the tool.
    seconds(2);
    EXPECT_EQ(cleaner.position(), halfway) << "it does not slide on after a release";
}

// Missing things

// A missing object ends the drag event at that step: the tool does not follow
// the finger that frame, one error is logged, and the tool keeps its Drag unless
// it had already let go of it.
TEST_F(CleaningTest, AMissingObjectEndsTheDragFrameAtThatStep) {
    finishCleaner();
    Drag& towel = takeOut("Towel_Button", "Towel");
    int moves = 0;
    towel.ActionMoveEvent.subscribe([&] { ++moves; });
    // The reference is kept to switch the spot on again later, since a lookup by name finds active
    // objects only.
    GameObject& spot3 = object("Spot3");
    spot3.setActive(false);
    Vec3 start = object("Towel").position();
    dragTo("Towel", kOnThePhone, 3);
    EXPECT_EQ(errorCount(), 3);
    EXPECT_NE(rt().logLines().back().find("no active object named \"Spot3\""), std::string::npos)
        << rt().logLines().back();
    // The spots are handled in order, so 1 and 2 are wiped on each of the three frames before the
    // missing third one ends the step.
    EXPECT_EQ(logCount("1"), 3);
    EXPECT_EQ(logCount("2"), 3);
    EXPECT_EQ(logCount("4"), 0) << "the steps after the missing spot did not run";
    EXPECT_EQ(alpha("Spot4"), 1);
    EXPECT_EQ(object("Towel").position(), start) << "no final placement";
    EXPECT_EQ(moves, 0);
    spot3.setActive(true);
    rt().frame();
    EXPECT_EQ(object("Towel").position(), kOnThePhone) << "the next frame is handled afresh";
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(object("Towel").tryGet<Drag>(), &towel);
}

TEST_F(CleaningTest, AMissingButtonAfterTheCleanerLetGoLeavesTheTowelLocked) {
    openBox();
    takeOut("Cleaner_Button", "Cleaner");
    GameObject& towelButton = object("Towel_Button");
    towelButton.setActive(false);
    dragTo("Cleaner", kOnThePhone, 400);
    // The button is looked up only on the finishing frame, so 400 frames give one error and not
    // one for each.
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(object("Cleaner").tryGet<Drag>(), nullptr) << "the Drag had already let go";
    EXPECT_FALSE(playing("SpraySound")) << "the steps before the missing button ran";
    EXPECT_TRUE(playing("StarsSound"));
    EXPECT_FALSE(towelButton.button().enabled);
    release();
    seconds(2.1);
    EXPECT_EQ(object("Cleaner").position(), (Vec3{6.999846f, -2.537686f, 0})) << "its tween was sent before";
}

TEST_F(CleaningTest, AMissingSoundEndsThePressAfterTheSpray) {
    openBox();
    Drag& drag = takeOut("Cleaner_Button", "Cleaner");
    int downs = 0;
    drag.ActionDownEvent.subscribe([&] { ++downs; });
    object("SpraySound").setActive(false);
    press("Cleaner");
    rt().frame();
    EXPECT_TRUE(playing("Drops"));
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(errorCount(), 1);
    // The place to put the tool back is recorded before the sound is reached, so even a press cut
    // short has it. It is static, shared by all the tools.
    EXPECT_EQ(Drag::setPosOnUP.x, object("Cleaner").position().x);
}

// Looks

TEST_F(CleaningTest, TheLongHoldsShowTheirProgressInTenthsAndLeaveTheCountsAndFadesAlone) {
    struct Hold {
        const char* tool;
        const char* button;
        Vec3 at;
        int frames;
    };
    // The order of the two holds matters: the dryer's pass goes on in the same scene and needs the
    // cleaner's pass to have unlocked the towel.
    for (const Hold& h :
         {Hold{"Cleaner", "Cleaner_Button", kOnThePhone, 400}, Hold{"Dryer", "Dryer_Button", kBesideThePhone, 700}}) {
        SCOPED_TRACE(h.tool);
        bool dryer = std::string(h.tool) == "Dryer";
        if (dryer)
            finishTowel();
        else
            openBox();
        std::map<std::string, float> dropScale;
        for (const char* d : kDrops) dropScale[d] = object(d).sprite().scale;
        takeOut(h.button, h.tool);
        // Cleared just before the press, so that the notes collected below come from this hold
        // alone.
        devices.audio.voices.clear();
        float foam = 0;
        // The drag is played by hand, one frame at a time, so that the foam can be read after each
        // frame.
        press(h.tool);
        rt().frame();
        moveTo(h.at);
        for (int i = 0; i < h.frames; ++i) {
            rt().frame();
            float now = alpha("Foam");
            EXPECT_GE(now, foam) << "the foam only builds up during the spray";
            foam = now;
        }
        EXPECT_EQ(object(h.tool).tryGet<Drag>(), nullptr) << "done on the same frame as ever";
        rt().frame();
        std::vector<std::string> notes, rising;
        // rfind with position 0 matches only at the beginning of the name, so this keeps clips
        // that start with "progress". A tenth is 40 frames for the cleaner and 70 for the dryer.
        for (const auto& v : devices.audio.voices)
            if (v.clip.rfind("progress", 0) == 0) notes.push_back(v.clip);
        for (int k = 1; k <= 10; ++k) rising.push_back("progress" + std::to_string(k));
        EXPECT_EQ(notes, rising) << "a note a tenth, each higher, the last as the tool is done";
        release();
        rt().frame();
        if (!dryer) {
            EXPECT_NEAR(foam, 0.75f, 0.01f);
            for (const char* spot : kSpots) EXPECT_EQ(alpha(spot), 1) << "the dirt waits for the towel";
            seconds(1.5);
            EXPECT_EQ(alpha("Foam"), 0) << "the foam soaks away once the spray is done";
        } else {
            EXPECT_EQ(alpha("Foam"), 0);
            for (const char* d : kDrops) {
                // A drop loses 0.55 of its scale over the full count, so it ends at 0.45 of its
                // own size, just under the half asked for here.
                EXPECT_LT(object(d).sprite().scale, dropScale[d] * 0.5f) << d << " has shrunk";
                EXPECT_EQ(alpha(d), 0) << d;
            }
        }
    }
}

TEST_F(CleaningTest, TheDryersDropsShrinkAsTheyDryWhileTheirAlphaFollowsTheCount) {
    finishCleaner();
    finishTowel();
    float own = object("WaterDrops2").sprite().scale;
    takeOut("Dryer_Button", "Dryer");
    dragTo("Dryer", kBesideThePhone, 350);
    // 350 of 700 frames is half the work, so the scale is 1 - 0.275 = 0.725 of the drop's own,
    // while the alpha is 1 - 0.175 = 0.825.
    EXPECT_NEAR(object("WaterDrops2").sprite().scale, own * (1 - 0.55f * 0.5f), 1e-3f);
    EXPECT_NEAR(alpha("WaterDrops2"), 1 - 350 * 0.0005f, 1e-4f);
    EXPECT_TRUE(playing("ProgressSparkle")) << "the fifth tenth sparkles";
}

// What the phone's face shows, as the drawing gets it: every sprite drawn over the face, by name.
std::vector<std::string> onTheFace(CleaningTest& t) {
    // Rect itself is drawn with alpha 0; it serves here only for the area it covers.
    Box face = t.object("Rect").renderer().bounds();
    std::vector<std::string> shown;
    for (const DrawItem& item : drawListOf(t.rt()).items) {
        // A sprite is over the face when its centre is; one that merely overlaps the edge is left
        // out.
        bool over = face.min.x < item.world.tx && item.world.tx < face.max.x && face.min.y < item.world.ty &&
                    item.world.ty < face.max.y;
        if (item.kind == DrawItem::Kind::sprite && over && item.tint.a > 0.02f) shown.push_back(item.name);
    }
    // Sorted so that two lists can be compared whatever order the sprites were drawn in.
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Counts the dry and the wet look alike, since both sprite names begin with "spot".
int smudges(const std::vector<std::string>& shown) {
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](const std::string& n) { return n.rfind("spot", 0) == 0; }));
}

TEST_F(CleaningTest, TheSprayLeavesTheDirtSoakedUntilTheTowelTakesItAway) {
    openBox();
    takeOut("Cleaner_Button", "Cleaner");
    std::vector<std::string> before = onTheFace(*this);
    EXPECT_EQ(smudges(before), 5);
    finish("Cleaner", kOnThePhone, 400);
    // The foam has soaked away by now, so a difference from the first list has to come from
    // something that stays.
    seconds(3);
    std::vector<std::string> after = onTheFace(*this);
    EXPECT_NE(after, before) << "three seconds after the spray the face still shows its work";
    EXPECT_EQ(smudges(after), 5) << "the dirt is still there, soaked, for the towel";
    EXPECT_EQ(std::count(after.begin(), after.end(), "spot5_wet"), 1);
    finishTowel();
    seconds(2);
    EXPECT_EQ(smudges(onTheFace(*this)), 0) << "the towel took the smudges and their wet look away";
}

}  // namespace
}  // namespace pf
