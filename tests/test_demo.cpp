// The demo plays the whole game by itself through the pointer queue, both phones.
#include "tests/demo_fixture.hpp"

namespace pf {
namespace {

using DemoTest = DemoFixture;

TEST_F(DemoTest, TwoRoundsPlayEveryScenePhoneByPhoneAndEndOnTheMenu) {
    // Two rounds take about five minutes of game time.
    EXPECT_TRUE(runDemo(2));
    EXPECT_EQ(scenes, (std::vector<std::string>{"1", "2", "3", "4", "0", "1", "2", "3", "4", "0"}));
    EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
    EXPECT_EQ(logCount("btn visible"), 2);
    expectCleanLog();
}

}  // namespace
}  // namespace pf
