// The focus: the first key shows it on the next thing to do, Tab and the arrows move it among what can be done
// now, the act key taps a button or picks a tool up; one-switch scanning steps it by itself and carries a
// picked-up tool to where it works.
#include <algorithm>
#include <sstream>
#include <vector>

#include "app/core/script.hpp"
#include "game/guide.hpp"
#include "tests/focus_fixture.hpp"
#include "tests/game_fixture.hpp"
#include "tools/drag.hpp"

namespace pf {
namespace {

struct FocusTest : FocusFixture {
    // The phone of the choice's nth place, as the game's table has it.
    std::string phone(int n) const { return game->content().phones.at(n).body; }
};

TEST_F(FocusTest, TheFirstKeyShowsTheRingOnTheNextThingAndTabAndTheArrowsMoveItRound) {
    atTheChoice();
    EXPECT_EQ(focus().focused(), "") << "no ring before a key";
    EXPECT_EQ(rt().tryFind(Focus::kRingName), nullptr);
    const struct {
        PadKey key;
        int focused;  // the phone's place in the table
    } presses[] = {{PadKey::next, 0}, {PadKey::next, 1}, {PadKey::next, 0},
                   {PadKey::left, 1}, {PadKey::up, 0},   {PadKey::right, 1}};
    for (const auto& p : presses) {
        press(p.key);
        EXPECT_EQ(focus().focused(), phone(p.focused));
    }
    EXPECT_NE(rt().tryFind(Focus::kRingName), nullptr);
}

TEST_F(FocusTest, TheActKeyTapsTheFocusedButtonAndTheFocusGoesOnToTheNextStep) {
    atTheChoice();
    press(PadKey::next);
    press(PadKey::next);
    press(PadKey::act);
    rt().frame();
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, game->content().phones.at(1).id);
    seconds(3);
    EXPECT_EQ(focus().focused(), "Next_Button");
}

TEST_F(FocusTest, ScanningStepsByItselfAndWrapsRound) {
    focus().setScanning(true, 1.5);
    atTheChoice();
    ASSERT_EQ(focus().focused(), phone(0));
    seconds(1.5);
    EXPECT_EQ(focus().focused(), phone(1));
    seconds(1.5);
    EXPECT_EQ(focus().focused(), phone(0));
}

TEST_F(FocusTest, ArrowsCarryAPickedUpToolAndTheActKeyPutsItDown) {
    withTheSprayOut();
    press(PadKey::act);
    ASSERT_TRUE(rt().pointerDown());
    ASSERT_TRUE(focus().carrying());
    EXPECT_EQ(focus().focused(), "Cleaner");
    Vec3 before = object("Cleaner").position();
    press(PadKey::left);
    press(PadKey::down);
    Vec3 after = object("Cleaner").position();
    EXPECT_NEAR(after.x - before.x, -Focus::kNudge, 1e-3);
    EXPECT_NEAR(after.y - before.y, -Focus::kNudge, 1e-3);
    press(PadKey::act);
    rt().frame();
    EXPECT_FALSE(rt().pointerDown());
    EXPECT_FALSE(focus().carrying());
    EXPECT_NE(object("Cleaner").tryGet<Drag>(), nullptr) << "put down before its work was done";
}

// One switch: a press picks the tool up and it goes to the phone and sprays by itself; a switch held past
// kHoldSeconds puts it down when let go, a short press leaves it working until the next press or until done.
TEST_F(FocusTest, AScannedToolGoesToWorkByItselfWhileHeldOrUntilTheNextPress) {
    focus().setScanning(true, 1.5);
    withTheSprayOut();
    key(PadKey::act, true);
    seconds(2);
    key(PadKey::act, false);
    rt().frame();
    EXPECT_FALSE(focus().carrying()) << "held for two seconds, let go";
    int sprayed = object("Cleaner").get<Drag>().CleanerCount;
    EXPECT_GT(sprayed, 30) << "it did not reach the phone";
    seconds(0.5);  // back where it was picked up, and the focus on it again
    ASSERT_EQ(focus().focused(), "Cleaner");
    press(PadKey::act);
    seconds(8);
    EXPECT_EQ(object("Cleaner").tryGet<Drag>(), nullptr) << "the spray did not finish by itself";
    EXPECT_FALSE(focus().carrying());
    EXPECT_FALSE(rt().pointerDown());
    seconds(3);
    EXPECT_EQ(focus().focused(), "Towel_Button");
    EXPECT_EQ(errorCount(), 0);
}

// One switch with an acceptance time: a press shorter than it is not taken; one held that long acts then.
TEST_F(FocusTest, WithOneSwitchAPressShorterThanTheAcceptanceTimeIsNotTaken) {
    focus().setScanning(true, 10);
    focus().setAcceptSeconds(0.5);
    atTheChoice();
    ASSERT_EQ(focus().focused(), phone(0));
    key(PadKey::act, true);
    seconds(0.4);
    key(PadKey::act, false);
    seconds(1);
    EXPECT_EQ(object(phone(0)).button().fired, 0) << "a short press was taken";
    key(PadKey::act, true);
    seconds(0.6);
    key(PadKey::act, false);
    seconds(1);
    EXPECT_EQ(object(phone(0)).button().fired, 1);
}

// One switch: while a picked-up tool works by itself a bar under the ring fills with its work.
TEST_F(FocusTest, WhileAScannedToolWorksABarShowsHowFarItsWorkHasGone) {
    focus().setScanning(true, 1.5);
    withTheSprayOut();
    EXPECT_EQ(rt().tryFind(Focus::kWorkBarName), nullptr);
    press(PadKey::act);
    std::vector<float> widths;
    for (int s = 0; s < 6; ++s) {
        seconds(1);
        GameObject* bar = rt().tryFind(Focus::kWorkBarName);
        widths.push_back(bar ? bar->localScale().x : 0);
    }
    EXPECT_GT(widths.back(), 0) << "no bar while the spray works";
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end())) << "the bar does not grow with the work";
    EXPECT_GT(widths.back(), widths[1]);
    seconds(6);
    EXPECT_EQ(rt().tryFind(Focus::kWorkBarName), nullptr) << "the bar stays after the work";
}

