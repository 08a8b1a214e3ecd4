// The hint hand followed through the whole game: at each step a child waits,
// the hand names the next thing to do, the child does it (a tap, or the tool
// held over where it works until done), and the hand is gone within a second.
#pragma once

#include <string>
#include <vector>

#include "game/guide.hpp"
#include "game/phones.hpp"
#include "tests/game_fixture.hpp"
#include "tools/drag.hpp"

namespace pf {

struct HintFixture : GameFixture {
    Guide& guide() { return *Guide::of(rt()); }
    const std::string& hint() { return guide().hint.pointsAt(); }

    // Frames until something can be done; false after a minute of nothing.
    bool waitForStep() {
        for (int f = 0; f < 3600; ++f) {
            rt().frame();
            if (!devices.capture.pending.empty()) devices.capture.complete();
            if (!guide().steps.due().empty()) return true;
        }
        return false;
    }
    // A finger does the step: a tap, or the tool held over where it works until it is done.
    void perform(const std::string& name, const char* where) {
        if (!where) {
            tap(name);
            return;
        }
        GameObject& tool = object(name);
        Vec3 at = actionPoint(tool);
        pressAt(at);
        rt().frame();
        Box b = object(where).renderer().bounds();
        Vec3 goal{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
        moveTo(goal - (tool.position() - at));
        for (int f = 0; f < 900 && tool.tryGet<Drag>(); ++f) rt().frame();
        release();
        rt().frame();
    }

    // The next thing to do at each step, as a child sees it, choosing this phone: the choice's hand names the
    // first phone of the table; "Jeck*" is whichever jack lies on top.
    std::vector<std::string> expectedHints(const Phone& chosen) {
        return {"Play_Button",    phones.front().body,
                "Next_Button",    "Box",
                "Cleaner_Button", "Cleaner",
                "Towel_Button",   "Towel",
                "Dryer_Button",   "Dryer",
                "Next_Button",    "Box",
                "jeck_button",    "Jeck*",
                "Jeck*",          "Jeck*",
                "Jeck*",          "Laser_Button",
                "Laser",          "Plass_Button",
                "Plass",          "Wire1",
                "jumper",         "Wire1",
                chosen.display,   chosen.powerButton,
                "Next_Button",    "Camera_Button",
                "App_Xylophone",  "Xylo_Bar3",
                "Phone_HomeKey",  "App_Paint",
                "Paint_Red",      "Phone_HomeKey",
                "App_Call",       "Call_Answer",
                "Phone_HomeKey",  "Home_Button"};
    }

    // From the title menu to Home and back, each step done after the hand has named it; the choice takes the
    // chosen phone wherever the hand points.
    void followTheHand(const Phone& chosen) {
        std::vector<std::string> expected = expectedHints(chosen);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i) + " " + expected[i]);
            ASSERT_TRUE(waitForStep());
            std::string dueNow;
            for (const StepTracker::Due& d : guide().steps.due()) dueNow += d.name + " ";
            SCOPED_TRACE("due: " + dueNow + " at " + std::to_string(rt().time()));
            seconds(HintHand::kIdleSeconds - 1);
            EXPECT_EQ(hint(), "") << "too early";
            seconds(3);  // eight seconds idle in all
            const std::string shown = hint();
            if (expected[i] == "Jeck*")
                EXPECT_EQ(shown.rfind("Jeck", 0), 0u) << shown;
            else
                EXPECT_EQ(shown, expected[i]);
            ASSERT_TRUE(rt().tryFind(HintHand::kObjectName)) << "no hand is drawn";
            if (shown.empty()) return;
            const NextStep* step = guide().steps.due().front().step;
            std::string name = shown == phones.front().body ? chosen.body : shown;
            const int scene = rt().currentScene();
            perform(name, step->where);
            for (int f = 0; f < 60 && !hint().empty(); ++f) rt().frame();
            EXPECT_EQ(hint(), "") << "still shown a second after the step";
            if (i + 1 < expected.size() && rt().currentScene() == scene) {
                ASSERT_EQ(rt().tryFind(HintHand::kObjectName), nullptr);
            }
        }
        EXPECT_EQ(rt().currentScene(), 0) << "Home did not lead back to the menu";
        EXPECT_EQ(errorCount(), 0);
    }
};

}  // namespace pf
