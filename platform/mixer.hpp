// The game's own channel mixer: mono clips (or streams, made as they play) placed
// in stereo, mixed to 16-bit stereo frames for the sound device. Loops fade in and
// every stop fades out, the music ducks under the effects, mute and pause ramp
// rather than cut, and a limiter keeps every sample under its ceiling, so nothing
// clicks.
//
//   Mixer mixer(44100);
//   int v = mixer.play(clip, {.loop = true, .music = true, .gain = 0.5f});
//   mixer.mix(frames, 1024);   // on the device's thread, under its lock
//   mixer.stop(v);
//
// It uses no SDL and no threads; the device calls it under its own lock. It works a block
// at a time, and only on the voices that sound.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/synth.hpp"

namespace pf {

using MonoSamples = std::vector<std::int16_t>;

struct MixerPlay {
    bool loop = false;
    bool music = false;  // ducked under the effects
    float gain = 1;
    float pan = 0;  // -1 left .. 1 right
};

class Mixer {
public:
    static constexpr int kVoices = 24;
    static constexpr float kMasterGain = 1.75f;     // the whole mix, loud enough for a tablet's small speaker
    static constexpr float kCeiling = 0.85f;       // -1.4 dBFS: the limiter's highest sample
    static constexpr float kDuckedMusic = 0.3f;    // the music under an effect, about -10 dB
    static constexpr double kLoopFade = 0.04;      // seconds a loop takes to come in
    static constexpr double kStopFade = 0.04;      // seconds any stopped sound takes to go
    static constexpr double kMasterFade = 0.03;    // mute and pause

    explicit Mixer(int sampleRate);

    // A voice handle (> 0), or -1 when every voice is busy or the clip is empty.
    int play(std::shared_ptr<const MonoSamples> clip, MixerPlay how);
    int playStream(std::unique_ptr<SoundStream> stream, MixerPlay how);  // the voice owns the stream
    void stop(int voice);  // fades out; a stale or unknown handle does nothing
    bool playing(int voice) const;
    int voicesPlaying() const;
    void setPan(int voice, float pan);

    void setMasterGain(float gain);  // 0 mutes; ramped
    void setPaused(bool paused);     // ramps down, then holds every voice where it is
    bool paused() const { return paused_; }
    float musicDuck() const { return duck_; }  // the music's present ducking gain, 1 when none

    // Fills frames stereo frames (left, right) at the sample rate given.
    void mix(std::int16_t* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const MonoSamples> clip;
        std::unique_ptr<SoundStream> stream;  // instead of a clip
        std::size_t at = 0;
        int handle = 0;
        MixerPlay how;
        float fade = 0;      // the voice's own fade gain
        float fadeStep = 0;  // per sample; negative while it goes
        bool stopping = false;
        float left = 1, right = 1;              // the gains each side now
        float toLeft = 1, toRight = 1;          // where a move across the field is heading
    };

    static void place(Voice& v);
    static std::size_t length(const Voice& v);
    int start(Voice v);
    void mixVoice(Voice& v, std::size_t frames);
    void limit(std::int16_t* out, std::size_t frames);
    Voice* find(int handle);
    const Voice* find(int handle) const;

    int rate_;
    std::vector<Voice> voices_;
    int nextHandle_ = 1;
    float master_ = 1, masterTarget_ = 1;
    float masterStep_;
    bool paused_ = false;
    float duck_ = 1;
    float duckDown_, duckUp_;  // per-sample smoothing toward the duck's target
    float limit_ = 1;          // the limiter's present gain
    float limitRelease_;
    float glide_;              // per-sample smoothing of a move across the field
    std::vector<float> left_, right_, masterRow_, duckRow_;
    std::vector<std::int16_t> streamRow_;  // a stream's next samples
};

}  // namespace pf
