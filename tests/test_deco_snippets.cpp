// The decorations written for the phone choice and the result screen
// (tests/snippets, to be appended to those scenes' objects) build cleanly and
// play: the clouds drift, the robot walks, and the soap rubs the fog away with a
// sparkle on each cleared patch.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "effects/path_effects.hpp"
#include "tests/fading_fixture.hpp"
#include "tools/drag_alpha_dec_multi.hpp"

namespace pf {
namespace {

std::string snippet(const std::string& scene) {
    std::ifstream in(std::filesystem::path(PF_SOURCE_DIR) / "tests" / "snippets" / (scene + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // The file is a JSON list; the fixture wants its items.
    return s.substr(s.find('[') + 1, s.rfind(']') - s.find('[') - 1);
}

using DecoSnippetTest = FadingFixture;

TEST_F(DecoSnippetTest, ThePhoneChoiceCloudsDriftLeft) {
    build(snippet("selection_scene"));
    Vec3 a = object("Cloud1").position();
    Vec3 b = object("Cloud2").position();
    rt->frames(600);
    EXPECT_LT(object("Cloud1").position().x, a.x - 1);
    EXPECT_LT(object("Cloud2").position().x, b.x - 1);
    EXPECT_EQ(object("Cloud1").position().y, a.y);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(DecoSnippetTest, TheSoapRubsEachFogPatchAwayWithASparkleAndComesBack) {
    build(snippet("final_scene"));
    GameObject& soap = object("soap");
    Vec3 home = soap.position();
    const char* fogs[] = {"Fog1", "Fog2", "Fog3", "Fog4"};
    for (const char* fog : fogs) {
        press(soap.position());
        EXPECT_TRUE(object("bubbles").particles().isPlaying()) << fog;
        drag(object(fog).position(), 52);  // 51 steps of 0.02 (single precision), then the completion
        EXPECT_LE(alpha(fog), 0.0f) << fog;
        EXPECT_TRUE(object("FogStars").particles().isPlaying()) << fog;
        Vec3 spark = object("Sparkle").position();
        EXPECT_NEAR(spark.x, object(fog).position().x, 1e-4) << fog;
        EXPECT_GT(object("Sparkle").localScale().x, 0) << fog << ": popping up";
        release();
        EXPECT_EQ(soap.position(), home) << fog;
        EXPECT_FALSE(object("bubbles").particles().isPlaying()) << fog;
        rt->frames(60);
        EXPECT_NEAR(object("Sparkle").localScale().x, 0, 1e-4) << fog << ": and gone again";
    }
    EXPECT_TRUE(soap.get<DragAlphaDECMulti>().chk4);
    EXPECT_EQ(errorCount(), 0) << rt->logLines().back();
}

TEST_F(DecoSnippetTest, TheRobotWalksAndTheHintSwings) {
    build(snippet("final_scene"));
    Vec3 robot = object("Robot").position();
    Vec3 hint = object("SoapHint").position();
    rt->frames(3 * 60);
    EXPECT_GT(object("Robot").position().x, robot.x + 1);
    EXPECT_FALSE(object("Robot").sprite().flipX);
    rt->frames(60);
    EXPECT_TRUE(object("Robot").sprite().flipX) << "turned at the far end";
    EXPECT_NE(object("SoapHint").position().x, hint.x);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
}  // namespace pf
