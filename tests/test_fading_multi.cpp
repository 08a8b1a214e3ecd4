// DragAlphaDECMulti and DragAlphaINCMulti: each sprite fades on its own where the
// contact point lies in the central half of its box, completes on its own with its
// own message, and the tool returns on release.
#include <gtest/gtest.h>

#include "tests/fading_fixture.hpp"
#include "tools/drag_alpha_dec_multi.hpp"
#include "tools/drag_alpha_inc_multi.hpp"

namespace pf {
namespace {

// The first n at which the single-precision sum of n steps exceeds 1.
int stepsToFade(float step) {
    // Each pass adds one step in float and counts it, so rounding matches the tools' own
    // arithmetic. With 0.3 the sums are 0.3, 0.6, 0.9 and 1.2, which gives 4. The step must be
    // positive: zero or a negative step would keep the sum at or below 1 and the loop would not
    // end.
    int n = 0;
    for (float s = 0; !(s > 1); s += step) ++n;
    return n;
}

// A sprite of the 1.2 by 1.2 "next" picture: its zone is the 0.6 by 0.6 square around it.
std::string pic(const std::string& name, Vec3 at, const std::string& extra = "") {
    // The extra text lands inside the sprite object after its name, so it has to start with a
    // comma. The z of the position is dropped and written as 0.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(, 0], "sprite": {"collection": "common", "name": "next")" + extra + "}}";
}

// A tool at (-3, 0) carrying its contact object "rect" as a child, a looping sound, stars and a target.
std::string multiScene(const std::string& type, const std::string& name, const std::string& settings,
                       const std::string& rectAt = "[0, 0, 0]") {
    // The settings are spliced in after actionName, inside the component, and so need a leading
    // comma. The object list ends without one, so callers add ", " before their sprites. The
    // position of "rect" is relative to the tool: with the default it sits on the tool's own
    // origin, and dragging the tool carries it along.
    return R"({"name": ")" + name + R"(", "position": [-3, 0, 0], "sortingOrder": 3, "collider": {"size": [1, 1]},
               "components": [{"type": ")" +
           type + R"(", "rectSpr": "rect", "sound": "rub", "stars": "stars", "targetObject": "target",
                   "actionName": "Cleared")" +
           settings + R"(}]},
        {"name": "rect", "parent": ")" +
           name + R"(", "position": )" + rectAt + R"(},
        {"name": "rub", "audio": {"clip": "towel", "loop": true}},
        {"name": "stars", "position": [0, 2, 0], "particles": {"preset": "reward_stars"}},
        {"name": "bubbles", "particles": {"preset": "bubbles"}},
        {"name": "target"})";
}

// Passing settings replaces the default text as a whole, so a caller that wants 0.005 and a sprite
// slot has to write both.
std::string decScene(const std::string& sprites, const std::string& settings = R"(, "decreasingValue": 0.005)",
                     const std::string& name = "tool") {
    return multiScene("DragAlphaDECMulti", name, settings) + ", " + sprites;
}

// A message without a sprite and one holding a null sprite both come back as nullptr.
Sprite* argSprite(const MessageArg& a) {
    auto* s = std::get_if<Sprite*>(&a);
    return s ? *s : nullptr;
}

using MultiFadeTest = FadingFixture;

// Each case gets a fresh scene and one drag frame, since a single step already moves alpha off 1.
TEST_F(MultiFadeTest, EachZoneIsTheCentralHalfOfTheSpritesOwnBoxWhateverItsObjectsTransform) {
    struct Case {
        const char* name;
        std::string sprite;
        Vec3 contact;
        bool fades;
    };
    // The box is 1.2 wide, so its central half reaches 0.3 from the centre, edges excluded. An
    // object scale of 3 would stretch that to 0.9, yet 0.31 must stay outside. A 45 degree turn
    // would widen the bounding box enough to take in 0.31, so that case rules out using the turned
    // bounds. The sprite's own scale does count: at 2 the box is 2.4 wide and the zone reaches
    // 0.6, between 0.59 and 0.61.
    const Case cases[] = {
        {"inside", pic("a", {0, 0, 0}), {0.29f, 0.29f, 0}, true},
        {"on the right edge", pic("a", {0, 0, 0}), {0.3f, 0, 0}, false},
        {"on the left edge", pic("a", {0, 0, 0}), {-0.3f, 0, 0}, false},
        {"on the top edge", pic("a", {0, 0, 0}), {0, 0.3f, 0}, false},
        {"on the bottom edge", pic("a", {0, 0, 0}), {0, -0.3f, 0}, false},
        {"outside", pic("a", {0, 0, 0}), {0.31f, 0, 0}, false},
        {"the object scaled up, inside",
         R"({"name": "a", "scale": [3, 3, 1], "sprite": {"collection": "common", "name": "next"}})",
         {0.29f, 0, 0},
         true},
        {"the object scaled up, outside",
         R"({"name": "a", "scale": [3, 3, 1], "sprite": {"collection": "common", "name": "next"}})",
         {0.31f, 0, 0},
         false},
        {"the object turned, outside",
         R"({"name": "a", "rotation": 45, "sprite": {"collection": "common", "name": "next"}})",
         {0.31f, 0, 0},
         false},
        {"the sprite's own scale, inside", pic("a", {0, 0, 0}, R"(, "scale": 2)"), {0.59f, 0, 0}, true},
        {"the sprite's own scale, outside", pic("a", {0, 0, 0}, R"(, "scale": 2)"), {0.61f, 0, 0}, false},
        {"a sprite elsewhere", pic("a", {2, 1, 0}), {2.1f, 0.8f, 0}, true},
    };
    for (const Case& c : cases) {
        build(decScene(c.sprite, R"(, "decreasingValue": 0.005, "spr1": "a")"));
        // The press has to hit the tool's 1 by 1 collider around (-3, 0). The drag then brings
        // "rect" to the contact point together with the tool.
        press({-3, 0, 0});
        drag(c.contact, 1);
        EXPECT_EQ(alpha("a") != 1, c.fades) << c.name;
        EXPECT_EQ(errorCount(), 0) << c.name;
    }
}

TEST_F(MultiFadeTest, OneDragFrameMovesEveryTouchedSpriteOneStep) {
    // Along x the zones are -0.3 to 0.3 for "a", -0.1 to 0.5 for "b" and 1.7 to 2.3 for "c". A
    // contact at 0.1 lies in the first two. The slots 1, 4 and 10 are far apart to show that a
    // touched slot does not end the walk through the rest.
    build(decScene(pic("a", {0, 0, 0}) + ", " + pic("b", {0.2f, 0, 0}) + ", " + pic("c", {2, 0, 0}),
                   R"(, "decreasingValue": 0.005, "spr1": "a", "spr4": "b", "spr10": "c")"));
    press({-3, 0, 0});
    drag({0.1f, 0, 0}, 1);
    EXPECT_EQ(alpha("a"), 1 - 0.005f);
    EXPECT_EQ(alpha("b"), 1 - 0.005f);
    EXPECT_EQ(alpha("c"), 1);
    drag({0.1f, 0, 0}, 9);
    // The comparison is exact, so the expected value is 1 minus a running sum. Subtracting the
    // step from alpha ten times could round differently.
    EXPECT_EQ(alpha("b"), 1 - sumOf(10, 0.005f));
}

TEST_F(MultiFadeTest, TheStepCountFollowsDecreasingValueAndZeroNeverCompletes) {
    struct Case {
        float step;
        int fadingSteps;  // -1: never completes
    };
    // At 0.3 the fourth sum is 1.2, the first above 1. Zero and negative steps cannot reach 1, and
    // stepsToFade must not be called for them because it would loop forever.
    const Case cases[] = {{0.005f, 201}, {0.01f, stepsToFade(0.01f)}, {0.3f, 4}, {0, -1}, {-0.1f, -1}};
    ASSERT_EQ(stepsToFade(0.005f), 201);
    for (const Case& c : cases) {
        // std::to_string keeps six decimals, which is enough for these steps; one below a
        // millionth could turn into zero.
        build(decScene(pic("a", {0, 0, 0}), ", \"decreasingValue\": " + std::to_string(c.step) + R"(, "spr1": "a")"));
        Heard& heard = hear("target", {"Cleared"});
        press({-3, 0, 0});
        // With no completion the sound keeps playing, because completion is what stops it. Alpha
        // is compared for the zero step alone, since a negative step does change it.
        if (c.fadingSteps < 0) {
            drag({0, 0, 0}, 1000);
            EXPECT_TRUE(heard.got.empty()) << c.step;
            EXPECT_TRUE(object("rub").audio().isPlaying()) << c.step;
            if (c.step == 0) {
                EXPECT_EQ(alpha("a"), 1);
            }
            release();
            continue;
        }
        // Passing 1 and completing are separate frames. After the last step the sprite has its
        // final alpha, which may lie below zero (1 - 1.2 = -0.2 for 0.3), but no message has gone
        // out yet. The next frame inside the zone sends it.
        drag({0, 0, 0}, c.fadingSteps);
        EXPECT_TRUE(heard.got.empty()) << c.step;
        EXPECT_EQ(alpha("a"), 1 - sumOf(c.fadingSteps, c.step)) << c.step;
        drag({0, 0, 0}, 1);
        EXPECT_EQ(heard.got.size(), 1u) << c.step;
        drag({0, 0, 0}, 300);
        EXPECT_EQ(heard.got.size(), 1u) << c.step << ": the last sprite's message is the last one";
        release();
    }
}

TEST_F(MultiFadeTest, ACompletionStopsTheSoundAndALaterSpritesStepInTheSameFrameStartsItAgain) {
    // The zones are -0.3 to 0.3 for "a" and 0.2 to 0.8 for "b", so a contact at -0.1 touches "a"
    // alone and one at 0.25 touches both.
    build(decScene(pic("a", {0, 0, 0}) + ", " + pic("b", {0.5f, 0, 0}),
                   R"(, "decreasingValue": 0.005, "spr1": "a", "spr2": "b")"));
    Heard& heard = hear("target", {"Cleared"});
    press({-3, 0, 0});
    // These 201 steps take "a" past 1 without completing it, so its completion falls in the first
    // frame that also touches "b".
    drag({-0.1f, 0, 0}, 201);  // only "a" is touched
    ASSERT_EQ(devices.audio.playingCount("towel"), 1);
    // Stopped voices stay in the list, so a restart shows up as one more entry rather than as a
    // change in an old one.
    std::size_t voices = devices.audio.voices.size();
    // Slot order matters here: "a" stops the sound first, then the step of "b" finds it silent and
    // starts a new voice. In the opposite order the frame would end in silence.
    drag({0.25f, 0, 0}, 1);  // "a" completes, then "b" takes its first step
    EXPECT_EQ(heard.got.size(), 1u);
    ASSERT_EQ(devices.audio.voices.size(), voices + 1);
    EXPECT_FALSE(devices.audio.voices[voices - 1].playing);
    EXPECT_TRUE(devices.audio.voices.back().playing);
    EXPECT_EQ(alpha("b"), 1 - 0.005f);
}

TEST_F(MultiFadeTest, SendObjPutsTheCompletedSpriteInTheMessage) {
    struct Case {
        const char* type;
        bool sendObj;
        bool firstCarries, secondCarries;
    };
    // In the INC tool the flag works for sprite 1 but not for sprite 2, whose message stays
    // without an argument.
    const Case cases[] = {
        {"DragAlphaDECMulti", false, false, false},
        {"DragAlphaDECMulti", true, true, true},
        {"DragAlphaINCMulti", false, false, false},
        {"DragAlphaINCMulti", true, true, false},
    };
    for (const Case& c : cases) {
        std::string settings =
            std::string(R"(, "spr1": "a", "spr2": "b", "sendObj": )") + (c.sendObj ? "true" : "false");
        // The DEC tool takes its step from the scene, while the INC tool is given none here and
        // uses its own fixed steps.
        if (std::string(c.type) == "DragAlphaDECMulti") settings += R"(, "decreasingValue": 0.005)";
        build(multiScene(c.type, "tool", settings) + ", " + pic("a", {0, 0, 0}) + ", " + pic("b", {0.1f, 0, 0}));
        Heard& heard = hear("target", {"Cleared"});
        press({-3, 0, 0});
        // The contact at 0.05 lies in both zones. Both sprites take 201 steps of 0.005 and
        // complete in frame 202, the first slot sending first.
        drag({0.05f, 0, 0}, 202);
        // This has to be an ASSERT, because the next lines index both messages.
        ASSERT_EQ(heard.got.size(), 2u) << c.type << " " << c.sendObj;
        EXPECT_EQ(argSprite(heard.got[0]), c.firstCarries ? &object("a").sprite() : nullptr) << c.type << c.sendObj;
        EXPECT_EQ(argSprite(heard.got[1]), c.secondCarries ? &object("b").sprite() : nullptr) << c.type << c.sendObj;
        EXPECT_EQ(errorCount(), 0);
    }
}

TEST_F(MultiFadeTest, ASoapToolRunsTheBubblesFromPressToReleaseEvenWhenAllIsClean) {
    // The match is on the exact object name, so "Soap" with a capital gets no bubbles, like
    // "brush".
    for (const char* name : {"soap", "Soap", "brush"}) {
        build(decScene(pic("a", {0, 0, 0}), R"(, "decreasingValue": 0.5, "spr1": "a")", name));
        // Without a listener the completion message would log an error line and upset the error
        // count below.
        hear("target", {"Cleared"});
        bool soap = std::string(name) == "soap";
        // Steps of 0.5 pass 1 on the third frame and complete on the fourth, so the ten frames of
        // the first round finish the sprite. The second round then presses a tool with nothing
        // left to fade. That press at (-3, 0) hits because the release put the tool back there.
        for (int round = 0; round < 2; ++round) {
            press({-3, 0, 0});
            EXPECT_EQ(object("bubbles").particles().isPlaying(), soap) << name;
            drag({0, 0, 0}, 10);
            release();
            EXPECT_FALSE(object("bubbles").particles().isPlaying()) << name;
        }
        EXPECT_TRUE(object(name).get<DragAlphaDECMulti>().chk1) << name;
        EXPECT_EQ(errorCount(), 0) << name;
    }
    build(decScene(pic("a", {0, 0, 0}), R"(, "spr1": "a")", "soap"));
    rt->destroy(object("bubbles"));
    rt->frame();
    press({-3, 0, 0});
    release();
    EXPECT_EQ(errorCount(), 0) << "no bubbles: nothing to play";
}

TEST_F(MultiFadeTest, TheDecToolReturnsToItsWorldPlaceAndTheIncToolToItsLocalPlace) {
    for (const char* type : {"DragAlphaDECMulti", "DragAlphaINCMulti"}) {
        build(R"({"name": "holder", "position": [1, 1, 0]}, )" + multiScene(type, "tool", "") + ", " +
              pic("a", {0, 0, 0}));
        GameObject& tool = object("tool");
        tool.setParent(&object("holder"));
        // Under the holder at (1, 1) this puts the tool at (1.5, 1.5, 3) in the world, which is
        // where the press goes.
        tool.setLocalPosition({0.5f, 0.5f, 3});
        press({1.5f, 1.5f, 0});
        EXPECT_EQ(tool.renderer().sortingOrder, 20) << type;
        EXPECT_FALSE(devices.cursor.visible) << type;
        drag({-2, -2, 0}, 5);
        // Moving the holder during the drag separates the two ways of returning. The DEC tool goes
        // back to world (1.5, 1.5). The INC tool goes back to local (0.5, 0.5), which is now world
        // (2.5, 0.5). Both drop the depth of 3 and end at 0.
        object("holder").setPosition({2, 0, 0});
        release();
        // The release sets a fixed order of 10; it does not restore the 3 from the scene.
        EXPECT_EQ(tool.renderer().sortingOrder, 10) << type;
        EXPECT_TRUE(devices.cursor.visible) << type;
        if (std::string(type) == "DragAlphaDECMulti") {
            EXPECT_EQ(tool.position(), (Vec3{1.5f, 1.5f, 0}));
            EXPECT_EQ(object("stars").renderer().sortingOrder, 200);
        } else {
            EXPECT_EQ(tool.localPosition(), (Vec3{0.5f, 0.5f, 0}));
            EXPECT_EQ(object("stars").renderer().sortingOrder, 0);
        }
    }
}

TEST_F(MultiFadeTest, IncSpritesFollowTheirRows) {
    std::string sprites;
    std::string settings;
    // The nine sprites share one spot, and "rect" sits on the tool's origin, so each frame touches
    // them all whichever contact point a slot uses.
    for (int k = 1; k <= 9; ++k) {
        sprites += ", " + pic("s" + std::to_string(k), {0, 0, 0});
        settings += ", \"spr" + std::to_string(k) + "\": \"s" + std::to_string(k) + "\"";
    }
    build(multiScene("DragAlphaINCMulti", "tool", settings) + sprites);
    Heard& heard = hear("target", {"Cleared"});
    press({-3, 0, 0});
    // Sprite 3 moves by 0.009 a frame: 111 steps make 0.999 and 112 make 1.008, so it completes on
    // frame 113. The others move by 0.005 and need 201 steps. The four drags add up to 112 + 1 +
    // 88 + 1 = 202 frames.
    drag({0, 0, 0}, 112);
    EXPECT_TRUE(heard.got.empty());
    drag({0, 0, 0}, 1);
    EXPECT_EQ(heard.got.size(), 1u) << "sprite 3 completes on its 113th frame";
    drag({0, 0, 0}, 88);
    EXPECT_EQ(heard.got.size(), 1u);
    drag({0, 0, 0}, 1);
    EXPECT_EQ(heard.got.size(), 9u) << "the others on their 202nd";
    drag({0, 0, 0}, 100);
    EXPECT_EQ(heard.got.size(), 9u);
    // Sprites 1 to 3 fade in, so their alpha is the sum itself; 4 to 9 fade out and show 1 minus
    // the sum.
    EXPECT_EQ(alpha("s1"), sumOf(201, 0.005f));
    EXPECT_EQ(alpha("s2"), sumOf(201, 0.005f));
    EXPECT_EQ(alpha("s3"), sumOf(112, 0.009f));
    for (int k = 4; k <= 9; ++k) EXPECT_EQ(alpha("s" + std::to_string(k)), 1 - sumOf(201, 0.005f)) << k;
}

TEST_F(MultiFadeTest, MovingRectSprChangesOnlyWhatSpritesOneAndTwoTouch) {
    // With "rect" 2 units right of the tool, dragging the tool to the origin gives two separate
    // contact points, (2, 0) and (0, 0). Each point has one sprite from slots 1 and 2 and one from
    // slots 3 and 4.
    build(multiScene("DragAlphaINCMulti", "tool", R"(, "spr1": "a", "spr2": "b", "spr3": "c", "spr4": "d")",
                     "[2, 0, 0]") +
          ", " + pic("a", {2, 0, 0}) + ", " + pic("b", {0, 0, 0}) + ", " + pic("c", {0, 0, 0}) + ", " +
          pic("d", {2, 0, 0}));
    press({-3, 0, 0});
    drag({0, 0, 0}, 1);
    EXPECT_EQ(alpha("a"), 0.005f) << "rectSpr is on a";
    // An untouched sprite stays opaque even if it is to fade in. Its first step writes the sum, so
    // alpha then drops from 1 to 0.005.
    EXPECT_EQ(alpha("b"), 1) << "sprite 2 is not under rectSpr";
    EXPECT_EQ(alpha("c"), 0.009f) << "sprite 3 is under the tool";
    EXPECT_EQ(alpha("d"), 1) << "sprite 4 is not under the tool";
    // Both points now meet at the origin, so "a" stops where it was, "b" takes its first step and
    // "c" simply goes on.
    object("rect").setLocalPosition({0, 0, 0});
    drag({0, 0, 0}, 1);
    EXPECT_EQ(alpha("a"), 0.005f);
    EXPECT_EQ(alpha("b"), 0.005f);
    EXPECT_EQ(alpha("c"), sumOf(2, 0.009f));
}

TEST_F(MultiFadeTest, UnsetOrDestroyedReferencesAreSkipped) {
    // Both sprites lie right under the tool, so the missing rectSpr is what keeps them from
    // fading.
    build(R"({"name": "tool", "sortingOrder": 0, "collider": {"size": [1, 1]},
              "components": [{"type": "DragAlphaDECMulti", "decreasingValue": 0.5, "spr1": "a", "spr2": "b",
                              "actionName": "Cleared", "targetObject": "target"}]},
             {"name": "target"}, )" +
          pic("a", {0, 0, 0}) + ", " + pic("b", {0, 0, 0}));
    press({0, 0, 0});
    drag({0, 0, 0}, 10);
    EXPECT_EQ(alpha("a"), 1) << "no rectSpr: no contact point";
    EXPECT_EQ(errorCount(), 0);

    // Slots 1 and 2 stay unset, and slot 4, the sound and the stars lose their objects before the
    // press. Sprite 3 still has to complete on frame 113 and send its message.
    build(multiScene("DragAlphaINCMulti", "tool", R"(, "spr3": "a", "spr4": "b")") + ", " + pic("a", {-3, 0, 0}) +
          ", " + pic("b", {-3, 0, 0}));
    Heard& heard = hear("target", {"Cleared"});
    rt->destroy(object("b"));
    rt->destroy(object("rub"));
    rt->destroy(object("stars"));
    rt->frame();
    press({-3, 0, 0});
    drag({-3, 0, 0}, 113);
    EXPECT_EQ(heard.got.size(), 1u);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace pf
