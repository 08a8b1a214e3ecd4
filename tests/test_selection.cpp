// The phone choice: 4 s of loading screen, the phones springing in, a tap that
// stores the choice and locks both phones, and the advert requests on the way out.
#include "effects/looping_effects.hpp"
#include "game/house_adverts.hpp"
#include "platform/scene.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

// Plays the phone choice scene frame by frame and checks positions, buttons, particles, the stored
// choice and the log at chosen moments. SetUp loads scene 1 and runs one frame, so the times in
// the tests count from there. After 4 s the loading screen's scale drops to zero and both phones
// start a moveTo tween, which has ended 2.5 s later. A tap on a phone stores 1 or 2, switches both
// phone buttons off and sends the Next button in. Some tests first swap in a scene that lacks one
// object and expect a single logged error.
const Vec3 kWhiteEnd{-1.740177f, -0.7872228f, 0};
// Both end points are compared with ==, so the tween has to set its exact target at the end and
// not just come close.
const Vec3 kBlackEnd{2.309877f, -0.7872228f, 0};

struct SelectionTest : GameFixture {
    void SetUp() override {
        // The base SetUp comes first because enter needs the running game that it provides.
        GameFixture::SetUp();
        enter();
    }
    // Can be called again in a test to begin the scene afresh. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void enter() {
        ASSERT_TRUE(rt().loadSceneNow(1));
        rt().frame();
    }
    // The scene file without one object, loaded as scene 1.
    void enterWithout(const std::string& name) {
        std::string error;
        SceneCheck check{&game->registry(), &game->art()};
        auto desc = loadSceneFile(game->sceneFile(1).string(), check, error);
        ASSERT_NE(desc, nullptr) << error;
        auto& objs = desc->objects;
        // Direct children go with the object, since a child naming a missing parent would be an
        // error of its own. Deeper descendants are not followed.
        objs.erase(std::remove_if(objs.begin(), objs.end(),
                                  [&](const ObjectDesc& o) { return o.name == name || o.parent == name; }),
                   objs.end());
        // The scene is copied into the lambda because desc ends with this function, and each load
        // gets its own copy. The id is ignored, so from here on every load gives this scene.
        rt().setSceneSource([d = *desc](int, std::string&) { return std::make_unique<SceneDesc>(d); });
        enter();
    }
    // Only moveTo counts; an object that runs some other kind of tween is not moving.
    bool moving(const std::string& name) {
        for (TweenKind k : rt().tweens().running(object(name)))
            if (k == TweenKind::moveTo) return true;
        return false;
    }
    // The place of the line's last occurrence in the log, -1 when absent.
    int lastIndex(const std::string& line) {
        const auto& lines = rt().logLines();
        // The index is a signed int so that the loop can end below zero; an unsigned one would
        // wrap around and never stop.
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
            if (lines[i] == line) return i;
        return -1;
    }
};

TEST_F(SelectionTest, TheLoadingScreenStaysFourSecondsThenThePhonesSpringIn) {
    Vec3 whiteStart = object("Mobile1").position();
    EXPECT_EQ(object("loading").localScale(), (Vec3{1, 1, 1}));
    // 4 s are 240 frames. With the one from enter this makes 239, just before the change; the 2
    // frames further down carry the scene past it.
    rt().frames(4 * 60 - 2);
    EXPECT_EQ(object("loading").localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(object("Mobile1").position(), whiteStart);
    EXPECT_FALSE(moving("Mobile2"));
    rt().frames(2);
    EXPECT_EQ(object("loading").localScale(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(moving("Mobile1"));
    EXPECT_TRUE(moving("Mobile2"));
    EXPECT_EQ(object("Gearparticles").renderer().sortingOrder, 10);
    EXPECT_FALSE(object("Gearparticles").particles().isPlaying()) << "the gears wait for a choice";
    seconds(1.25);
    EXPECT_NEAR(object("Mobile1").position().x, whiteStart.x, 0.3f) << "an elastic wind-up stays near the start";
    seconds(1.25);
    EXPECT_EQ(object("Mobile1").position(), kWhiteEnd);
    EXPECT_EQ(object("Mobile2").position(), kBlackEnd);
    EXPECT_FALSE(moving("Mobile1"));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SelectionTest, ATapDuringTheSlideIsTakenAndTheSecondPhoneDoesNothing) {
    // The slide starts at about 4 s and lasts up to 2.5 s, so at 5 s the phones are still on their
    // way.
    seconds(5);
    ASSERT_TRUE(moving("Mobile2"));
    tap("Mobile2");
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 2);
    EXPECT_FALSE(object("Mobile1").button().enabled);
    EXPECT_FALSE(object("Mobile2").button().enabled);
    EXPECT_TRUE(moving("Next_Button"));
    EXPECT_NE(object("Next_Button").tryGet<Effect>(), nullptr);
    EXPECT_TRUE(object("Gearparticles").particles().isPlaying());

    seconds(2);
    EXPECT_EQ(object("Mobile1").position(), kWhiteEnd) << "the phones go on to their places";
    EXPECT_EQ(object("Mobile2").position(), kBlackEnd);
    // The slide is over, so the tap lands on a resting phone; it is ignored because the first
    // choice switched its button off.
    tap("Mobile1");
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 2);
    int effects = 0;
    // The cast also matches classes derived from Effect. A total of 1 shows that the second tap
    // did not add another.
    for (auto& c : object("Next_Button").components()) effects += dynamic_cast<Effect*>(c.get()) != nullptr;
    EXPECT_EQ(effects, 1);
    seconds(1);
    EXPECT_EQ(object("Next_Button").position().y, 1.844594f);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SelectionTest, WithoutTheNextButtonATapStoresTheChoiceAndLeavesBothPhonesTappable) {
    enterWithout("Next_Button");
    seconds(7);
    tap("Mobile2");
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 2);
    EXPECT_TRUE(object("Mobile1").button().enabled);
    EXPECT_TRUE(object("Mobile2").button().enabled);
    EXPECT_FALSE(object("Gearparticles").particles().isPlaying());
    // The missing button is reported once, yet the choice was stored before that point and the
    // locking did not happen.
    EXPECT_EQ(errorCount(), 1);
    tap("Mobile1");
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 1);
}

