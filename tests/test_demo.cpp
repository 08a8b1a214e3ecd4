// The demo plays the whole game by itself through the pointer queue, both phones.
#include "app/core/demo.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

using DemoTest = GameFixture;

TEST_F(DemoTest, TwoRoundsPlayEveryScenePhoneByPhoneAndEndOnTheMenu) {
    std::vector<std::string> scenes;
    std::vector<int> phones;
    rt().addLogSink([&](const std::string& line) {
        if (line.rfind("scene: ", 0) == 0) scenes.push_back(line.substr(7, 1));
        if (line == "scene: 2 Cleaning_Scene loaded") phones.push_back(GameManager::Instance().i_selectedMobile);
    });
    DemoPlayer demo(rt(), 2);
    // Two rounds take about five minutes of game time; ten are plenty.
    for (int frame = 0; frame < 60 * 600 && !demo.finished(); ++frame) {
        demo.beforeFrame();
        rt().frame();
        if (!devices.capture.pending.empty()) devices.capture.complete();  // the picture is written at once
    }
    EXPECT_TRUE(demo.finished());
    EXPECT_EQ(scenes, (std::vector<std::string>{"1", "2", "3", "4", "0", "1", "2", "3", "4", "0"}));
    EXPECT_EQ(phones, (std::vector<int>{1, 2}));
    EXPECT_EQ(logCount("btn visible"), 2);
    for (const std::string& line : rt().logLines()) {
        EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("demo: gave up", 0), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace pf
