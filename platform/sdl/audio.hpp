// The sound device: the game's own mixer (platform/mixer.hpp) on SDL's audio
// device. Every clip comes from the game's synthesizer, made on a worker thread
// when a scene that uses it loads (or when it is first played), kept as 16-bit
// mono, and let go when a later scene no longer uses it. The music is not kept
// whole: each play gets a stream, set up on the worker and made a block at a time
// as the device plays it. A play asked for before its clip exists starts the moment
// it does. With no sound device every call is a quiet no-op.
//
//   SdlAudio audio(settings.musicVolume, settings.effectsVolume, settings.mute, log);
//   audio.open(sounds);    // once, after SDL_Init
//   audio.poll();          // every frame, on the main thread
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/mixer.hpp"
#include "platform/services.hpp"
#include "platform/synth.hpp"

namespace pf {

class SdlAudio : public AudioDevice {
public:
    using Log = std::function<void(const std::string&)>;
    SdlAudio(float musicVolume, float effectsVolume, bool muted, Log log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device and starts the synthesizer's worker on a copy of sounds; false (one log line) when there
    // is no device. inBackground false makes each clip on the calling thread as it is asked for (tests).
    bool open(const SoundBook& sounds, bool inBackground = true);
    bool available() const { return device_ != 0; }
    // Main thread, once a frame: takes the clips the worker made and starts the plays waiting for them.
    void poll();
    // Nothing asked for is still being made.
    bool allReady() const;

    int play(const std::string& clip, bool loop, bool music, float volume, float pan) override;
    void stop(int voice) override;
    void pauseAll(bool paused) override;  // the game's own pause
    void place(int voice, float pan) override;
    void prepare(const std::vector<std::string>& clips) override;

    void setMuted(bool muted);
    bool muted() const { return muted_; }
    void setSuspended(bool suspended);  // the window is minimised or in the background

    // What the mixer holds, for tests: voices sounding, clips kept and their bytes.
    int voicesPlaying() const;
    bool playing(int voice) const;
    bool mixerPaused() const;
    std::size_t clipsKept() const { return clips_.size(); }
    std::size_t clipBytes() const;
    // Mixes frames of stereo on the calling thread, as the device would (tests on SDL's dummy driver).
    void mixNow(std::int16_t* out, int frames);

private:
    static constexpr int kWaitingBase = 1 << 30;  // handles of plays waiting for their clip start here

    struct Waiting {
        int id = 0;
        std::string clip;
        MixerPlay how;
    };
    struct Made {
        std::string name;
        std::shared_ptr<const MonoSamples> samples;
        std::unique_ptr<SoundStream> stream;  // instead, for one play of a streamed clip
        std::string error;                    // why it could not be made; the clip then stays silent
    };

    static void SDLCALL fill(void* self, Uint8* stream, int bytes);
    void want(const std::string& clip, bool first);
    void work();
    Made make(const std::string& name) const;
    void take(Made made);
    void startStream(Made made);
    int mixerVoice(int voice) const;
    void applyPause();
    float gainOf(bool music, float volume) const;

    SoundBook sounds_;  // its own copy: the worker reads it while the game may already be gone
    float musicVolume_;
    float effectsVolume_;
    bool muted_;
    Log log_;
    SDL_AudioDeviceID device_ = 0;
    bool startedSubsystem_ = false;
    bool background_ = true;
    bool gamePaused_ = false;
    bool suspended_ = false;
    std::unique_ptr<Mixer> mixer_;  // read by the device's thread under SDL_LockAudioDevice

    std::map<std::string, std::shared_ptr<const MonoSamples>> clips_;  // ready clips, by name
    std::vector<std::string> scene_;                                   // the clips the present scene uses
    std::vector<Waiting> waiting_;
    std::map<int, int> waitingStarted_;  // waiting id -> the mixer voice it became
    int nextWaitingId_ = 1;

    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;              // guarded by mutex_
    std::deque<std::string> asked_;  // clips for the worker to make, next first; guarded by mutex_
    std::vector<std::string> pending_;  // asked and not yet taken (main thread)
    std::vector<Made> made_;            // finished by the worker, not yet taken; guarded by mutex_
};

}  // namespace pf
