// The focus driven by keys alone: Tab moves it among what can be done now, Space
// taps the focused button or picks the focused tool up, and the arrows carry a
// picked-up tool a quarter of a unit a press; a tool whose work is done is put
// down by itself.
#pragma once

#include <string>
#include <tuple>
#include <utility>

#include "game/guide.hpp"
#include "game/phones.hpp"
#include "tests/game_fixture.hpp"

namespace pf {

struct FocusFixture : GameFixture {
    Focus& focus() { return Guide::of(rt())->focus; }
    void key(PadKey k, bool down) { focus().key(rt(), k, down); }
    void press(PadKey k) {
        key(k, true);
        key(k, false);
        rt().frame();
    }
    // The phone choice with both phones in place and due.
    void atTheChoice() {
        ASSERT_TRUE(rt().loadSceneNow(1));
        seconds(7);
    }
    // The cleaning scene with the spray handed out and at rest beside the phone.
    void withTheSprayOut() {
        ASSERT_TRUE(rt().loadSceneNow(2));
        seconds(3);
        tap("Box");
        seconds(3);
        tap("Cleaner_Button");
        seconds(3);
    }

    // Tab until the focus is on the object ("Jeck*": on any jack); false when it never gets there.
    bool tabTo(const std::string& name) {
        const bool family = !name.empty() && name.back() == '*';
        const std::string prefix = family ? name.substr(0, name.size() - 1) : name;
        for (int i = 0; i < 12; ++i) {
            const std::string& at = focus().focused();
            if (family ? !at.empty() && at.rfind(prefix, 0) == 0 : at == name) return true;
            press(PadKey::next);
        }
        return false;
    }
    // Tab to a button and Space on it, then wait.
    void button(const std::string& name, double waitAfter) {
        EXPECT_TRUE(tabTo(name)) << "the focus never came to " << name << " (it is on " << focus().focused() << ")";
        press(PadKey::act);
        seconds(waitAfter);
        if (!devices.capture.pending.empty()) devices.capture.complete();  // the result screen's picture
    }
    // Tab to a tool, pick it up with Space, carry it with the arrows and let it work for frames, then wait.
    void carry(const std::string& tool, int left, int down, int frames, double waitAfter) {
        EXPECT_TRUE(tabTo(tool)) << "the focus never came to " << tool << " (it is on " << focus().focused() << ")";
        press(PadKey::act);
        for (int i = 0; i < (left < 0 ? -left : left); ++i) press(left > 0 ? PadKey::left : PadKey::right);
        for (int i = 0; i < (down < 0 ? -down : down); ++i) press(down > 0 ? PadKey::down : PadKey::up);
        rt().frames(frames);
        seconds(waitAfter);
    }
    // The whole game with keys alone, from the title menu to Home, choosing this phone.
    void playByKeys(const Phone& chosen) {
        seconds(4);
        button("Play_Button", 7);
        button(chosen.body, 3);
        button("Next_Button", 3);
        button("Box", 3);
        for (auto [b, tool, frames] :
             {std::tuple{"Cleaner_Button", "Cleaner", 401}, std::tuple{"Towel_Button", "Towel", 183},
              std::tuple{"Dryer_Button", "Dryer", 701}}) {
            button(b, 3);
            carry(tool, 13, 4, frames, 2);
        }
        button("Next_Button", 3);
        button("Box", 3);
        button("jeck_button", 3);
        for (int jack = 0; jack < 4; ++jack) carry("Jeck*", -11, 5, 2, jack == 3 ? 2.5 : 0);
        button("Laser_Button", 4);
        carry("Laser", -11, 5, 2, 15);
        button("Plass_Button", 3);
        carry("Plass", 9, 3, 2, 4);
        button("Wire1", 10);
        carry("jumper", 8, 0, 2, 4);
        button("Wire1", 10);
        carry(chosen.display, -12, 1, 2, 3);
        button(chosen.powerButton, 5);
        button("Next_Button", 2);
        button("Camera_Button", 40.0 / 60);
        for (auto [icon, appKey] : {std::pair{"App_Xylophone", "Xylo_Bar3"}, std::pair{"App_Paint", "Paint_Red"},
                                    std::pair{"App_Call", "Call_Answer"}}) {
            button(icon, 1);
            button(appKey, 0.5);
            button("Phone_HomeKey", 1);
        }
        button("Home_Button", 2.0 / 60);
    }
};

}  // namespace pf
