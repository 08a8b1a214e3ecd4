// The title menu: the title slides in, the buttons bounce in, then both pulse;
// Play starts the game and the store buttons open their pages.
#include "effects/looping_effects.hpp"
#include "game/main_menu.hpp"
#include "game/store_links.hpp"
#include "platform/scene.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

using MenuTest = GameFixture;

// An object can have several tweens running at once, so the kind is looked for anywhere in the
// list.
bool has(const std::vector<TweenKind>& kinds, TweenKind k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

TEST_F(MenuTest, TheChainRunsTitleThenButtonsThenPulses) {
    GameObject& title = object("Title");
    GameObject& play = object("Play_Button");
    GameObject& more = object("MoreGames_Button");
    Vec3 titleStart = title.position();
    rt().frame();
    EXPECT_TRUE(has(rt().tweens().running(title), TweenKind::moveTo));
    EXPECT_EQ(object("Gearparticles").renderer().sortingOrder, 1);
    EXPECT_EQ(object("Gearparticles1").renderer().sortingOrder, 1);

    // At 3 units a second the title takes its distance / 3 seconds.
    Vec3 titleEnd{1.84355f, 1.012354f, titleStart.z};
    // From y 5.3 down to 1.012354 is about 4.29 units, or 1.43 seconds. The checks fall 0.1
    // seconds before and after that moment, so a change of speed or distance fails one of them.
    double titleSeconds = (titleEnd - titleStart).magnitude() / 3.0;
    seconds(titleSeconds - 0.1);
    EXPECT_TRUE(rt().tweens().running(play).empty()) << "the buttons wait for the title";
    seconds(0.2);
    EXPECT_EQ(title.position(), titleEnd);
    EXPECT_TRUE(has(rt().tweens().running(play), TweenKind::moveTo));
    EXPECT_TRUE(has(rt().tweens().running(more), TweenKind::moveTo));

    // The start is written out because the button has already been moving for a moment here, and
    // its current position would give too short a time. 5.6 to -1.161543 is about 6.76 units, or
    // 2.25 seconds.
    Vec3 playStart{1.150887f, 5.6f, 0};
    double playSeconds = (Vec3{1.150887f, -1.161543f, 0} - playStart).magnitude() / 3.0;
    seconds(playSeconds + 0.1);
    EXPECT_EQ(play.position(), (Vec3{1.150887f, -1.161543f, 0}));
    EXPECT_EQ(more.position(), (Vec3{-0.3623161f, -2.365712f, 0}));
    EXPECT_NE(play.tryGet<ScaleBtnEffect>(), nullptr);
    EXPECT_NE(more.tryGet<ScaleBtnEffect>(), nullptr);
    // The pulse effect is attached on landing, but its scale tween needs a little time before it
    // shows in the size.
    seconds(0.3);
    EXPECT_TRUE(has(rt().tweens().running(play), TweenKind::scaleTo));
    EXPECT_TRUE(has(rt().tweens().running(more), TweenKind::scaleTo));
    EXPECT_GT(play.localScale().x, 1.0f);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(MenuTest, PlayLoadsThePhoneChoiceEvenWhileTheTitleSlides) {
    rt().frames(10);
    // Still above the screen, where no finger reaches it; brought into view, one tap is enough.
    object("Play_Button").setPosition({1.150887f, 2.5f, 0});
    tap("Play_Button");
    EXPECT_EQ(rt().currentScene(), 1);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(MenuTest, WithoutTheTitleTheChainStopsAtItsFirstStep) {
    std::string error;
    // The real menu scene is loaded and edited, so everything but the title stays as in the game.
    SceneCheck check{&game->registry(), &game->art()};
    auto desc = loadSceneFile(game->sceneFile(0).string(), check, error);
    ASSERT_NE(desc, nullptr) << error;
    auto& objs = desc->objects;
    // Objects name their parent, so the title's direct children go with it; left behind, they
    // would refer to an object that is not there.
    objs.erase(std::remove_if(objs.begin(), objs.end(),
                              [](const ObjectDesc& o) { return o.name == "Title" || o.parent == "Title"; }),
               objs.end());
    // Each load gets its own copy, as the source gives ownership away. The lambda holds desc by
    // reference, so no scene may be loaded through it once this test's body has ended.
    rt().setSceneSource([&](int, std::string&) { return std::make_unique<SceneDesc>(*desc); });
    ASSERT_TRUE(rt().loadSceneNow(0));
    GameObject& play = object("Play_Button");
    Vec3 start = play.position();
    // The title and Play together need under 4 seconds, so a chain that still ran would have moved
    // the button by now.
    seconds(5);
    EXPECT_EQ(play.position(), start);
    EXPECT_EQ(play.tryGet<ScaleBtnEffect>(), nullptr);
    EXPECT_EQ(object("Gearparticles").renderer().sortingOrder, 0) << "the particle layers are not set";
    // Exactly one error: the failed lookup ends the start step, and nothing after it runs to
    // report more.
    EXPECT_EQ(errorCount(), 1);
    EXPECT_NE(rt().logLines().back().find("Main_Menu.start on \"Main_Menu\": no active object named \"Title\""),
              std::string::npos)
        << rt().logLines().back();
}

TEST_F(MenuTest, ReturningToTheMenuRunsTheChainAgainFromTheStart) {
    seconds(6);
    tap("Play_Button");
    ASSERT_EQ(rt().currentScene(), 1);
    seconds(4.5);  // Back shows once the loading card is gone
    tap("Back_Button");
    ASSERT_EQ(rt().currentScene(), 0);
    // Checked before more time passes, because the title starts sliding again with the next
    // frames. The missing pulse effect shows that the button was built anew and not kept from the
    // first visit.
    EXPECT_EQ(object("Title").position(), (Vec3{1.84355f, 5.3f, 0}));
    EXPECT_EQ(object("Play_Button").tryGet<ScaleBtnEffect>(), nullptr);
    seconds(6);
    EXPECT_NE(object("Play_Button").tryGet<ScaleBtnEffect>(), nullptr);
}

TEST_F(MenuTest, StoreButtonsOpenThisAppsPageAndTheDevelopersPage) {
    game->store().applicationId = "org.example.fixer_2";
    game->store().developerName = "Happy Little Apps";
    seconds(4);  // the More Games button has bounced into view
    tap("MoreGames_Button");
    tap("Rateus_Button");
    // The size is asserted first, since the lines below index into the list; the order is that of
    // the taps.
    ASSERT_EQ(devices.links.opened.size(), 2u);
    EXPECT_EQ(devices.links.opened[0], "https://play.google.com/store/apps/details?id=org.example.fixer_2");
    EXPECT_EQ(devices.links.opened[1], "https://play.google.com/store/apps/developer?id=Happy+Little+Apps");
    EXPECT_EQ(rt().currentScene(), 0);
}

TEST_F(MenuTest, InAKioskTheStoreButtonsAreHiddenAndOpenNothing) {
    game->store().shown = false;
    // The fixture's menu was loaded while the buttons were still shown, so the scene is loaded
    // again with the setting off.
    ASSERT_TRUE(rt().loadSceneNow(0));
    seconds(6);
    for (const char* name : {"MoreGames_Button", "Rateus_Button"}) {
        // The buttons remain in the scene, only fully transparent, so they can still be found and
        // tapped; the tap must have no effect.
        EXPECT_EQ(object(name).sprite().color.a, 0) << name;
        tap(name);
    }
    EXPECT_EQ(rt().currentScene(), 0);
    tap("Play_Button");
    EXPECT_EQ(rt().currentScene(), 1) << "the game itself plays on";
    EXPECT_EQ(errorCount(), 0);
    // Checked last, so that it covers the tap on Play as well as those on the hidden buttons.
    EXPECT_TRUE(devices.links.opened.empty());
}

TEST(StoreLinks, TheIdentifierIsAppendedUnchangedAndTheNameIsEscaped) {
    struct Case {
        std::string name, expected;
    };
    // Unescaped, an & in the name would begin another query parameter and a # would cut the rest
    // off as a fragment. Spaces become plus signs, the other marks percent codes: "x#y?z=1" gives
    // x%23y%3Fz%3D1.
    for (const Case& c : std::vector<Case>{
             {"Phone Fixer Studio", "Phone+Fixer+Studio"}, {"A&B Games", "A%26B+Games"}, {"x#y?z=1", "x%23y%3Fz%3D1"}})
        EXPECT_EQ(developerPageLink("store.example", c.name),
                  "https://store.example/store/apps/developer?id=" + c.expected);
    EXPECT_EQ(appDetailsLink("store.example", "com.a.b"), "https://store.example/store/apps/details?id=com.a.b");
}

}  // namespace
}  // namespace pf
