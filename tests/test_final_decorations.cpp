// The result screen's play: the soap rubs each fog patch away with a sparkle,
// the robot walks to and fro, and the hand points at the soap.
#include "tests/game_fixture.hpp"
#include "tools/drag_alpha_dec_multi.hpp"

namespace pf {
namespace {

struct FinalDecorationsTest : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        // A failed load ends the set-up here, before a frame runs. The frame that follows lets the
        // scene's objects start before a test reads them.
        ASSERT_TRUE(rt().loadSceneNow(4));
        rt().frame();
    }
    float alpha(const char* name) { return object(name).sprite().color.a; }
};

TEST_F(FinalDecorationsTest, TheSoapRubsEachFogPatchAwayWithASparkleAndComesBack) {
    GameObject& soap = object("soap");
    // The place is taken before the first press and compared exactly after each release, so drift
    // over the four rounds would show.
    Vec3 home = soap.position();
    for (const char* fog : {"Fog1", "Fog2", "Fog3", "Fog4"}) {
        pressAt(soap.position());
        // The press alone starts the bubbles, before the soap touches a patch.
        rt().frame();
        EXPECT_TRUE(object("bubbles").particles().isPlaying()) << fog;
        moveTo(object(fog).position());
        rt().frames(52);  // 51 steps of 0.02 (single precision), then the completion
        // Alpha is not clamped: 51 steps of 0.02 add up to about 1.02, which leaves it slightly
        // below zero.
        EXPECT_LE(alpha(fog), 0.0f) << fog;
        EXPECT_TRUE(object("FogStars").particles().isPlaying()) << fog;
        EXPECT_NEAR(object("Sparkle").position().x, object(fog).position().x, 1e-4) << fog;
        EXPECT_GT(object("Sparkle").localScale().x, 0) << fog << ": popping up";
        release();
        rt().frame();
        EXPECT_EQ(soap.position(), home) << fog;
        EXPECT_FALSE(object("bubbles").particles().isPlaying()) << fog;
        rt().frames(60);
        EXPECT_NEAR(object("Sparkle").localScale().x, 0, 1e-4) << fog << ": and gone again";
    }
    EXPECT_TRUE(soap.get<DragAlphaDECMulti>().chk4);
    // The hint gets one more frame to notice that the last patch has gone.
    rt().frame();
    EXPECT_EQ(object("SoapHint").localScale(), (Vec3{0, 0, 0})) << "the hand stops once every fog is gone";
    Vec3 hint = object("SoapHint").position();
    rt().frames(60);
    EXPECT_EQ(object("SoapHint").position(), hint);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(FinalDecorationsTest, TheHandKeepsPointingWhileAnyFogIsLeft) {
    // Alpha is written directly, without rubbing, and one patch of the four stays opaque.
    for (const char* fog : {"Fog1", "Fog2", "Fog3"}) object(fog).sprite().color.a = 0;
    rt().frames(2);
    EXPECT_EQ(object("SoapHint").localScale(), (Vec3{1, 1, 1}));
}

TEST_F(FinalDecorationsTest, TheRobotStaysClearOfTheButtons) {
    // The button's edge is read once, so the check relies on the button standing still.
    const float homeLeft = object("Home_Button").renderer().bounds().min.x;
    // Ten seconds at 60 frames a second cover more than one turn of the robot. The right edge of
    // its picture counts, not its centre.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        rt().frame();
        ASSERT_LT(object("Robot").renderer().bounds().max.x, homeLeft) << "frame " << frame;
    }
}

TEST_F(FinalDecorationsTest, TheSoapAndItsHintAreNotInThePicture) {
    tap("Camera_Button");
    // tryFind does not return hidden objects, so null here means hidden for the picture.
    EXPECT_EQ(rt().tryFind("soap"), nullptr);
    EXPECT_EQ(rt().tryFind("SoapHint"), nullptr);
}

TEST_F(FinalDecorationsTest, TheRobotWalksAndTheHintSwings) {
    Vec3 robot = object("Robot").position();
    Vec3 hint = object("SoapHint").position();
    rt().frames(3 * 60);
    EXPECT_GT(object("Robot").position().x, robot.x + 1);
    EXPECT_FALSE(object("Robot").sprite().flipX);
    // The turn falls between the third and the fourth second.
    rt().frames(60);
    EXPECT_TRUE(object("Robot").sprite().flipX) << "turned at the far end";
    EXPECT_NE(object("SoapHint").position().x, hint.x);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace pf
