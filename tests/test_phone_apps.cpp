// The fixed phone's toy apps on the result screen: each opens from its icon on
// the phone's screen, answers taps and keys, and closes with the phone's home key;
// a tap on the screen's area never goes unanswered while an app is open.
#include "game/capture_scrn.hpp"
#include "game/guide.hpp"
#include "game/kept_photo.hpp"
#include "game/phone_apps.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

// Drives the toy apps with simulated taps, keys and pointer moves, runs frames to let time pass,
// then checks which app is open, which clips started and what was painted. Each test calls enter()
// first, which loads scene 4 and throws away the sounds of the entry. heard() hands over the clips
// started since it was last called, so a bare call clears the record before a check. Two tests
// walk the table in appCases() with the same keys and expected clips, once by tapping and once
// through the focus.
struct PhoneAppsTest : GameFixture {
    void enter(int mobile = 1) {
        GameManager::Instance().i_selectedMobile = mobile;
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(rt().loadSceneNow(4));
        seconds(1.5);
        rt().takeSoundsStarted();
    }
    // Dereferenced without a check, so it may be used only once enter() has loaded the scene that
    // holds the component.
    PhoneApps& apps() { return *object("PhoneApps").tryGet<PhoneApps>(); }
    std::string app() {
        // Null means that no app is open; it becomes an empty string, so tests can compare without
        // a null check.
        const char* name = openPhoneApp(rt());
        return name ? name : "";
    }
    std::vector<std::string> heard() { return rt().takeSoundsStarted(); }
    static bool has(const std::vector<std::string>& sounds, const std::string& clip) {
        return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    }
    void open(const std::string& icon) {
        tap(icon);
        seconds(1);
    }
    void key(PadKey k) {
        // Given straight to the focus, with a frame after the press and another after the release,
        // so that each is seen on its own.
        Guide::of(rt())->focus.key(rt(), k, true);
        rt().frame();
        Guide::of(rt())->focus.key(rt(), k, false);
        rt().frame();
    }
    std::string due() {
        std::string s;
        for (const StepTracker::Due& d : Guide::of(rt())->steps.due()) s += d.name + " ";
        return s;
    }
};

// Non-button sounds a step made: what the app answered, without the tap every button makes.
std::vector<std::string> answers(std::vector<std::string> sounds) {
    // The vector came by value, so the caller's list keeps its taps.
    sounds.erase(std::remove(sounds.begin(), sounds.end(), std::string("tap")), sounds.end());
    return sounds;
}

struct KeyCase {
    const char* key;
    const char* clip;  // what the app answers with
};

struct AppCase {
    const char* icon;
    const char* app;
    // The order matters: Call_Face is listed twice and must giggle the first time and babble the
    // second, and the canvas is dabbed after a colour has been picked.
    std::vector<KeyCase> keys;  // tapped in this order
};

const std::vector<AppCase>& appCases() {
    static const std::vector<AppCase> cases = {
        {"App_Xylophone", "Xylophone",
         {{"Xylo_Bar1", "xylo1"}, {"Xylo_Bar2", "xylo2"}, {"Xylo_Bar3", "xylo3"}, {"Xylo_Bar4", "xylo4"},
          {"Xylo_Bar5", "xylo5"}, {"Xylo_Bar6", "xylo6"}, {"Xylo_Bar1", "xylo1"}}},
        {"App_Paint", "Paint",
         {{"Paint_Blue", "paint_pick"}, {"AppScreen", "paint_dab"}, {"Paint_Violet", "paint_pick"},
          {"Paint_Wipe", "whoosh"}}},
        {"App_Call", "Call", {{"Call_Answer", "call_babble"}, {"Call_Face", "call_giggle"}, {"Call_Face", "call_babble"}}},
    };
    return cases;
}

