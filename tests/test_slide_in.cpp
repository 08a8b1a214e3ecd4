// A tool grabbed while it still slides in and let go at once rests where it was grabbed; one whose rest is
// not wholly in view then glides on to where its slide was taking it, so the child can reach it again and
// the hand and the focus can show it. Every tool that slides in from off screen, grabbed in the first moments of its slide.
#include "game/guide.hpp"
#include "tests/game_fixture.hpp"
#include "tools/drag.hpp"

namespace pf {
namespace {

struct SlideIn {
    int scene;
    const char* button;  // the button that sends the tool in (enabled here, whatever came before)
    const char* tool;
    int framesIn;  // how long it has slid when it is grabbed
};

constexpr SlideIn kTools[] = {
    {2, "Cleaner_Button", "Cleaner", 24}, {2, "Cleaner_Button", "Cleaner", 6}, {2, "Towel_Button", "Towel", 20},
    {2, "Dryer_Button", "Dryer", 20},     {3, "jeck_button", "Jeck", 3},      {3, "Laser_Button", "Laser", 20},
    {3, "Plass_Button", "Plass", 12},
};

struct SlideInTest : GameFixture, ::testing::WithParamInterface<SlideIn> {};

bool whollyInView(GameObject& o) {
    Box b = o.renderer().bounds();
    return b.min.x >= -Camera::kHalfWidth && b.max.x <= Camera::kHalfWidth && b.min.y >= -Camera::kHalfHeight &&
           b.max.y <= Camera::kHalfHeight;
}

TEST_P(SlideInTest, AToolLetGoHalfOffScreenComesBackIntoView) {
    const SlideIn c = GetParam();
    GameManager::Instance().i_selectedMobile = 1;
    ASSERT_TRUE(rt().loadSceneNow(c.scene));
    seconds(3);
    tap("Box");
    seconds(3);
    object(c.button).button().enabled = true;
    tap(c.button);
    rt().frames(c.framesIn);
    GameObject& tool = object(c.tool);
    ASSERT_FALSE(whollyInView(tool)) << "grabbed too late to show the fault";
    pressAt(reachable(c.tool));
    rt().frames(2);
    release();
    rt().frame();
    ASSERT_NE(tool.tryGet<Drag>(), nullptr);
    seconds(3);
    EXPECT_TRUE(whollyInView(tool)) << "left at x " << tool.position().x;
    bool due = false;
    for (const StepTracker::Due& d : Guide::of(rt())->steps.due()) due = due || d.name == c.tool;
    EXPECT_TRUE(due) << "neither the hand nor the focus can show it";
    EXPECT_EQ(errorCount(), 0);
}

std::string toolName(const ::testing::TestParamInfo<SlideIn>& info) {
    return std::string(info.param.tool) + std::to_string(info.param.framesIn);
}

INSTANTIATE_TEST_SUITE_P(EveryToolThatSlidesIn, SlideInTest, ::testing::ValuesIn(kTools), toolName);

}  // namespace
}  // namespace pf
