// The decorations that travel: a cloud that drifts once, a cloud that drifts and
// jumps back for ever, an indicator that swings, a walker that turns before each
// way back, and the sparkle that pops where a fading tool has cleared a sprite.
#include <gtest/gtest.h>

#include "effects/cleared_sparkle.hpp"
#include "effects/path_effects.hpp"
#include "tests/fading_fixture.hpp"

namespace pf {
namespace {

// The tests build small scenes from JSON, step the runtime in frames of a sixtieth of a second and
// compare where objects stand with points worked out for chosen times. The helper until counts
// from the start of the game while rt->frames counts from now, so the times within a test have to
// rise. Positions match to within 1e-3, fine enough to catch a drift that starts one frame late.
// Error counts show whether an effect ran cleanly or stopped at a failure.
void expectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// build() runs frame 1 (game time 1/60), where the effects start; until(t) steps to the frame at time t.
struct PathEffectsTest : FadingFixture {
    // Turns an absolute time into the frames still to run: until(15) straight after build runs 900
    // - 1 = 899. Adding 0.5 before the cast keeps a product such as 35.9999 from being cut to 35.
    void until(double seconds) {
        rt->frames(static_cast<int>(seconds * 60 + 0.5) - static_cast<int>(rt->frameCount()));
    }
};

TEST_F(PathEffectsTest, CloudMovementDriftsOnceToTheRightEdgeInThirtySeconds) {
    build(R"({"name": "cloud", "position": [-8, 2, 1], "components": [{"type": "CloudMovement"}]})");
    until(15);
    // The drift is linear, so half the time is half the way: (-8 + 12.78) / 2 = 2.39. One frame
    // covers 20.78 / 1800, about 0.0115, so a single lost frame fails this check.
    expectNear(object("cloud").position(), {(-8 + 12.78f) / 2, 2, 1}, "half way");
    until(30);
    expectNear(object("cloud").position(), {12.78f, 2, 1}, "the end");
    until(40);
    expectNear(object("cloud").position(), {12.78f, 2, 1}, "it stays");
    EXPECT_TRUE(rt->tweens().running(object("cloud")).empty());
}

TEST_F(PathEffectsTest, CloudEffectDriftsFirstFromItsScenePlaceThenAlwaysFromTheInitialPoint) {
    build(R"({"name": "cloud", "position": [5, 2, 1], "components": [{"type": "CloudEffect",
              "finalx": -8, "finaly": 2.5, "initialx": 8, "initialy": 1, "time": 2}]})");
    GameObject& cloud = object("cloud");
    until(1);
    // Half way from the scene place (5, 2) to (-8, 2.5), with the scene's z of 1 kept.
    expectNear(cloud.position(), {-1.5f, 2.25f, 1}, "the first drift, half way");
    until(2);
    expectNear(cloud.position(), {-8, 2.5f, 1}, "the first drift's end");
    // Drift 2 fills seconds 2 to 4 and is checked at 3 and 4. Its middle lies between (8, 1) and
    // (-8, 2.5), which gives (0, 1.75), and z is 0 from the first jump on. A frame lost at a jump
    // would add up over the drifts.
    for (int drift = 2; drift <= 4; ++drift) {
        double begin = 2.0 * (drift - 1);
        until(begin + 1);
        expectNear(cloud.position(), {0, 1.75f, 0}, "drift " + std::to_string(drift) + ", half way");
        until(begin + 2);
        expectNear(cloud.position(), {-8, 2.5f, 0}, "drift " + std::to_string(drift) + ", its end");
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PathEffectsTest, IndicatorEffectSwingsFromWhereItIsAFifthOfASecondAfterItStarts) {
    build(R"({"name": "hint", "position": [1, 1, 0], "components": [{"type": "IndicatorEffect",
              "xAxis": 0, "yAxis": 0.5, "time": 0.5}]})");
    GameObject& hint = object("hint");
    rt->frames(3);
    EXPECT_TRUE(rt->tweens().running(hint).empty()) << "it waits 0.1 s";
    // Moved during the wait, so the swing must be measured from (2, 0) and not from the scene's
    // (1, 1).
    hint.setPosition({2, 0, 0});
    until(0.1 + 0.5);
    expectNear(hint.position(), {2, 0.5f, 0}, "far end");
    until(0.1 + 1.0);
    expectNear(hint.position(), {2, 0, 0}, "back");
    until(0.1 + 1.5);
    expectNear(hint.position(), {2, 0.5f, 0}, "and out again");
}