TEST_F(FocusTest, InTapModeAPickedUpToolIsCarriedAndPutDownByTaps) {
    game->useTapMode(true);
    withTheSprayOut();
    press(PadKey::act);
    rt().frame();
    ASSERT_TRUE(focus().carrying());
    EXPECT_TRUE(rt().pointerDown()) << "tap mode holds the carried tool";
    press(PadKey::right);
    press(PadKey::act);
    rt().frames(2);
    EXPECT_FALSE(rt().pointerDown());
    EXPECT_EQ(errorCount(), 0);
}

// A key on the frame a tap or a load changed the scene comes before the tracker has seen the new scene: the
// focus must not reach the objects of the scene before, which are freed by then (the sanitizer build sees it).
TEST_F(FocusTest, AKeyOnTheFrameOfASceneChangeActsOnNothingThatIsGone) {
    const struct {
        const char* script;
        int scene;
    } cases[] = {
        {"load 2\nwait 8\nkey Tab\ntap Back_Button\nkey Tab\n", 1},
        {"load 2\nwait 8\nkey Tab\ntap Back_Button\nkey Space\n", 1},
        {"load 2\nwait 8\nkey Tab\ntap Back_Button\npad rightshoulder\n", 1},
        {"load 2\nwait 8\nkey Tab\ntap Back_Button\npad a\n", 1},
        {"load 2\nwait 8\nkey Tab\nload 1\nkey Space\n", 1},
        {"load 1\nwait 8\nkey Tab\nload 2\nkey Tab\nkey Return\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::istringstream in(c.script);
        std::ostringstream err;
        ASSERT_EQ(runScript(rt(), in, "keys.txt", ScriptHooks{}, err), 0) << err.str();
        EXPECT_EQ(rt().currentScene(), c.scene);
        seconds(8);
        EXPECT_NE(focus().focused(), "") << "the ring is lost in the new scene";
        EXPECT_EQ(errorCount(), 0);
    }
}

struct KeysOnly : FocusFixture, ::testing::WithParamInterface<int> {};

TEST_P(KeysOnly, TabSpaceAndTheArrowsTakeThePhoneFromTheTitleMenuToHome) {
    const Phone& chosen = *phoneById(rt(), GetParam());
    playByKeys(chosen);
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, chosen.id);
    EXPECT_GT(logCount(chosen.poweringLog), 0) << "its screen did not light up";
    EXPECT_EQ(rt().currentScene(), 0);
    EXPECT_EQ(errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPhones, KeysOnly, ::testing::Values(1, 2));

}  // namespace
}  // namespace pf