TEST_F(SelectionTest, WithoutTheLoadingScreenThePhonesNeverMoveIn) {
    enterWithout("loading");
    seconds(7);
    EXPECT_FALSE(moving("Mobile1"));
    // With no loading screen to wait for, the phones must not be at their end places even at 7 s,
    // when the normal scene has them there.
    EXPECT_NE(object("Mobile1").position(), kWhiteEnd);
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(SelectionTest, NextAndBackAskForAFreshInterstitialBeforeTheLoadWhenNoneWasEverShown) {
    game->useHouseAdverts();
    for (const char* button : {"Back_Button", "Next_Button"}) {
        enter();
        seconds(7);
        tap("Mobile1");
        // Gives the Next button time to reach its place before it is tapped.
        seconds(3);
        const std::string scene =
            button == std::string("Next_Button") ? "scene: 2 Cleaning_Scene loaded" : "scene: 0 Main_Menu loaded";
        // The log runs on through both rounds and already holds earlier requests, so only the
        // increase is compared.
        int before = logCount("advert: load interstitial: loading");
        tap(button);
        EXPECT_EQ(logCount("advert: load interstitial: loading"), before + 1) << button;
        // The request must be the line directly before the scene's line. If both were absent the
        // test would still fail, since -1 + 1 is not -1.
        EXPECT_EQ(lastIndex("advert: load interstitial: loading") + 1, lastIndex(scene)) << button;
        EXPECT_EQ(GameManager::Instance().i_selectedMobile, 1) << "leaving keeps the choice";
    }
    EXPECT_EQ(logCount("advert: show interstitial: interstitial card shown"), 0);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SelectionTest, AnInterstitialOverTheLoadingScreenLetsTheSceneGoOn) {
    devices.adverts.interstitialLoaded = true;
    // SetUp entered the scene with no interstitial loaded, so the scene is entered again now that
    // there is one.
    enter();
    EXPECT_EQ(devices.adverts.interstitialsShown, 1);
    seconds(7);
    EXPECT_EQ(object("Mobile1").position(), kWhiteEnd);
}

TEST_F(SelectionTest, TapsOnTheLoadingScreenChooseNoPhone) {
    // Where the phones peek out at the screen's edges, and the middle of the loading screen.
    int taps = 0;
    // Ends on the state and not on a frame count, so the taps go on for as long as the loading
    // screen is at full size.
    while (object("loading").localScale() == (Vec3{1, 1, 1})) {
        tap(taps % 2 ? "Mobile2" : "Mobile1");
        pointer(PointerKind::press, {0, 0, 0});
        rt().frame();
        release();
        rt().frame();
        ++taps;
    }
    // Guards against a loop that ended at once and so proved nothing.
    EXPECT_GT(taps, 50);
    EXPECT_TRUE(object("Mobile1").button().enabled);
    EXPECT_TRUE(object("Mobile2").button().enabled);
    EXPECT_FALSE(moving("Next_Button"));
    seconds(3);
    tap("Mobile2");
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 2) << "once in view, a phone is chosen by a tap";
    EXPECT_FALSE(object("Mobile1").button().enabled);
}

}  // namespace
}  // namespace pf