TEST_F(PathEffectsTest, ToAndFroTurnsOncePerCycleJustBeforeTheWayBack) {
    build(R"({"name": "walker", "position": [0, -2, 0], "sprite": {"collection": "common", "name": "next"},
              "components": [{"type": "ToAndFro", "xAxis": 2, "yAxis": 0, "time": 1}]})");
    GameObject& walker = object("walker");
    bool flipped = false;
    std::vector<float> turnsAtX;
    // A cycle is a 0.1 s pause, 1 s out and 1 s back. The extra 0.05 s ends the loop inside the
    // fourth pause, when the walker is still at home.
    while (rt->time() < 3 * 2.1 + 0.05) {
        rt->frame();
        if (walker.sprite().flipX != flipped) {
            flipped = walker.sprite().flipX;
            turnsAtX.push_back(walker.position().x);
        }
    }
    ASSERT_EQ(turnsAtX.size(), 3u) << "one turn in each 2.1 s cycle";
    // One frame of the walk covers 2 / 60, about 0.033, so the turn may be seen at most one frame
    // away from the far end.
    for (float x : turnsAtX) EXPECT_NEAR(x, 2, 0.05) << "the turn comes at the far end";
    expectNear(walker.position(), {0, -2, 0}, "home after three cycles");
    EXPECT_TRUE(flipped) << "an odd number of turns";
}

TEST_F(PathEffectsTest, ToAndFroReadsItsPlaceAnewBeforeEachWalkAndStopsWithoutASprite) {
    build(R"({"name": "walker", "sprite": {"collection": "common", "name": "next"},
              "components": [{"type": "ToAndFro", "xAxis": 2, "yAxis": 1, "time": 1}]},
             {"name": "ghost", "components": [{"type": "ToAndFro", "xAxis": 2, "yAxis": 1, "time": 1}]})");
    // Falls in the first pause, so the far end becomes (1 + 2, 1 + 1).
    object("walker").setPosition({1, 1, 0});
    until(0.1 + 1);
    expectNear(object("walker").position(), {3, 2, 0}, "offset by the move in the pause");
    until(5);
    expectNear(object("ghost").position(), {2, 1, 0}, "a walker without a sprite stays at its first far end");
    // The ghost fails at its first turn, at about 1.1 s. Had it gone on, a second turn at about
    // 3.2 s would have added another error before second 5.
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(PathEffectsTest, OnGemsClearsTheGemOfThatNumber) {
    build(R"({"name": "walker", "sprite": {"collection": "common", "name": "next"},
              "components": [{"type": "ToAndFro", "xAxis": 2, "time": 1}]},
             {"name": "gm0", "sprite": {"collection": "common", "name": "next"}},
             {"name": "gm3", "sprite": {"collection": "common", "name": "next"}})");
    GameObject& walker = object("walker");
    rt->sendMessage(walker, "onGems", 3);
    EXPECT_EQ(object("gm3").sprite().color, (Rgba{1, 1, 1, 0}));
    EXPECT_EQ(alpha("gm0"), 1);
    rt->sendMessage(walker, "onGems", 0);
    EXPECT_EQ(alpha("gm0"), 0);
    EXPECT_EQ(errorCount(), 0);
    // The guard turns the failed lookup into one counted error, so the test can go on.
    rt->guard("test", [&] { rt->sendMessage(walker, "onGems", 7); });
    EXPECT_EQ(errorCount(), 1) << "no gm7";
    // The walker's first turn is due at 1.1 s, after the failed message, so the flip shows that
    // the error did not end its walk.
    until(1.5);
    EXPECT_TRUE(walker.sprite().flipX) << "the walk goes on";
}

TEST_F(PathEffectsTest, TheSparklePopsWhereTheFogHasClearedAndShrinksAway) {
    build(R"({"name": "rag", "position": [-3, 0, 0], "sortingOrder": 0, "collider": {"size": [1, 1]},
              "components": [{"type": "DragAlphaDECMulti", "rectSpr": "rag", "decreasingValue": 0.5,
                              "spr1": "fog", "sendObj": true, "targetObject": "fx", "actionName": "Cleared"}]},
             {"name": "fog", "position": [2, 1, 0], "sprite": {"collection": "common", "name": "next"}},
             {"name": "spark", "position": [0, 0, -1], "scale": [0, 0, 1], "sortingOrder": 30,
              "sprite": {"collection": "common", "name": "next"}},
             {"name": "fx", "components": [{"type": "ClearedSparkle", "sparkle": "spark", "time": 0.25}]})");
    press({-3, 0, 0});
    drag({2, 1, 0}, 4);  // two steps, then the completion
    GameObject& spark = object("spark");
    // The sparkle takes x and y from the fog and keeps its own z of -1.
    expectNear(spark.position(), {2, 1, -1}, "on the cleared sprite");
    // 0.25 s is 15 frames: the completing frame and these 14 bring the scale to 1, and 15 more
    // take it back to 0.
    rt->frames(14);  // the pop began in the completing frame
    EXPECT_NEAR(spark.localScale().x, 1, 1e-3);
    rt->frames(15);
    EXPECT_NEAR(spark.localScale().x, 0, 1e-3);
    EXPECT_EQ(errorCount(), 0);

    // No object in the scene holds this sprite, so the message must end in an error.
    Sprite stray;
    rt->guard("test", [&] { rt->sendMessage(object("fx"), "Cleared", &stray); });
    EXPECT_EQ(errorCount(), 1) << rt->logLines().back();
}

}  // namespace
}  // namespace pf
