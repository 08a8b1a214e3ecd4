// A third phone is one row of the phone table plus its objects: here they are
// copied from the black phone's in the real scene files under names of its own,
// and the phone goes through the phone choice, the cleaning and the repair.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "effects/looping_effects.hpp"
#include "game/phones.hpp"
#include "game/selection_scene.hpp"
#include "platform/scene.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "tests/repair_fixture.hpp"

namespace pf {
namespace {

const Phone kThirdPhone{3,
                        "ThirdMobileBtnAction",
                        {0.3f, 2.6f},
                        "Mobile3",
                        "Mobile3Inner",
                        "BrokenTrack3",
                        "LcdMobile3",
                        "LcdDrag3",
                        0.02536403f,
                        1,
                        3,
                        "On_Button3",
                        "On_Button3BtnAction",
                        [](GameObject& o) { o.add<scaleAim>(); },
                        "CorrectMobile3",
                        {"Time3", "text3", "Baar3", "Baar31"},
                        "on mobile3"};

// The black phone's objects and the third phone's names for them.
const std::map<std::string, std::string> kCopies = {
    {"Mobile2", "Mobile3"},           {"Mobile1InnerBlack", "Mobile3Inner"}, {"BrokenTrackBlack", "BrokenTrack3"},
    {"LcdMobile2", "LcdMobile3"},     {"On_Button1", "On_Button3"},         {"CorrectMobile2", "CorrectMobile3"},
    {"Time2", "Time3"},               {"text2", "text3"},                   {"Baar2", "Baar3"},
    {"Baar21", "Baar31"},
};
const std::map<std::string, std::string> kHandlers = {
    {"BlackMobileBtnAction", kThirdPhone.choose}, {"On_Button1BtnAction", kThirdPhone.powerStep}};

struct ThirdPhoneTest : RepairFixture {
    std::map<int, SceneDesc> scenes;

    void SetUp() override {
        phones.push_back(kThirdPhone);
        RepairFixture::SetUp();
        SceneCheck check{&game->registry(), &game->art()};
        for (int id : {1, 2, 3}) {
            std::string error;
            auto desc = loadSceneFile(game->sceneFile(id).string(), check, error);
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
            scenes[id] = *desc;
        }
        rt().setSceneSource([this](int id, std::string& error) -> std::unique_ptr<SceneDesc> {
            auto it = scenes.find(id);
            if (it == scenes.end()) {
                error = "no scene " + std::to_string(id);
                return nullptr;
            }
            return std::make_unique<SceneDesc>(it->second);
        });
    }
    void load(int id) {
        ASSERT_TRUE(rt().loadSceneNow(id));
        rt().frame();
    }
};

TEST_F(ThirdPhoneTest, ItIsChosenCleanedAndRepairedLikeTheOthers) {
    load(1);
    seconds(7);
    EXPECT_EQ(object("Mobile3").position(), (Vec3{0.3f, 2.6f, 0})) << "it springs in with the others";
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
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace pf
