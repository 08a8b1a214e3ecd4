// The sound device on SDL's dummy audio driver: clips made when a scene asks,
// kept mono and let go after; late clips, handles, mute and pause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/audio.hpp"
#include "tests/game_content.hpp"

namespace pf {

namespace {

struct AudioTest : ::testing::Test {
    std::vector<std::string> log;
    std::unique_ptr<SdlAudio> audio;

    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // never the machine's real device
        ASSERT_EQ(SDL_Init(0), 0);
        audio = std::make_unique<SdlAudio>(0.5f, 0.8f, false, [this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        audio.reset();
        SDL_Quit();
    }
    // Clips are made on this thread as they are asked for: no waiting on a worker.
    void openHere() { ASSERT_TRUE(audio->open(gameSounds(), false)); }
    // The loudest sample of the next frames the mixer makes.
    int loudest(int frames) {
        std::vector<std::int16_t> out(std::size_t(frames) * 2);
        audio->mixNow(out.data(), frames);
        int peak = 0;
        for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
};

TEST_F(AudioTest, AStoppedHandleNeverStopsALaterSound) {
    openHere();
    int first = audio->play("spray", true, false, 1, 0);
    ASSERT_GT(first, 0);
    audio->stop(first);
    int second = audio->play("spray", true, false, 1, 0);
    ASSERT_NE(second, first);
    audio->stop(first);
    EXPECT_TRUE(audio->playing(second));
    audio->stop(second);
    EXPECT_FALSE(audio->playing(second));
}

TEST_F(AudioTest, APlayBeforeItsClipIsMadeStartsWhenTheWorkerHandsItOver) {
    ASSERT_TRUE(audio->open(gameSounds()));
    int music = audio->play("music_menu", true, true, 1, 0);
    int stopped = audio->play("towel", true, false, 1, 0);
    ASSERT_GT(music, 0);
    ASSERT_GT(stopped, 0);
    audio->stop(stopped);  // stopped while it waited: it never starts
    EXPECT_EQ(audio->voicesPlaying(), 0);
    // The worker makes them in its own time; this waits for its answer, not for a length of time.
    for (int i = 0; i < 20000 && !audio->allReady(); ++i) {
        SDL_Delay(1);
        audio->poll();
    }
    ASSERT_TRUE(audio->allReady());
    EXPECT_EQ(audio->voicesPlaying(), 1);
    EXPECT_TRUE(audio->playing(music)) << "the handle from before reaches the sound";
    audio->stop(music);
    EXPECT_EQ(audio->voicesPlaying(), 0);
}

TEST_F(AudioTest, AScenesClipsAreMadeAsItLoadsKeptMonoAndLetGoWhenTheNextDoesNotUseThem) {
    openHere();
    EXPECT_EQ(audio->clipsKept(), 0u) << "nothing is made before a scene asks";
    audio->prepare({"tap", "spray", "towel"});
    EXPECT_EQ(audio->clipsKept(), 3u);
    const SoundBook& book = gameSounds();
    std::size_t mono = 0;
    for (const char* c : {"tap", "spray", "towel"}) mono += std::size_t(std::llround(book.seconds(c) * 44100)) * 2;
    EXPECT_EQ(audio->clipBytes(), mono) << "16-bit mono, one copy";
    int towel = audio->play("towel", true, false, 1, 0);
    audio->prepare({"tap", "laser"});
    EXPECT_EQ(audio->clipsKept(), 3u) << "spray goes; the towel, still sounding, stays";
    EXPECT_TRUE(audio->playing(towel));
    audio->stop(towel);
    loudest(4410);  // its fade runs out and the mixer lets go
    audio->prepare({"tap"});
    EXPECT_EQ(audio->clipsKept(), 1u);
}

TEST_F(AudioTest, MuteSilencesEverythingAndUnmuteBringsItBack) {
    openHere();
    audio->play("music_menu", true, true, 1, 0);
    audio->play("dryer", true, false, 1, 0.5f);
    loudest(4410);
    EXPECT_GT(loudest(4410), 300);
    audio->setMuted(true);
    audio->play("laser", true, false, 1, 0);
    loudest(4410);  // the mute ramps down
    EXPECT_EQ(loudest(4410), 0);
    audio->setMuted(false);
    loudest(4410);
    EXPECT_GT(loudest(4410), 300);
}

TEST_F(AudioTest, PauseHoldsEveryVoiceUntilBothTheGameAndTheWindowLetGo) {
    openHere();
    audio->play("music_menu", true, true, 1, 0);
    audio->setSuspended(true);
    int during = audio->play("spray", true, false, 1, 0);
    EXPECT_TRUE(audio->mixerPaused());
    audio->pauseAll(true);
    audio->setSuspended(false);
    EXPECT_TRUE(audio->mixerPaused());
    audio->pauseAll(false);
    EXPECT_FALSE(audio->mixerPaused());
    EXPECT_TRUE(audio->playing(during));
    EXPECT_EQ(audio->voicesPlaying(), 2);
}

TEST_F(AudioTest, AnUnknownClipIsOneLogLineAndNoSound) {
    openHere();
    EXPECT_EQ(audio->play("trumpet", false, false, 1, 0), -1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "sound: no clip named \"trumpet\"");
}

TEST(AudioWithoutDevice, RunsSilent) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    std::vector<std::string> log;
    {
        SdlAudio audio(1, 1, false, [&](const std::string& l) { log.push_back(l); });
        EXPECT_FALSE(audio.open(gameSounds()));
        audio.poll();
        audio.prepare({"tap"});
        EXPECT_EQ(audio.play("tap", false, false, 1, 0), -1);
        audio.stop(5);
        audio.place(5, 1);
        audio.pauseAll(true);
        audio.setMuted(true);
    }
    SDL_Quit();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("sound: no audio device (", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("); the game runs silent"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace pf
