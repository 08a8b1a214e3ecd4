// What each tool button shows, read from the dump as a test script reads it: locked until its
// turn, ready, lifted while its tool is out at work, and its tick only once that work is done.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/repair_fixture.hpp"

namespace pf {
namespace {

// Drives a loaded scene with taps, drags and elapsed time, and after each stage compares the look
// strings in the parsed state dump with a table. The moments of one scene run in sequence on the
// same live scene, so each starts from what the one before it left, and none can be moved or
// dropped alone. looks() parses a fresh dump on every call, so a map kept from an earlier call
// does not follow the scene. hold() leaves the tool pressed and letGo() ends the drag, which lets
// a moment be checked while the work is still going on.
struct ToolButtonLooksTest : RepairFixture {
    std::map<std::string, std::string> looks() {
        std::map<std::string, std::string> out;
        nlohmann::json dump = nlohmann::json::parse(dumpState(rt()));
        // An object without a "look" key is left out of the map, so count() tells whether it has
        // one. Should two objects share a name, the later one in the dump wins.
        for (const auto& o : dump["objects"])
            if (o.contains("look")) out[o["name"].get<std::string>()] = o["look"].get<std::string>();
        return out;
    }
    // The pointer is still down on return, so a letGo() has to follow. The frame after the press
    // comes on top of the given count.
    void hold(const char* tool, Vec3 at, int frames) {
        press(tool);
        rt().frame();
        moveTo(at);
        rt().frames(frames);
    }
    void letGo() {
        release();
        rt().frame();
    }
};

struct Moment {
    const char* when;
    std::function<void(ToolButtonLooksTest&)> act;
    // Needs one entry per button, as the test indexes it without a bounds check.
    std::vector<const char*> looks;  // of the scene's tool buttons, in the order of `buttons`
};

struct SceneLooks {
    int scene;
    std::vector<const char*> buttons;
    std::vector<Moment> moments;
};

const Vec3 kOnTheFace{-0.5f, -0.2f, 0};
const Vec3 kBesideThePhone{-3.5f, -1.0f, 0};

// In scene 2 the work moments come in pairs that pin the exact frame: after hold(..., 399) the
// button is still "chosen", and one more frame makes it "used". A change to how long a tool must
// work breaks one half of its pair.
const SceneLooks kScenes[] = {
    {2,
     {"Cleaner_Button", "Towel_Button", "Dryer_Button"},
     {
         {"box open", [](auto& t) { t.seconds(1), t.tap("Box"), t.seconds(2.6); }, {"ready", "disabled", "disabled"}},
         {"spray out", [](auto& t) { t.tap("Cleaner_Button"), t.seconds(2.6); }, {"chosen", "disabled", "disabled"}},
         {"spraying", [](auto& t) { t.hold("Cleaner", kOnTheFace, 399); }, {"chosen", "disabled", "disabled"}},
         {"spray done", [](auto& t) { t.rt().frames(1), t.letGo(); }, {"used", "ready", "disabled"}},
         {"towel out", [](auto& t) { t.tap("Towel_Button"), t.seconds(2.6); }, {"used", "chosen", "disabled"}},
         {"wiping", [](auto& t) { t.hold("Towel", kOnTheFace, 181); }, {"used", "chosen", "disabled"}},
         {"towel done", [](auto& t) { t.rt().frames(1), t.letGo(); }, {"used", "used", "ready"}},
         {"dryer out", [](auto& t) { t.tap("Dryer_Button"), t.seconds(2.6); }, {"used", "used", "chosen"}},
         {"drying", [](auto& t) { t.hold("Dryer", kBesideThePhone, 699); }, {"used", "used", "chosen"}},
         {"dryer done", [](auto& t) { t.rt().frames(1), t.letGo(); }, {"used", "used", "used"}},
     }},
    {3,
     {"jeck_button", "Laser_Button", "Plass_Button"},
     {
         {"box open", [](auto& t) { t.openBox(); }, {"ready", "disabled", "disabled"}},
         {"jacks out", [](auto& t) { t.bringJacks(); }, {"chosen", "disabled", "disabled"}},
         {"three jacks in",
          [](auto& t) {
              // Three jacks of four leave the button "chosen"; the tick comes only with Jeck3 in
              // the next moment.
              for (const char* j : {"Jeck", "Jeck1", "Jeck2"}) t.dropOnPhone(j);
              t.seconds(2.5);
          },
          {"chosen", "disabled", "disabled"}},
         {"jacks turned", [](auto& t) { t.dropOnPhone("Jeck3"), t.seconds(2.5); }, {"used", "ready", "disabled"}},
         {"laser out", [](auto& t) { t.tap("Laser_Button"), t.seconds(4); }, {"used", "chosen", "disabled"}},
         {"cutting", [](auto& t) { t.dropOnPhone("Laser"), t.seconds(8); }, {"used", "chosen", "disabled"}},
         {"cut done", [](auto& t) { t.seconds(7); }, {"used", "used", "ready"}},
         {"pliers out", [](auto& t) { t.tap("Plass_Button"), t.seconds(3); }, {"used", "used", "chosen"}},
         {"phone lifted",
          [](auto& t) {
              t.dropOnPhone("Plass", {0.5f, -1, 0});
          },
          {"used", "used", "used"}},
     }},
};

TEST_F(ToolButtonLooksTest, AToolButtonIsTickedWhenItsToolsWorkIsDoneNotWhenTheToolComesOut) {
    for (const SceneLooks& s : kScenes) {
        // Progress from the previous scene must not leak into this one. The selection is made
        // after the reset and before the load, so the scene starts with it.
        GameManager::reset();
        GameManager::Instance().i_selectedMobile = 1;
        ASSERT_TRUE(rt().loadSceneNow(s.scene));
        rt().frame();
        for (const Moment& m : s.moments) {
            m.act(*this);
            // One snapshot serves all buttons of the moment. Indexing it with a name the dump
            // lacks yields an empty string, so a missing button shows up as a failed comparison.
            std::map<std::string, std::string> shown = looks();
            for (std::size_t i = 0; i < s.buttons.size(); ++i)
                EXPECT_EQ(shown[s.buttons[i]], m.looks[i])
                    << "scene " << s.scene << ", " << m.when << ": " << s.buttons[i];
        }
    }
}

TEST_F(ToolButtonLooksTest, ThePhonePassedOverIsDimmedBesideTheChosenOne) {
    ASSERT_TRUE(rt().loadSceneNow(1));
    rt().frame();
    seconds(7);
    EXPECT_EQ(looks()["Mobile2"], "ready");
    tap("Mobile2");
    std::map<std::string, std::string> shown = looks();
    EXPECT_EQ(shown["Mobile2"], "chosen");
    EXPECT_EQ(shown["Mobile1"], "dimmed");
    // count() is used because shown["loading"] would itself insert the key.
    EXPECT_EQ(shown.count("loading"), 0u) << "only button objects carry a look";
}

}  // namespace
}  // namespace pf
