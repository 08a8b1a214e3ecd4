// The sound device on SDL2_mixer. Every clip comes from the game's synthesizer,
// rendered on a worker thread at start-up (the music first) and handed to the
// mixer on the main thread as it is ready; a clip asked for before that starts
// the moment it exists. With no sound device every call is a quiet no-op.
//
//   SdlAudio audio(settings.musicVolume, settings.effectsVolume, settings.mute, log);
//   audio.open();          // once, after SDL_Init(SDL_INIT_AUDIO)
//   audio.poll();          // every frame, on the main thread
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.hpp"
#include "platform/synth.hpp"

struct Mix_Chunk;

namespace pf {

class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 24;
    using Log = std::function<void(const std::string&)>;

    SdlAudio(float musicVolume, float effectsVolume, bool muted, Log log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the mixer and starts synthesizing a copy of sounds; false (one log line) when there is no device.
    // inBackground false renders every clip before returning (tests); they still reach the mixer at poll().
    bool open(const SoundBook& sounds, bool inBackground = true);
    bool available() const { return open_; }
    // Main thread, once a frame: hands finished clips to the mixer and starts the plays waiting for them.
    void poll();
    bool allReady() const;

    // A voice handle: the channel in the low bits, that channel's play count above,
    // so stopping an old handle never halts a later sound on the same channel.
    int play(const std::string& clip, bool loop, bool music, float volume) override;
    void stop(int voice) override;
    void pauseAll(bool paused) override;  // the game's own pause

    void setMuted(bool muted);
    bool muted() const { return muted_; }
    void setSuspended(bool suspended);  // the window is minimised or in the background

private:
    static constexpr int kChannelBits = 5;
    static constexpr int kWaiting = (1 << kChannelBits) - 1;  // the "channel" of a play waiting for its clip

    struct Clip {
        std::vector<std::int16_t> frames;  // interleaved, in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Waiting {
        int id = 0;
        std::string clip;
        bool loop = false;
        bool music = false;
        float volume = 1;
    };
    struct Rendered {
        std::string name;  // empty when the worker itself failed
        std::vector<std::int16_t> frames;
        std::string error;  // why it could not be made; the clip then stays silent
    };

    int start(Clip& clip, bool loop, bool music, float volume);
    int channelVolume(bool music, float volume) const;
    void applyPause();
    void synthesizeAll(int rate, int channels);

    SoundBook sounds_;  // its own copy: the worker reads it while the game may already be gone

    float musicVolume_;
    float effectsVolume_;
    bool muted_;
    Log log_;
    bool open_ = false;
    bool startedSubsystem_ = false;
    bool gamePaused_ = false;
    bool suspended_ = false;
    bool mixerPaused_ = false;

    std::map<std::string, Clip> clips_;  // ready clips, by name
    std::vector<Waiting> waiting_;
    std::vector<std::string> wanted_;    // clips asked for before they exist; guarded by mutex_
    std::map<int, int> waitingStarted_;  // waiting id -> the voice it became
    int nextWaitingId_ = 1;
    int generation_[kChannels] = {};
    int baseVolume_[kChannels] = {};

    std::thread worker_;
    std::atomic<bool> quit_{false};
    mutable std::mutex mutex_;
    std::vector<Rendered> rendered_;  // finished by the worker, not yet handed to the mixer
};

}  // namespace pf
