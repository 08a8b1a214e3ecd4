// A third phone is one row of the phone table plus its objects and its art: here
// the objects are copied from the black phone's in the real scene files under
// names of its own, and its art is the black phone's. It goes through the phone
// choice, the cleaning, the repair and the result screen; the hint hand, the
// focus with keys alone and the demo lead it through its own display and power button.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "effects/looping_effects.hpp"
#include "game/phones.hpp"
#include "platform/scene.hpp"
#include "tests/demo_fixture.hpp"
#include "tests/focus_fixture.hpp"
#include "tests/hint_fixture.hpp"
#include "tests/repair_fixture.hpp"

namespace pf {
namespace {

const Phone kThirdPhone{
    .id = 3,
    .choose = "ThirdMobileBtnAction",
    .shownAt = {4.9f, -0.7872228f},  // right of the black phone, wholly in view
    .body = "Mobile3",
    .inner = "Mobile3Inner",
    .brokenTrack = "BrokenTrack3",
    .display = "LcdMobile3",
    .displayStep = "LcdDrag3",
    .displayX = 0.02536403f,
    .displayTime = 1,
    .jackTime = 3,
    .powerButton = "On_Button3",
    .powerStep = "On_Button3BtnAction",
    .pulse = [](GameObject& o) { o.add<scaleAim>(); },
    .screen = "CorrectMobile3",
    .screenContents = {"Time3", "text3", "Baar3", "Baar31"},
    .poweringLog = "on mobile3",
};

// The black phone's objects and the third phone's names for them.
const std::map<std::string, std::string> kCopies = {
    {"Mobile2", "Mobile3"},
    {"Mobile1InnerBlack", "Mobile3Inner"},
    {"BrokenTrackBlack", "BrokenTrack3"},
    {"LcdMobile2", "LcdMobile3"},
    {"On_Button1", "On_Button3"},
    {"CorrectMobile2", "CorrectMobile3"},
    {"Time2", "Time3"},
    {"text2", "text3"},
    {"Baar2", "Baar3"},
    {"Baar21", "Baar31"},
};
const std::map<std::string, std::string> kHandlers = {{"BlackMobileBtnAction", kThirdPhone.choose},
                                                      {"On_Button1BtnAction", kThirdPhone.powerStep}};

// Any of the game's fixtures, with the third phone's row in the game's table and its objects in the scenes
// from the phone choice to the result screen.
template <class Fixture>
struct WithThirdPhone : Fixture {
    std::map<int, SceneDesc> withItsObjects;  // the scene files' scenes, the third phone's objects added

