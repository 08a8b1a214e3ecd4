// DragAlphaDEC and DragAlphaIN: rubbing inside the box fades the sprite by 0.005
// a frame, the 202nd frame inside completes once, progress survives releases, and
// the DEC tool jumps back to where it was picked up.
#include <gtest/gtest.h>

#include <functional>

#include "tests/fading_fixture.hpp"
#include "tools/drag_alpha_dec.hpp"
#include "tools/drag_alpha_in.hpp"

namespace pf {
namespace {

// A tool at the origin, a sprite to fade, a looping rubbing sound, stars and a target.
std::string singleScene(const std::string& type, const std::string& zone, const std::string& action = "Faded") {
    // The zone is a run of bare JSON members without a leading comma. The sprite stands at x = 3,
    // outside the usual box, because the box is tested against the tool's position and not against
    // the sprite.
    return R"({"name": "tool", "sortingOrder": 3, "collider": {"size": [1, 1]},
               "components": [{"type": ")" +
           type + R"(", )" + zone + R"(, "spr": "pic", "sound": "rub", "stars": "stars",
                   "targetObject": "target", "actionName": ")" +
           action + R"("}]},
        {"name": "pic", "position": [3, 0, 0], "sprite": {"collection": "common", "name": "next"}},
        {"name": "rub", "audio": {"clip": "towel", "loop": true}},
        {"name": "stars", "position": [0, 2, 0], "particles": {"preset": "reward_stars"}},
        {"name": "target"})";
}

const char* kZone = R"("minX": -2, "minY": -1, "maxX": 2, "maxY": 1)";

struct Single {
    const char* type;
    bool fadesIn;
};
const Single kSingles[] = {{"DragAlphaDEC", false}, {"DragAlphaIN", true}};

using SingleFadeTest = FadingFixture;

// Both tools run the same cases, as they share the box rule and differ in the direction of the
// fade.
TEST_F(SingleFadeTest, TheBoxEdgesAreOutsideAndAnEmptyBoxNeverFades) {
    struct Case {
        const char* zone;
        Vec3 at;
        bool fades;
    };
    // The comparisons are strict on all four sides. A box whose minimum equals its maximum
    // therefore holds no point, not even (1, 0), and a box with swapped limits on either axis is
    // empty as well.
    const Case cases[] = {
        {kZone, {0.5f, 0.5f, 0}, true},
        {kZone, {-2, 0, 0}, false},
        {kZone, {2, 0, 0}, false},
        {kZone, {0, -1, 0}, false},
        {kZone, {0, 1, 0}, false},
        {kZone, {1.99f, 0.99f, 0}, true},
        {kZone, {3, 0, 0}, false},
        {R"("minX": 1, "minY": -1, "maxX": 1, "maxY": 1)", {1, 0, 0}, false},
        {R"("minX": 2, "minY": -1, "maxX": -2, "maxY": 1)", {0, 0, 0}, false},
        {R"("minX": -2, "minY": 1, "maxX": 2, "maxY": -1)", {0, 0, 0}, false},
    };
    for (const Single& tool : kSingles)
        for (const Case& c : cases) {
            build(singleScene(tool.type, c.zone));
            Heard& heard = hear("target", {"Faded"});
            press({0, 0, 0});
            // 300 frames are well past the 202 needed, so a missing message means that no step was
            // counted, not that time ran out.
            drag(c.at, 300);
            std::string what = std::string(tool.type) + " at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y);
            EXPECT_EQ(heard.got.size(), c.fades ? 1u : 0u) << what;
            float untouched = 1;  // a sprite is opaque until a step writes it
            // This holds for the tool that fades in too: its last step writes a sum slightly above
            // 1, not exactly 1.
            EXPECT_EQ(alpha("pic") != untouched, c.fades) << what;
            EXPECT_EQ(object("tool").position(), c.at) << what << ": the tool follows the pointer anywhere";
            EXPECT_EQ(errorCount(), 0) << what;
        }
}

