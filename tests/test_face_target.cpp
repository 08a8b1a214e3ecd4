// The spray and the dryer face the phone from whichever side they are held, and their mist and
// air leave their nozzle towards it.
#include <string>

#include "platform/particles.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

// Loads scene 2 on top of the common game setup and runs one frame before the tools are moved.
struct FaceTargetTest : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(rt().loadSceneNow(2));
        rt().frame();
    }
};

TEST_F(FaceTargetTest, AToolHeldOnEitherSideOfThePhoneFacesItAndItsEffectGoesTowardsIt) {
    struct Case {
        const char* tool;
        const char* effect;
        float x;  // the phone's face is round x = -0.5
        // Unmirrored, the tools point left: at 1.2 the spray is right of the phone and keeps its
        // picture, at -2.4 it is left of it and must be flipped.
        bool mirrored;
    };
    const Case cases[] = {
        {"Cleaner", "Drops", 1.2f, false},
        {"Cleaner", "Drops", -2.4f, true},
        {"Dryer", "DryerParticles", 2.5f, false},
        {"Dryer", "DryerParticles", -3.5f, true},
    };
    for (const Case& c : cases) {
        GameObject& tool = object(c.tool);
        GameObject& effect = object(c.effect);
        // Both cases of a tool share one effect, so particles left from the other side would fly
        // the wrong way and spoil the count.
        effect.particles().system().clear();
        tool.setPosition({c.x, -0.2f, 0});
        effect.particles().play();
        rt().frames(20);
        std::string where = std::string(c.tool) + " at x " + std::to_string(c.x);
        EXPECT_EQ(tool.sprite().flipX, c.mirrored) << where;
        // Multiplying by side lets one comparison serve both sides: at x 1.2 side is -1, so the
        // check asks for a nozzle left of 1.2.
        float side = c.mirrored ? 1.0f : -1.0f;  // towards the phone
        EXPECT_GT(effect.position().x * side, tool.position().x * side)
            << where << ": the nozzle is on the phone's side";
        EXPECT_LT(tool.collider().worldCentre(tool).x * side, tool.position().x * side + 0.01f)
            << where << ": the body the finger holds is behind the nozzle";
        const auto& live = effect.particles().system().particles();
        ASSERT_FALSE(live.empty()) << where;
        // Counts strictly, so a particle with no sideways speed fails the case too.
        int towards = 0;
        for (const Particle& p : live) towards += p.velocity.x * side > 0;
        EXPECT_EQ(towards, static_cast<int>(live.size())) << where << ": every particle heads for the phone";
        effect.particles().stop();
    }
}

}  // namespace
}  // namespace pf
