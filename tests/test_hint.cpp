// The hint hand: after an idle spell it names the next thing to do, for every step of every scene and both
// phones, and it is gone within a second of the step being done.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/guide.hpp"
#include "tests/game_fixture.hpp"
#include "tests/hint_fixture.hpp"
#include "tools/drag.hpp"
#include "tools/fading.hpp"

namespace pf {
namespace {

struct HintTest : HintFixture, ::testing::WithParamInterface<int> {};

TEST_P(HintTest, EveryStepIsHintedAfterAnIdleSpellAndTheHintGoesWhenItIsDone) {
    followTheHand(*phoneById(rt(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BothPhones, HintTest, ::testing::Values(1, 2));

using HintIdleTest = GameFixture;

TEST_F(HintIdleTest, ComesBackAfterTheNextIdleSpellAndGoesWhileAFingerIsDown) {
    Guide& guide = *Guide::of(rt());
    seconds(11);
    ASSERT_EQ(guide.hint.pointsAt(), "Play_Button");
    pressAt({0, -3, 0});  // the floor: no progress, but a finger at work
    rt().frame();
    EXPECT_EQ(guide.hint.pointsAt(), "");
    seconds(HintHand::kIdleSeconds + 1);
    EXPECT_EQ(guide.hint.pointsAt(), "") << "shown while the finger is down";
    release();
    rt().frame();
    seconds(HintHand::kIdleSeconds + 0.5);
    EXPECT_EQ(guide.hint.pointsAt(), "Play_Button");
}

// A press on a button that slides off and is let go elsewhere does not fire it: it is still to be done, and
// the hand comes back to it.
TEST_F(HintIdleTest, ATapThatSlidesOffAButtonLeavesItToBeDone) {
    const struct {
        int scene;
        const char* before;  // a button tapped first, or null
        const char* button;
    } cases[] = {{0, nullptr, "Play_Button"}, {2, nullptr, "Box"}, {2, "Box", "Cleaner_Button"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(rt().loadSceneNow(c.scene));
        seconds(4);
        if (c.before) {
            tap(c.before);
            seconds(3);
        }
        pressAt(actionPoint(object(c.button)));
        rt().frames(30);
        moveTo({0, 0, 0});
        rt().frames(5);
        release();
        rt().frame();
        ASSERT_EQ(rt().currentScene(), c.scene);
        seconds(HintHand::kIdleSeconds + 2);
        EXPECT_EQ(Guide::of(rt())->hint.pointsAt(), c.button);
    }
}

// On a trip the hand carries a faint copy of the tool along; a tap carries none; and the focus ring is drawn
// over the hand.
TEST_F(HintIdleTest, OnATripTheHandCarriesAFaintCopyOfTheToolAndGoesBeneathTheRing) {
    seconds(11);
    ASSERT_EQ(Guide::of(rt())->hint.pointsAt(), "Play_Button");
    EXPECT_EQ(rt().tryFind(HintHand::kToolCopyName), nullptr) << "a copy on a tap";
    ASSERT_TRUE(rt().loadSceneNow(2));
    seconds(3);
    tap("Box");
    seconds(3);
    tap("Cleaner_Button");
    seconds(HintHand::kIdleSeconds + 4);
    ASSERT_EQ(Guide::of(rt())->hint.pointsAt(), "Cleaner");
    GameObject* copy = rt().tryFind(HintHand::kToolCopyName);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sprite().name(), object("Cleaner").sprite().name());
    EXPECT_FLOAT_EQ(copy->sprite().color.a, HintHand::kToolCopyAlpha);
    GameObject& hand = object(HintHand::kObjectName);
    std::vector<float> gaps;
    float farthest = 0;
    for (int f = 0; f < 170; ++f) {
        rt().frame();
        Vec3 d = copy->position() - object("Cleaner").position();
        farthest = std::fmax(farthest, std::hypot(d.x, d.y));
        // The copy hangs from the fingertip by the tool's grip, which moves as the tool pulses.
        Vec3 grip = object("Cleaner").position() - actionPoint(object("Cleaner"));
        Vec3 h = hand.position() - (copy->position() - grip);
        gaps.push_back(std::hypot(h.x, h.y));
    }
    EXPECT_GT(farthest, 1) << "the copy does not travel";
    EXPECT_LT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()), 0.05f)
        << "the copy does not ride with the hand";
    Guide::of(rt())->focus.key(rt(), PadKey::next, true);
    Guide::of(rt())->focus.key(rt(), PadKey::next, false);
    rt().frame();
    ASSERT_NE(Guide::of(rt())->focus.focused(), "");
    GameObject& ring = object(Focus::kRingName);
    EXPECT_LT(hand.renderer().sortingOrder, ring.renderer().sortingOrder) << "the hand is drawn over the ring";
    EXPECT_LT(copy->renderer().sortingOrder, ring.renderer().sortingOrder);
}

Vec3 middleOf(GameObject& o) {
    Box b = o.renderer().bounds();
    return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
}

// The dump's hint_trip: from the tool to the next place still to do (the towel's smudges, the dryer's drops, in
// their order), from and to the same point for a tap, null with no hand.
TEST_F(HintIdleTest, TheTripEndsAtTheNextPlaceStillToDo) {
    auto tripOf = [this] { return nlohmann::json::parse(dumpState(rt()))["hint_trip"]; };
    auto expectAt = [](const nlohmann::json& p, Vec3 at) {
        ASSERT_TRUE(p.is_array()) << p;
        EXPECT_NEAR(p[0].get<double>(), at.x, 1e-3);
        EXPECT_NEAR(p[1].get<double>(), at.y, 1e-3);
    };
    EXPECT_TRUE(tripOf().is_null());
    seconds(11);
    expectAt(tripOf()["from"], actionPoint(object("Play_Button")));
    expectAt(tripOf()["to"], actionPoint(object("Play_Button")));
    const struct {
        const char* button;
        const char* tool;
        std::vector<const char*> places;
    } tools[] = {{"Towel_Button", "Towel", {"Spot1", "Spot2", "Spot3", "Spot4", "Spot5"}},
                 {"Dryer_Button", "Dryer", {"WaterDrops", "WaterDrops1", "WaterDrops2", "WaterDrops3", "WaterDrops4",
                                            "WaterDrops5", "WaterDrops6"}}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        ASSERT_TRUE(rt().loadSceneNow(2));
        seconds(3);
        tap("Box");
        seconds(3);
        object("Cleaner_Button").button().enabled = false;
        object(t.button).button().enabled = true;
        tap(t.button);
        for (const char* p : t.places) setAlpha(object(p), 1);
        seconds(HintHand::kIdleSeconds + 4);
        ASSERT_EQ(Guide::of(rt())->hint.pointsAt(), t.tool);
        for (const char* p : t.places) {
            SCOPED_TRACE(p);
            rt().frame();
            expectAt(tripOf()["from"], actionPoint(object(t.tool)));
            expectAt(tripOf()["to"], middleOf(object(p)));
            setAlpha(object(p), 0);
        }
        rt().frame();
        expectAt(tripOf()["to"], middleOf(object("Rect")));
    }
}

}  // namespace
}  // namespace pf