TEST_F(SingleFadeTest, TwoHundredAndOneStepsFadeAndTheNextFrameInsideCompletesOnce) {
    // In exact arithmetic 200 steps of 0.005 make 1. These two checks pin the single-precision
    // sums on either side of 1, on which the frame counts below rest.
    ASSERT_LT(sumOf(200, 0.005f), 1.0f);
    ASSERT_GT(sumOf(201, 0.005f), 1.0f);
    for (const Single& tool : kSingles) {
        build(singleScene(tool.type, kZone));
        Heard& heard = hear("target", {"Faded"});
        // The voice list keeps stopped entries, so its growth by one at the end proves a single
        // start over the whole run.
        std::size_t voicesBefore = devices.audio.voices.size();
        // One running sum serves both tools: one shows it as alpha, the other shows 1 minus it.
        auto expected = [&](int steps) { return tool.fadesIn ? sumOf(steps, 0.005f) : 1 - sumOf(steps, 0.005f); };
        press({0, 0, 0});
        drag({0.5f, 0, 0}, 1);
        EXPECT_EQ(alpha("pic"), expected(1)) << tool.type;
        EXPECT_EQ(devices.audio.playingCount("towel"), 1) << tool.type;
        // Together with the first frame this makes 201 steps. The sum is above 1 but there is no
        // completion yet, so the stars are still off. Alpha is not clamped and ends just outside
        // the range from 0 to 1.
        drag({0.5f, 0, 0}, 200);
        EXPECT_EQ(alpha("pic"), expected(201)) << tool.type << ": the last step writes its value as it is";
        EXPECT_TRUE(heard.got.empty()) << tool.type;
        EXPECT_FALSE(object("stars").particles().isPlaying()) << tool.type;

        // Frame 202 finds the sum above 1 and completes instead of stepping: it sends a message
        // without an argument, starts the stars and stops the sound.
        drag({0.5f, 0, 0}, 1);
        EXPECT_EQ(heard.got.size(), 1u) << tool.type;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(heard.got[0])) << tool.type;
        EXPECT_TRUE(object("stars").particles().isPlaying()) << tool.type;
        EXPECT_EQ(devices.audio.playingCount("towel"), 0) << tool.type;
        EXPECT_EQ(alpha("pic"), expected(201)) << tool.type << ": completion leaves the tint";

        drag({0.5f, 0, 0}, 100);
        EXPECT_EQ(heard.got.size(), 1u) << tool.type;
        EXPECT_EQ(devices.audio.voices.size(), voicesBefore + 1) << tool.type << ": no sound after completion";
        EXPECT_EQ(errorCount(), 0) << tool.type;
    }
}

TEST_F(SingleFadeTest, ProgressSurvivesLeavingTheBoxAndReleasingAndTheSoundGoesOn) {
    for (const Single& tool : kSingles) {
        build(singleScene(tool.type, kZone));
        Heard& heard = hear("target", {"Faded"});
        press({0, 0, 0});
        drag({0.5f, 0, 0}, 120);
        // At x = 4 the tool is outside the box, so these 60 frames add nothing to the 120 steps
        // and take nothing away.
        drag({4, 0, 0}, 60);
        release();
        EXPECT_EQ(devices.audio.playingCount("towel"), 1) << tool.type << ": releasing does not stop the sound";
        // The press asks for the tool's position because the two differ after a release: the DEC
        // tool is back at the origin, while the other still stands at (4, 0).
        press(object("tool").position());
        // 120 + 81 = 201 steps, one frame short of completion.
        drag({0.5f, 0.5f, 0}, 81);
        EXPECT_TRUE(heard.got.empty()) << tool.type;
        drag({0.5f, 0.5f, 0}, 1);
        EXPECT_EQ(heard.got.size(), 1u) << tool.type << ": 120 + 81 steps, then completion";
        release();
    }
}

TEST_F(SingleFadeTest, TheDecToolReturnsToItsPressPlaceWhileTheInToolStays) {
    for (const Single& tool : kSingles) {
        build(singleScene(tool.type, kZone));
        GameObject& t = object("tool");
        // The depth of 2 shows what happens to z: the drag keeps it, while the return of the DEC
        // tool writes 0.
        t.setPosition({1, 0.5f, 2});
        press({1, 0.5f, 0});
        EXPECT_FALSE(devices.cursor.visible) << tool.type;
        drag({-3, 2, 0}, 10);
        EXPECT_EQ(t.position(), (Vec3{-3, 2, 2})) << tool.type << ": the drag keeps the tool's depth";
        release();
        EXPECT_TRUE(devices.cursor.visible) << tool.type;
        // This tool leaves its own sorting order and that of the stars as the scene set them, so
        // it can end up beneath other objects where the DEC tool would not.
        if (tool.fadesIn) {
            EXPECT_EQ(t.position(), (Vec3{-3, 2, 2}));
            EXPECT_EQ(t.renderer().sortingOrder, 3);
            EXPECT_EQ(object("stars").renderer().sortingOrder, 0);
            continue;
        }
        EXPECT_EQ(t.position(), (Vec3{1, 0.5f, 0}));
        // The return place is reached through the class, not an object, so DEC tools share it and
        // the latest press decides its value.
        EXPECT_EQ(DragAlphaDEC::setPosOnUP.x, 1.0f);
        EXPECT_EQ(t.renderer().sortingOrder, 10);
        EXPECT_EQ(object("stars").renderer().sortingOrder, 200);
        // The tool can be picked up at the same spot again, and its order goes from 10 back to 20.
        press({1, 0.5f, 0});
        EXPECT_EQ(t.renderer().sortingOrder, 20);
        release();
    }
}