    void SetUp() override {
        this->phones.push_back(kThirdPhone);
        Fixture::SetUp();
        SceneCheck check{&this->game->registry(), &this->game->art()};
        for (int id : {0, 1, 2, 3, 4}) {
            std::string error;
            auto desc = loadSceneFile(this->game->sceneFile(id).string(), check, error);
            ASSERT_NE(desc, nullptr) << error;
            auto& objects = desc->objects;
            for (std::size_t i = 0, n = objects.size(); i < n; ++i) {
                auto copy = kCopies.find(objects[i].name);
                if (copy == kCopies.end()) continue;
                ObjectDesc o = objects[i];
                o.name = copy->second;
                if (auto parent = kCopies.find(o.parent); parent != kCopies.end()) o.parent = parent->second;
                if (o.button)
                    if (auto h = kHandlers.find(o.button->handler); h != kHandlers.end()) o.button->handler = h->second;
                objects.push_back(o);
            }
            withItsObjects[id] = *desc;
        }
        this->rt().setSceneSource([this](int id, std::string& error) -> std::unique_ptr<SceneDesc> {
            auto it = withItsObjects.find(id);
            if (it == withItsObjects.end()) {
                error = "no scene " + std::to_string(id);
                return nullptr;
            }
            return std::make_unique<SceneDesc>(it->second);
        });
    }
};

struct ThirdPhoneTest : WithThirdPhone<RepairFixture> {
    void load(int id) {
        ASSERT_TRUE(rt().loadSceneNow(id));
        rt().frame();
    }
};

TEST_F(ThirdPhoneTest, ItIsChosenCleanedRepairedAndShownLikeTheOthers) {
    load(1);
    seconds(7);
    EXPECT_EQ(object("Mobile3").position(), (Vec3{kThirdPhone.shownAt.x, kThirdPhone.shownAt.y, 0}))
        << "it springs in with the others";
    tap("Mobile3");
    ASSERT_EQ(gm().i_selectedMobile, 3);
    EXPECT_FALSE(object("Mobile1").button().enabled);
    EXPECT_FALSE(object("Mobile3").button().enabled);

    load(2);
    EXPECT_TRUE(shown("Mobile3"));
    EXPECT_FALSE(shown("Mobile2"));
    const Vec3 onThePhone{-0.5f, -0.2f, 0}, besideThePhone{-3.5f, -1.0f, 0};
    seconds(1);
    tap("Box");
    seconds(2.6);
    for (auto [button, tool, at, frames] : {std::tuple{"Cleaner_Button", "Cleaner", onThePhone, 400},
                                            std::tuple{"Towel_Button", "Towel", onThePhone, 182},
                                            std::tuple{"Dryer_Button", "Dryer", besideThePhone, 700}}) {
        SCOPED_TRACE(tool);
        tap(button);
        seconds(2.6);
        ASSERT_NE(object(tool).tryGet<Drag>(), nullptr);
        dragTo(tool, at, frames);
        release();
        rt().frame();
        EXPECT_EQ(object(tool).tryGet<Drag>(), nullptr) << "the tool has finished";
    }
    seconds(2);
    EXPECT_TRUE(near(object("Next_Button").position().x, -4.128593f)) << "the cleaning is done";

    load(3);
    EXPECT_TRUE(shown("Mobile3"));
    EXPECT_FALSE(shown("Mobile2"));
    EXPECT_EQ(alpha("CorrectMobile3"), 0);
    reachMeter();
    EXPECT_TRUE(shown("Mobile3Inner"));
    EXPECT_FALSE(shown("Mobile1InnerBlack"));
    placeJumper();
    EXPECT_TRUE(hidden("BrokenTrack3"));
    tap("Wire1");
    seconds(10);
    ASSERT_NE(object("LcdMobile3").tryGet<Drag>(), nullptr) << "its own display comes in";
    EXPECT_EQ(object("LcdMobile2").tryGet<Drag>(), nullptr);
    dropOnPhone("LcdMobile3");
    seconds(1.1);
    EXPECT_TRUE(near(object("LcdMobile3").position().x, kThirdPhone.displayX));
    ASSERT_TRUE(enabled("On_Button3"));
    EXPECT_FALSE(enabled("On_Button1"));
    EXPECT_NE(object("On_Button3").tryGet<scaleAim>(), nullptr);
    tap("On_Button3");
    seconds(5);
    EXPECT_GE(alpha("CorrectMobile3"), 1);
    EXPECT_GT(alpha("Time3"), 0);
    EXPECT_EQ(alpha("CorrectMobile2"), 0);
    EXPECT_GT(logCount("on mobile3"), 0);
    EXPECT_TRUE(near(object("Next_Button").position().x, -4.128593f)) << "the repair is done";

    load(4);
    EXPECT_TRUE(shown("Mobile3")) << "the result screen shows the phone the child fixed";
    EXPECT_FALSE(shown("Mobile2"));
    EXPECT_EQ(errorCount(), 0);
}

using ThirdPhoneHint = WithThirdPhone<HintFixture>;

TEST_F(ThirdPhoneHint, TheHandLeadsThroughItsOwnDisplayAndPowerButton) { followTheHand(kThirdPhone); }

using ThirdPhoneKeys = WithThirdPhone<FocusFixture>;

TEST_F(ThirdPhoneKeys, KeysAloneTakeItFromTheChoiceToHome) {
    std::vector<std::string> scenes;
    rt().addLogSink([&](const std::string& line) {
        if (line.rfind("scene: ", 0) == 0) scenes.push_back(line.substr(7, 1));
    });
    playByKeys(kThirdPhone);
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 3);
    EXPECT_EQ(scenes, (std::vector<std::string>{"1", "2", "3", "4", "0"}));
    EXPECT_GT(logCount("on mobile3"), 0) << "its screen did not light up";
    EXPECT_EQ(errorCount(), 0);
}

using ThirdPhoneDemo = WithThirdPhone<DemoFixture>;

TEST_F(ThirdPhoneDemo, TheDemosThirdRoundPlaysIt) {
    EXPECT_TRUE(runDemo(3));
    EXPECT_EQ(chosen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scenes.size(), 15u);
    EXPECT_GT(logCount("on mobile3"), 0);
    expectCleanLog();
}

}  // namespace
}  // namespace pf
