// Where the sounds come from and which a scene makes ready: a tap sounds on the
// side of the screen it lands on, a loop follows the finger, the music comes from
// the middle, and each scene as it loads names its own clips to the device (a
// family by its members).
#include <algorithm>

#include "game/sounds.hpp"
#include "tests/game_content.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

using SoundPlacing = GameFixture;

TEST_F(SoundPlacing, ATapSoundsOnItsSideOfTheScreen) {
    struct Case {
        const char* button;
        float sign;
    };
    for (const Case c : {Case{"Mobile1", -1}, Case{"Mobile2", 1}}) {
        ASSERT_TRUE(rt().loadSceneNow(1));
        seconds(7);  // the loading card, then the phones spring in
        devices.audio.voices.clear();
        tap(c.button);
        auto tapped = std::find_if(devices.audio.voices.rbegin(), devices.audio.voices.rend(),
                                   [](const NullAudio::Voice& v) { return v.clip == kButtonSound; });
        ASSERT_NE(tapped, devices.audio.voices.rend()) << c.button;
        EXPECT_GT(tapped->pan * c.sign, 0.1f) << c.button;
        EXPECT_LE(std::abs(tapped->pan), 0.6f) << "never hard to one side";
    }
}

TEST_F(SoundPlacing, TheMusicSoundsFromTheMiddle) {
    int music = 0;
    for (const NullAudio::Voice& v : devices.audio.voices) {
        if (!v.music) continue;
        ++music;
        EXPECT_EQ(v.pan, 0.0f);
    }
    EXPECT_EQ(music, 1);
}

TEST_F(SoundPlacing, ALoopFollowsTheFingerAcrossTheScreen) {
    ASSERT_TRUE(rt().loadSceneNow(2));
    seconds(1);
    GameObject& spray = object("SpraySound");
    spray.audio().loop = true;
    pressAt({-5, 0, 0});
    rt().frame();
    spray.audio().play();
    rt().frame();
    const float left = devices.audio.voices.back().pan;
    moveTo({5, 0, 0});
    rt().frames(2);
    EXPECT_LT(left, -0.2f);
    EXPECT_GT(devices.audio.voices.back().pan, 0.2f);
    release();
}

TEST_F(SoundPlacing, EachSceneNamesItsOwnClipsAsItLoads) {
    ASSERT_TRUE(rt().loadSceneNow(2));
    ASSERT_FALSE(devices.audio.prepared.empty());
    const std::vector<std::string>& cleaning = devices.audio.prepared.back();
    auto has = [&](const std::string& clip) { return std::count(cleaning.begin(), cleaning.end(), clip) == 1; };
    for (const char* clip : {"spray", "towel", "dryer", kButtonSound, kRefusedSound}) EXPECT_TRUE(has(clip)) << clip;
    for (const std::string& member : gameSounds().members(kSuccessSound)) EXPECT_TRUE(has(member)) << member;
    EXPECT_FALSE(has(kSuccessSound)) << "a family is named by its clips";
    EXPECT_FALSE(has("laser")) << "the repair's own";
}

}  // namespace
}  // namespace pf