TEST_F(SingleFadeTest, TheNotificationsComeLastInEachHook) {
    build(singleScene("DragAlphaDEC", kZone));
    auto& tool = object("tool").get<DragAlphaDEC>();
    std::vector<std::string> seen;
    // Each listener records state that its hook changes, which reveals the order inside the hook.
    // Order 20 means the tool was already raised, a positive alphaVar means the step was already
    // taken, and x = 0 after a drag to 0.5 means the tool had already returned.
    tool.ActionDownEvent.subscribe(
        [&] { seen.push_back("down " + std::to_string(tool.gameObject().renderer().sortingOrder)); });
    tool.ActionMoveEvent.subscribe([&] { seen.push_back("move " + std::to_string(tool.alphaVar > 0)); });
    // The token is kept so that the listener can be removed before the second press and release.
    auto up =
        tool.ActionUpEvent.subscribe([&] { seen.push_back("up " + std::to_string(tool.gameObject().position().x)); });
    press({0, 0, 0});
    drag({0.5f, 0, 0}, 1);
    release();
    tool.ActionUpEvent.unsubscribe(up);
    press({0, 0, 0});
    release();
    // The second round adds one "down": without a drag frame there is no "move", and the removed
    // listener hears no "up".
    EXPECT_EQ(seen, (std::vector<std::string>{"down 20", "move 1", "up 0.000000", "down 20"}));
}

TEST_F(SingleFadeTest, UnsetPartsAreSkippedAndAMissingReceiverIsTheRuntimesErrorLine) {
    struct Case {
        const char* name;
        std::string scene;
        int errors;
    };
    // An empty action name sends nothing and logs nothing. A name without a listener logs one
    // line, and only one although the drag runs 48 frames past completion.
    const Case cases[] = {
        {"nothing set",
         R"({"name": "tool", "sortingOrder": 0, "collider": {"size": [1, 1]},
             "components": [{"type": "DragAlphaDEC", "minX": -2, "minY": -1, "maxX": 2, "maxY": 1}]})",
         0},
        {"an empty action name", singleScene("DragAlphaDEC", kZone, ""), 0},
        {"no receiver", singleScene("DragAlphaDEC", kZone, "Nobody"), 1},
    };
    for (const Case& c : cases) {
        build(c.scene);
        press({0, 0, 0});
        drag({0.5f, 0, 0}, 250);
        release();
        EXPECT_EQ(errorCount(), c.errors) << c.name;
        // Completion is reached in each case, even with no sprite to tint: progress is counted in
        // the tool, not read from the sprite.
        EXPECT_TRUE(object("tool").get<DragAlphaDEC>().chk) << c.name;
        if (c.errors) {
            EXPECT_EQ(rt->logLines().back(), "error: message \"Nobody\" has no receiver on \"target\"");
        }
        // The first scene has no stars, and asking for them there would fail.
        if (rt->tryFind("stars")) {
            EXPECT_TRUE(object("stars").particles().isPlaying()) << c.name;
        }
    }
}

TEST_F(SingleFadeTest, ADestroyedTargetOrSpriteIsLeftAlone) {
    build(singleScene("DragAlphaIN", kZone));
    // A destroyed target silences the message altogether, unlike a living target without a
    // listener, which costs an error line. The tool still runs to its completion.
    rt->destroy(object("target"));
    rt->destroy(object("pic"));
    rt->frame();
    press({0, 0, 0});
    drag({0.5f, 0, 0}, 250);
    EXPECT_TRUE(object("tool").get<DragAlphaIN>().chk);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace pf