TEST_F(PhoneAppsTest, EachAppOpensFromItsIconAnswersEveryTapOfItsKeysAndClosesWithTheHomeKey) {
    for (int phone : {1, 2}) {
        enter(phone);
        for (const AppCase& c : appCases()) {
            SCOPED_TRACE(std::string(c.app) + " on phone " + std::to_string(phone));
            EXPECT_EQ(app(), "");
            open(c.icon);
            EXPECT_EQ(app(), c.app);
            if (std::string(c.app) == "Call") {
                EXPECT_TRUE(has(heard(), "call_ring")) << "the call rings first";
            }
            // Drops the sounds of opening, so that none of them can pass for the first key's
            // answer.
            heard();
            for (const KeyCase& k : c.keys) {
                tap(k.key);
                seconds(0.1);
                EXPECT_TRUE(has(heard(), k.clip)) << k.key << " did not sound " << k.clip;
            }
            tap("Phone_HomeKey");
            seconds(0.5);
            EXPECT_EQ(app(), "") << "the home key closes the app";
            EXPECT_EQ(object("AppScreen").localScale(), (Vec3{0, 0, 0}));
        }
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PhoneAppsTest, TheKeysReachEveryAppAndItsKeysThroughTheFocus) {
    enter();
    Focus& focus = Guide::of(rt())->focus;
    auto focusOn = [&](const std::string& name) {
        // The focus is checked before each step, so a key already in focus needs no move. Forty
        // steps is the limit; a name not reached by then fails the assertion below, which leaves
        // only this lambda.
        for (int i = 0; i < 40 && focus.focused() != name; ++i) key(PadKey::next);
        ASSERT_EQ(focus.focused(), name);
        key(PadKey::act);
        seconds(0.1);
    };
    for (int round = 0; round < 2; ++round)  // the second time round, every icon and key is there again
        for (const AppCase& c : appCases()) {
            SCOPED_TRACE(std::string(c.app) + " round " + std::to_string(round));
            focusOn(c.icon);
            seconds(1);
            EXPECT_EQ(app(), c.app);
            heard();
            for (const KeyCase& k : c.keys) {
                if (std::string(k.key) == "AppScreen") continue;  // the canvas has its own case below
                focusOn(k.key);
                EXPECT_TRUE(has(heard(), k.clip)) << k.key << " did not sound " << k.clip;
            }
            focusOn("Phone_HomeKey");
            EXPECT_EQ(app(), "");
        }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PhoneAppsTest, OpeningAnAppPutsTheFocusOnItsKeysNotOnHome) {
    enter();
    Focus& focus = Guide::of(rt())->focus;
    key(PadKey::act);  // the picture, the first thing to do
    // The capture stays pending until the test completes it. The wait after it lets the picture
    // step run out, so the first app's icon is due.
    devices.capture.complete();
    seconds(3);
    for (auto [icon, first] : {std::pair{"App_Xylophone", "Xylo_Bar3"}, std::pair{"App_Paint", "Paint_Red"},
                               std::pair{"App_Call", "Call_Answer"}}) {
        // The loop never sends PadKey::next, so the focus has to move to each icon by itself, in
        // the order of this list.
        ASSERT_EQ(focus.focused(), icon) << "the icons come next";
        key(PadKey::act);
        seconds(1);
        EXPECT_EQ(focus.focused(), first) << "the app's own key, not the result screen's Home";
        tap("Phone_HomeKey");
        seconds(0.5);
    }
}

// A tap anywhere on the phone's screen while an app is open gets an answer the child hears.
TEST_F(PhoneAppsTest, NoTapOnThePhonesScreenGoesUnansweredWhileAnAppIsOpen) {
    enter();
    Box screen = object("AppScreen").renderer().bounds();
    for (const char* icon : {"App_Xylophone", "App_Paint", "App_Call"}) {
        open(icon);
        // A grid of 7 by 11 points, 77 for each app, from 4% to 96% of the width and 3% to 97% of
        // the height; ix = 3 is the middle column.
        for (int ix = 0; ix < 7; ++ix)
            for (int iy = 0; iy < 11; ++iy) {
                Vec3 at{screen.min.x + (screen.max.x - screen.min.x) * (0.04f + 0.92f * ix / 6),
                        screen.min.y + (screen.max.y - screen.min.y) * (0.03f + 0.94f * iy / 10), 0};
                pressAt(at);
                rt().frame();
                release();
                rt().frame();
                // The plain button tap is filtered out, so only a sound of the app's own counts as
                // an answer.
                EXPECT_FALSE(answers(heard()).empty()) << icon << ": nothing answered a tap at " << at.x << ", " << at.y;
                seconds(0.1);
            }
        // Skips the four characters of "App_", so "App_Paint" is compared as "Paint".
        EXPECT_EQ(app(), icon + 4) << "a tap on the screen left the app";
        tap("Phone_HomeKey");
        seconds(0.5);
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PhoneAppsTest, ASweepOverTheBarsSoundsEachBarOnceAndAStrokeLeavesPaintThatTheSpongeWipes) {
    enter();
    open("App_Xylophone");
    pressAt(object("Xylo_Bar1").position());
    rt().frame();
    // The finger climbs from y = -0.6 to 1.8 in steps of 0.048. The exact list below also fails if
    // Xylo_Bar1, where the press began, sounds again as the sweep crosses it.
    for (int i = 0; i <= 50; ++i) {
        moveTo({0.1f, -0.6f + 2.4f * i / 50, 0});
        rt().frame();
    }
    release();
    rt().frame();
    EXPECT_EQ(answers(heard()), (std::vector<std::string>{"xylo1", "xylo2", "xylo3", "xylo4", "xylo5", "xylo6"}));
    tap("Phone_HomeKey");
    seconds(0.5);

    open("App_Paint");
    tap("Paint_Green");
    pressAt({-0.8f, 1.5f, 0});
    rt().frame();
    // Each frame moves about 0.063 units, more than the 0.04 between dots, so the gaps must be
    // filled in: one dot per move would give about 31, while 1.89 / 0.04 gives about 47.
    for (int i = 0; i <= 30; ++i) {
        moveTo({-0.8f + 1.6f * i / 30, 1.5f - 1.0f * i / 30, 0});
        rt().frame();
    }
    release();
    rt().frame();
    const int dots = apps().paintDots();
    EXPECT_GT(dots, 40) << "a stroke of about 1.9 units is a dot every 0.04";
    EXPECT_EQ(apps().paintColour(), 2);
    int green = 0;
    // Counts the objects by their real colour; a match with paintDots() shows that the counter and
    // the scene agree and that no dot has another colour.
    for (GameObject* o : rt().objects())
        if (o->name() == "PaintDot" && o->sprite().color.g > 0.7f && o->sprite().color.r < 0.4f) ++green;
    EXPECT_EQ(green, dots);
    tap("Phone_HomeKey");
    seconds(0.5);
    open("App_Paint");
    EXPECT_EQ(apps().paintDots(), dots) << "the painting waits while another app is used";
    tap("Paint_Wipe");
    seconds(0.1);
    EXPECT_EQ(apps().paintDots(), 0);
    int left = 0;
    // The wipe must remove the objects as well as reset the counter.
    for (GameObject* o : rt().objects()) left += o->name() == "PaintDot";
    EXPECT_EQ(left, 0);
}

TEST_F(PhoneAppsTest, ALongScribbleKeepsABoundedNumberOfDots) {
    enter();
    open("App_Paint");
    pressAt({-0.9f, 0, 0});
    rt().frame();
    for (int i = 0; i < 3000; ++i) {
        // The finger crosses 1.8 units or more each frame, some 45 dots, so 3000 frames would
        // leave over 100,000 if nothing held them back.
        moveTo({i % 2 ? 0.9f : -0.9f, -0.8f + 2.9f * (i % 97) / 97, 0});
        rt().frame();
    }
    release();
    rt().frame();
    // Exactly the limit: the scribble must reach it and stay there. The 200 below is room for the
    // scene's other objects.
    EXPECT_EQ(apps().paintDots(), PhoneApps::kMaxDots);
    EXPECT_LE(static_cast<int>(rt().objectCount()), PhoneApps::kMaxDots + 200);
}

TEST_F(PhoneAppsTest, HomeAndReplayStillWorkWhileAnAppIsOpen) {
    for (auto [button, scene] : {std::pair{"Home_Button", 0}, std::pair{"Replay_Button", 1}}) {
        // Entered again for each button, because the tap leaves the scene.
        enter();
        open("App_Call");
        tap(button);
        EXPECT_EQ(rt().currentScene(), scene) << button;
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PhoneAppsTest, TheCameraKeepsThePaintingAndThePictureIsSeenLandingInTheAlbum) {
    enter();
    open("App_Paint");
    tap("AppScreen");
    const int dots = apps().paintDots();
    ASSERT_GT(dots, 0);
    tap("Camera_Button");
    ASSERT_EQ(devices.capture.requested.size(), 1u);
    EXPECT_EQ(app(), "Paint") << "the picture is taken of the app as it is";
    EXPECT_EQ(object("PaintApp").localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(object("KeptPhoto").localScale(), (Vec3{0, 0, 0})) << "nothing flies before the picture is kept";
    devices.capture.complete();
    seconds(CaptureScrn::kFlashSeconds + 0.05);
    ASSERT_NE(rt().tryFind("Home_Button"), nullptr) << "the buttons are back with the flash gone";
    heard();
    // Stops as the pop ends, when the photo is larger than life; the longer wait below covers the
    // hold and the flight.
    seconds(KeptPhoto::kPopSeconds);
    EXPECT_GT(object("KeptPhoto").localScale().x, 1.0f) << "the photo is held up to be seen";
    EXPECT_EQ(object("KeptPhotoPicture").sprite().picture(), devices.capture.folder + "/screenshot.png")
        << "the photo is the picture kept";
    EXPECT_EQ(object("KeptPhotoPicture").sprite().name(), "phone_white_fixed") << "or, where it cannot be drawn, the phone";
    seconds(KeptPhoto::kShowSeconds + KeptPhoto::kFlySeconds + 0.1);
    EXPECT_EQ(object("KeptPhoto").localScale(), (Vec3{0, 0, 0}));
    // The photo is hidden by a zero scale, so its position can still be read after it lands.
    Vec3 landed = object("KeptPhoto").position(), album = object("AlbumCorner").position();
    EXPECT_NEAR(landed.x, album.x, 0.01);
    EXPECT_NEAR(landed.y, album.y, 0.01);
    std::vector<std::string> s = heard();
    EXPECT_TRUE(has(s, "whoosh") && has(s, "unlock")) << "it flies off and the album chimes";
    EXPECT_EQ(apps().paintDots(), dots);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace pf
