// The mixer-backed sound device on SDL's dummy audio driver: handles, clips
// that arrive late, volume, mute and pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/sdl/audio.hpp"
#include "tests/game_content.hpp"

namespace pf {
namespace {

// The two levels differ so that a test can tell which one a sound was scaled by: at full play
// volume, music comes out at 64 of the mixer's 128 and an effect at 102.
constexpr float kMusic = 0.5f;
constexpr float kEffects = 0.8f;

struct AudioTest : ::testing::Test {
    std::vector<std::string> log;
    std::unique_ptr<SdlAudio> audio;

    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the machine's real device
        // Zero flags start no SDL subsystem here; the tests leave opening the sound device to
        // open().
        ASSERT_EQ(SDL_Init(0), 0);
        audio = std::make_unique<SdlAudio>(kMusic, kEffects, false, [this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The device is destroyed while SDL is still up; SDL_Quit first would pull the audio away
        // from under its destructor.
        audio.reset();
        SDL_Quit();
    }
    // Renders every clip on this thread and hands them to the mixer: no waiting on a worker.
    void openReady() {
        ASSERT_TRUE(audio->open(gameSounds(), false));
        audio->poll();
        ASSERT_TRUE(audio->allReady());
    }
    // The low five bits of a handle are its mixer channel and the bits above tell apart sounds
    // that used the same one: handles 3 and 35 would both mean channel 3.
    static int channelOf(int voice) { return voice & 31; }
};

// Looping clips are used throughout: they never end on their own while a test looks.
TEST_F(AudioTest, AStaleHandleNeverStopsALaterSoundOnTheSameChannel) {
    openReady();
    int first = audio->play("spray", true, false, 1);
    ASSERT_GE(first, 0);
    audio->stop(first);
    int second = audio->play("spray", true, false, 1);
    ASSERT_GE(second, 0);
    ASSERT_EQ(channelOf(second), channelOf(first)) << "the freed channel is reused";
    ASSERT_NE(second, first);
    // The old handle names the same channel, so a stop that compared channels alone would silence
    // the second sound here.
    audio->stop(first);
    EXPECT_TRUE(Mix_Playing(channelOf(second)));
    audio->stop(second);
    EXPECT_FALSE(Mix_Playing(channelOf(second)));
}

TEST_F(AudioTest, APlayBeforeItsClipIsReadyStartsWhenItArrives) {
    ASSERT_TRUE(audio->open(gameSounds(), false));
    // Before poll() has handed the clips over, play() still returns a usable handle, not the -1 of
    // an unknown clip.
    int music = audio->play("music_menu", true, true, 1);
    int stopped = audio->play("towel", true, false, 1);
    ASSERT_GE(music, 0);
    ASSERT_GE(stopped, 0);
    audio->stop(stopped);  // stopped while it waited: it never starts
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio->poll();
    // Minus one counts the playing channels: the music started and the stopped towel did not.
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio->stop(music);  // the handle from before still reaches the sound
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioTest, VolumeFollowsTheKindOfSoundAndMuteSilencesEverythingUntilUnmuted) {
    openReady();
    int music = channelOf(audio->play("music_menu", true, true, 1.0f));
    int hum = channelOf(audio->play("dryer", true, false, 0.5f));
    // A volume of -1 asks without setting. Fractions are dropped, so the 51.2 of the hum reads as
    // 51.
    EXPECT_EQ(Mix_Volume(music, -1), 64);  // 1 x 0.5 x 128
    EXPECT_EQ(Mix_Volume(hum, -1), 51);    // 0.5 x 0.8 x 128
    audio->setMuted(true);
    // Started while muted, it is silent at once but keeps its own level: unmuting gives 1 x 0.8 x
    // 128, or 102.
    int late = channelOf(audio->play("laser", true, false, 1.0f));
    for (int c : {music, hum, late}) EXPECT_EQ(Mix_Volume(c, -1), 0);
    audio->setMuted(false);
    EXPECT_EQ(Mix_Volume(music, -1), 64);
    EXPECT_EQ(Mix_Volume(hum, -1), 51);
    EXPECT_EQ(Mix_Volume(late, -1), 102);
}

TEST_F(AudioTest, PauseHoldsEveryChannelUntilBothTheGameAndTheWindowLetGo) {
    openReady();
    audio->play("music_menu", true, true, 1);
    audio->setSuspended(true);
    int during = channelOf(audio->play("spray", true, false, 1));
    EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started while paused waits too";
    // The second hold is set before the first is let go, so the count of 2 below shows that
    // releasing one hold is not enough.
    audio->pauseAll(true);
    audio->setSuspended(false);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->pauseAll(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    // The mixer counts a paused channel as playing, so this shows that the sound was not dropped;
    // the count above shows that it resumed.
    EXPECT_TRUE(Mix_Playing(during));
}

TEST_F(AudioTest, AnUnknownClipIsOneLogLineAndNoSound) {
    openReady();
    EXPECT_EQ(audio->play("trumpet", false, false, 1), -1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "sound: no clip named \"trumpet\"");
}

TEST(AudioWithoutDevice, RunsSilent) {
    // No fixture here, since its SetUp would put the dummy driver back.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    std::vector<std::string> log;
    {
        SdlAudio audio(1, 1, false, [&](const std::string& l) { log.push_back(l); });
        EXPECT_FALSE(audio.open(gameSounds()));
        audio.poll();
        EXPECT_EQ(audio.play("tap", false, false, 1), -1);
        // With no device these calls must do nothing and add nothing to the log, even for a handle
        // that was never given out.
        audio.stop(5);
        audio.pauseAll(true);
        audio.setMuted(true);
    }
    SDL_Quit();
    // Counted after the device is gone, so a line logged by its destructor would fail the test
    // too.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("sound: no audio device (", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("); the game runs silent"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace pf
