// The game state, the scene order, the kept background music and the advert
// requests of the scene flow.
#include "game/bg_sound_controller.hpp"
#include "game/scene_flow.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

using SceneFlowTest = GameFixture;

// Pairs a handler's name with the name of the object that carries its button. The transition table
// knows handlers but not objects, so a transition with a new handler needs a row here before its
// button can be found.
const char* kButtonOf[][2] = {
    {"Play_ButtonBtnAction", "Play_Button"},     {"Next_ButtonBtnAction", "Next_Button"},
    {"Back_ButtonBtnAction", "Back_Button"},     {"Home_ButtonBtnAction", "Home_Button"},
    {"Replay_ButtonBtnAction", "Replay_Button"},
};

std::string buttonFor(const char* handler) {
    for (auto& row : kButtonOf)
        if (std::string(row[0]) == handler) return row[1];
    return "";
}

// Calls the handler by message on the scene's script object, without a button press; the next test
// covers the buttons themselves. Indexing kScenes by scene id relies on that table being in id
// order.
TEST_F(SceneFlowTest, EveryTransitionLoadsItsSceneAndAsksForTheNextInterstitialWhereItShould) {
    for (const Transition& t : kTransitions) {
        ASSERT_TRUE(rt().loadSceneNow(static_cast<int>(t.from)));
        rt().frame();
        // Read after the starting scene has loaded and run a frame, so requests made on entering
        // it are not counted against the handler.
        int loadsBefore = devices.adverts.loadRequests;
        GameObject* script = rt().tryFind(kScenes[static_cast<int>(t.from)].script);
        ASSERT_NE(script, nullptr) << t.handler;
        rt().sendMessage(*script, t.handler);
        rt().frame();
        EXPECT_EQ(rt().currentScene(), static_cast<int>(t.to)) << t.handler;
        // Compares the difference, so one request too many fails as well as a missing one.
        EXPECT_EQ(devices.adverts.loadRequests - loadsBefore, t.loadInterstitialFirst ? 1 : 0) << t.handler;
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SceneFlowTest, EveryTransitionHasAButtonInItsScene) {
    for (const Transition& t : kTransitions) {
        ASSERT_TRUE(rt().loadSceneNow(static_cast<int>(t.from)));
        GameObject* button = rt().tryFind(buttonFor(t.handler));
        ASSERT_NE(button, nullptr) << t.handler << " in scene " << static_cast<int>(t.from);
        ASSERT_NE(button->tryButton(), nullptr);
        EXPECT_EQ(button->tryButton()->handler, t.handler);
    }
}

TEST_F(SceneFlowTest, TheMusicPlaysOnAcrossScenesWithoutARestartOrASecondCopy) {
    GameObject* music = rt().tryFind("BgSound");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(BgSoundController::Instance(), music->tryGet<BgSoundController>());
    // Scenes 0 and 1 come up twice, so a scene that brings its own music object would show a
    // second copy on return.
    for (int scene : {1, 0, 1, 2, 3, 4, 0}) {
        rt().loadScene(scene);
        rt().frames(2);
        // Compares pointers: the same object must survive, not a new one of the same name.
        EXPECT_EQ(rt().tryFind("BgSound"), music);
        int copies = 0;
        for (GameObject* o : rt().objects()) copies += o->name() == "BgSound";
        EXPECT_EQ(copies, 1) << "scene " << scene;
    }
    const std::string tune = music->audio().clip;
    EXPECT_EQ(devices.audio.playingCount(tune), 1);
    int starts = 0;
    // Counts voices with this clip whether or not they still play, so a stop followed by a restart
    // would give 2 even though one is sounding.
    for (auto& v : devices.audio.voices) starts += v.clip == tune;
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(music->audio().isPlaying());
}

TEST_F(SceneFlowTest, AdvertsAreAskedForAtTheFixedPointsAndChangeNothing) {
    struct Case {
        int scene;
        bool interstitialLoaded, videoReady;
        int interstitials, videos;
    };
    const Case cases[] = {
        {1, false, false, 0, 0},                         // nothing loaded: nothing shown, the scene goes on
        {1, true, true, 1, 0},                           // a loaded interstitial is shown
        {1, false, true, 0, 1},                          // otherwise a ready video
        {3, true, true, 0, 1},                           // the repair scene asks for a video
        {4, false, true, 0, 1},                          // so does the result screen
        {4, false, false, 0, 0}, {2, true, true, 0, 0},  // the cleaning scene asks for nothing
        {0, true, true, 0, 0},                           // nor does the menu
    };
    for (const Case& c : cases) {
        // Replacing the whole object sets the counters back before each case. It has to come
        // before the two flags, and both before the load, because the scene may ask for an advert
        // as soon as it starts.
        devices.adverts = OfflineAdverts{};
        devices.adverts.interstitialLoaded = c.interstitialLoaded;
        devices.adverts.videoReady = c.videoReady;
        ASSERT_TRUE(rt().loadSceneNow(c.scene));
        rt().frames(2);
        EXPECT_EQ(devices.adverts.interstitialsShown, c.interstitials) << "scene " << c.scene;
        EXPECT_EQ(devices.adverts.videosShown, c.videos) << "scene " << c.scene;
        EXPECT_EQ(rt().currentScene(), c.scene);
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(SceneFlowTest, TheGameStateStartsWithTheWhitePhoneAndOutlivesSceneLoads) {
    // Must come first, since the Instance call below creates the state and peek would then no
    // longer be null.
    EXPECT_EQ(GameManager::peek(), nullptr) << "created on first access only";
    GameManager& g = GameManager::Instance();
    EXPECT_EQ(&g, &GameManager::Instance());
    EXPECT_EQ(g.i_selectedMobile, 1);
    for (int n = 1; n <= 21; ++n)
        if (bool* flag = g.check(n)) {
            EXPECT_FALSE(*flag) << n;
        }
    // Differs from the starting value of 1, so a state that was reset by a scene load would show.
    g.i_selectedMobile = 2;
    for (int scene : {4, 1, 0}) ASSERT_TRUE(rt().loadSceneNow(scene));
    // Asks for the instance again instead of using g, so a replaced state would be noticed too.
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 2);
}

}  // namespace
}  // namespace pf
