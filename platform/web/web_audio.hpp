// The sound device on Web Audio: each clip comes from the game's synthesizer,
// handed to the page as 16-bit samples and kept there in an AudioBuffer. The
// page's audio context starts suspended and resumes on the first pointer-up,
// as touch browsers demand.
//
// The clips are made in poll(), after the first frame: by the page's sound worker
// when it has one, so a long music clip never holds up a frame, else here, one a
// frame. A play asked for before its clip exists starts the moment it does.
//
//   WebAudio audio(settings.musicVolume, settings.effectsVolume, settings.mute);
//   audio.poll();   // once a frame, after it is drawn
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/services.hpp"
#include "platform/synth.hpp"

namespace pf {

class WebAudio : public AudioDevice {
public:
    WebAudio(float musicVolume, float effectsVolume, bool muted);

    int play(const std::string& clip, bool loop, bool music, float volume) override;
    void stop(int voice) override;
    void pauseAll(bool paused) override;

    // The clips it may play: a copy of the game's (none until then).
    void useSounds(const SoundBook& sounds) { sounds_ = sounds; }
    void poll();
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    void setSuspended(bool suspended);  // the page is hidden

private:
    struct Waiting {
        int voice = 0;
        std::string clip;
        bool loop = false;
        float gain = 1;
    };

    void send(const std::string& clip);  // synthesizes the clip and hands it to the page
    void applyPause();

    float musicVolume_;
    float effectsVolume_;
    bool muted_;
    bool gamePaused_ = false;
    bool suspended_ = false;
    bool worker_;  // the page synthesizes in its sound worker
    int nextVoice_ = 1;
    std::set<std::string> sent_;
    std::vector<Waiting> waiting_;
    SoundBook sounds_;
    std::size_t ahead_ = 0;  // the next clip name to synthesize ahead
};

}  // namespace pf
