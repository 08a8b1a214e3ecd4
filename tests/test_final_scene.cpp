// The result screen: the chosen phone at full size, and the camera button's
// capture with the buttons hidden in the picture and back afterwards.
#include <set>

#include "platform/scene.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

struct FinalSceneTest : GameFixture {
    void enter(int mobile) {
        // The choice has to be stored before the load, because the scene reads it while starting.
        // A failed ASSERT in this helper leaves the helper alone; the calling test would go on.
        GameManager::Instance().i_selectedMobile = mobile;
        ASSERT_TRUE(rt().loadSceneNow(4));
        rt().frame();
    }
    // Copies the log from a remembered index on, so a test can compare just the lines its own
    // action wrote. The index must not exceed the current line count.
    std::vector<std::string> linesFrom(std::size_t first) {
        const auto& lines = rt().logLines();
        return {lines.begin() + static_cast<long>(first), lines.end()};
    }
    // Asks for the group and for a button inside it, since hiding the group hides its children as
    // well.
    bool buttonsShown() { return rt().tryFind("buttons") != nullptr && rt().tryFind("Home_Button") != nullptr; }
};

TEST_F(FinalSceneTest, TheChosenPhoneIsShownAtFullSizeAndTheOtherKeepsItsScale) {
    for (int mobile : {1, 2}) {
        // Both rounds share the devices, so a new object resets the count of shown videos to zero
        // and the check for one video holds in each round.
        devices.adverts = OfflineAdverts{};
        devices.adverts.videoReady = true;
        enter(mobile);
        std::string chosen = "Mobile" + std::to_string(mobile);
        std::string other = mobile == 1 ? "Mobile2" : "Mobile1";
        EXPECT_EQ(object(chosen).localScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(object(other).localScale(), (Vec3{0, 0, 0}));
        EXPECT_EQ(object(chosen).sprite().name(), mobile == 1 ? "phone_white_fixed" : "phone_black_fixed");
        EXPECT_EQ(object("Finalparticles").renderer().sortingOrder, 100);
        EXPECT_EQ(devices.adverts.videosShown, 1);
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(FinalSceneTest, ACaptureHidesTheButtonsSavesAndAfterTheFlashBringsThemBack) {
    devices.capture.folder = "/home/child/.local/share/phonefixer";
    enter(1);
    // Taken after entering, so the start-up lines stay out of the comparison.
    std::size_t first = rt().logLines().size();
    tap("Camera_Button");
    EXPECT_EQ(linesFrom(first), (std::vector<std::string>{"hello", "Inside the capture screen",
                                                          "Application Data-->/home/child/.local/share/phonefixer"}));
    ASSERT_EQ(devices.capture.requested, std::vector<std::string>{"screenshot.png"});
    EXPECT_FALSE(buttonsShown()) << "the picture is taken without the buttons";
    // No amount of time brings the buttons back; they depend on the capture reporting its end,
    // which the test triggers by hand below.
    seconds(3);
    EXPECT_FALSE(buttonsShown()) << "the buttons wait for the picture";
    EXPECT_EQ(devices.audio.playingCount("camera"), 0);

    devices.capture.complete();
    EXPECT_EQ(devices.audio.playingCount("camera"), 1);
    EXPECT_EQ(object("Flash").localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(buttonsShown()) << "the flash comes first";
    // The flash lasts at most half a second, and its end is what restores the buttons.
    seconds(0.5);
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(object("Flash").localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(logCount("btn visible"), 1);
    EXPECT_EQ(errorCount(), 0);

    // A second request is accepted only if the first capture has been fully wound up.
    tap("Camera_Button");
    EXPECT_EQ(devices.capture.requested.size(), 2u) << "the camera works again";
}

TEST_F(FinalSceneTest, AFailedSaveBringsTheButtonsBackWithOneLine) {
    enter(2);
    tap("Camera_Button");
    // Taken after the tap, so the lines written by the request are left out.
    std::size_t first = rt().logLines().size();
    devices.capture.complete("screenshot not saved: /read-only/screenshot.png: Permission denied");
    EXPECT_EQ(linesFrom(first),
              (std::vector<std::string>{"screenshot not saved: /read-only/screenshot.png: Permission denied",
                                        "btn visible"}));
    // No time passes after the failure: without a flash to wait for, the buttons return at once.
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(devices.audio.playingCount("camera"), 0) << "no shutter for a picture that was not taken";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(FinalSceneTest, APictureFinishedAfterTheSceneWasLeftChangesNothing) {
    enter(1);
    tap("Camera_Button");
    // The capture is still pending when its scene goes away, so its end arrives with the buttons
    // and the flash already gone.
    ASSERT_TRUE(rt().loadSceneNow(0));
    devices.capture.complete();
    // 30 frames are half a second, long enough for a flash to end and log its line if one had
    // started.
    rt().frames(30);
    EXPECT_EQ(logCount("btn visible"), 0);
    EXPECT_EQ(rt().currentScene(), 0);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(FinalSceneTest, WithoutTheButtonsGroupACaptureSaysHelloAndStops) {
    std::string error;
    SceneCheck check{&game->registry(), &game->art()};
    auto desc = loadSceneFile(game->sceneFile(4).string(), check, error);
    ASSERT_NE(desc, nullptr) << error;
    // The group and everything under it (parents come before their children).
    auto& objs = desc->objects;
    std::set<std::string> gone{"buttons"};
    // One pass is enough: a child is met after its parent's name has entered the set, so deeper
    // levels follow by themselves.
    for (const ObjectDesc& o : objs)
        if (gone.count(o.parent)) gone.insert(o.name);
    objs.erase(std::remove_if(objs.begin(), objs.end(), [&](const ObjectDesc& o) { return gone.count(o.name) > 0; }),
               objs.end());
    // The source owns its copy of the edited description and hands out a new one per load. It
    // ignores the scene number, so the load of scene 4 gets this version.
    rt().setSceneSource([d = *desc](int, std::string&) { return std::make_unique<SceneDesc>(d); });
    enter(1);
    EXPECT_EQ(errorCount(), 1) << "the start hook finds no buttons";
    // The button went with its group and cannot be tapped, so the message is sent directly. The
    // guard turns the failure inside the handler into one error line, the second after that of the
    // start hook, and the test can go on.
    rt().guard("the camera button", [&] { rt().sendMessage(object("FinalScene"), "CaptureButtonUp"); });
    EXPECT_EQ(logCount("hello"), 1);
    // The handler stops between its two log lines, before a picture is requested.
    EXPECT_EQ(logCount("Inside the capture screen"), 0);
    EXPECT_TRUE(devices.capture.requested.empty());
    EXPECT_EQ(errorCount(), 2);
}

}  // namespace
}  // namespace pf
