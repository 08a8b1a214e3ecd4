// The muted sign: shown only while muted, kept across scenes, and a tap on it is the way back to sound.
#include "app/core/muted_sign.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

using MutedSignTest = GameFixture;

TEST_F(MutedSignTest, ShowsWhileMutedAcrossScenesAndATapTurnsTheSoundBackOn) {
    bool muted = true;
    int taps = 0;
    MutedSign sign(rt(), [&] {
        ++taps;
        muted = !muted;
    });
    sign.show(muted);
    rt().frames(2);
    rt().loadScene(3);
    rt().frames(3);
    GameObject& shown = object("MutedSign");
    EXPECT_GT(shown.localScale().x, 0.3f);
    tap("MutedSign");
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(muted);
    sign.show(muted);
    EXPECT_EQ(shown.localScale(), (Vec3{0, 0, 0}));
    // Hidden, it takes no tap: what lies below gets it.
    tap("MutedSign");
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(MutedSignTest, NotMutedMakesNoObject) {
    MutedSign sign(rt(), [] {});
    sign.show(false);
    rt().frames(2);
    EXPECT_EQ(rt().tryFind("MutedSign"), nullptr);
}

}  // namespace
}  // namespace pf
