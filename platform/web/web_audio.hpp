// The sound device on Web Audio: each clip comes from the game's synthesizer,
// handed to the page as 16-bit samples and kept there in an AudioBuffer. The
// page's audio context starts suspended and resumes on the first pointer-up,
// as touch browsers demand.
//
// The clips a scene uses are made in poll() once it loads: by the page's sound
// worker when it has one, so a long music clip never holds up a frame, else here,
// one a frame. A play asked for before its clip exists starts the moment it does.
// The page mixes as the game's own mixer does (platform/mixer.hpp): loops fade in,
// stops fade out, the music ducks under the effects, each sound has its place.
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

    int play(const std::string& clip, bool loop, bool music, float volume, float pan) override;
    void stop(int voice) override;
    void pauseAll(bool paused) override;
    void place(int voice, float pan) override;
    // The clips the loading scene uses are made next; the rest only when played. The page lets go of the clips
    // the scene does not use.
    void prepare(const std::vector<std::string>& clips) override;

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
        bool music = false;
        float pan = 0;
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
    std::vector<std::string> ahead_;  // the loading scene's clips, still to synthesize
};

}  // namespace pf
