#include "platform/web/web_audio.hpp"

#include <emscripten.h>

#include "platform/synth.hpp"

EM_JS(void, pf_js_clip, (const char* name, const short* samples, int count, int rate),
      { pfWeb.clip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate); });
EM_JS(void, pf_js_play, (int voice, const char* name, int loop, float gain),
      { pfWeb.play(voice, UTF8ToString(name), !!loop, gain); });
EM_JS(void, pf_js_stop, (int voice), { pfWeb.stop(voice); });
EM_JS(void, pf_js_gain, (float gain), { pfWeb.masterGain(gain); });
EM_JS(void, pf_js_pause, (int paused), { pfWeb.pauseSound(!!paused); });

namespace pf {

WebAudio::WebAudio(float musicVolume, float effectsVolume, bool muted)
    : musicVolume_(musicVolume), effectsVolume_(effectsVolume), muted_(muted) {
    pf_js_gain(muted_ ? 0.0f : 1.0f);
}

void WebAudio::send(const std::string& clip) {
    SoundClip c = synthesize(clip);
    pf_js_clip(clip.c_str(), c.samples.data(), static_cast<int>(c.samples.size()), c.sampleRate);
    sent_.insert(clip);
}

int WebAudio::play(const std::string& clip, bool loop, bool music, float volume) {
    if (!knownSound(clip)) return -1;
    int voice = nextVoice_++;
    float gain = volume * (music ? musicVolume_ : effectsVolume_);
    if (sent_.count(clip))
        pf_js_play(voice, clip.c_str(), loop ? 1 : 0, gain);
    else
        waiting_.push_back({voice, clip, loop, gain});
    return voice;
}

void WebAudio::stop(int voice) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->voice == voice) {
            waiting_.erase(it);
            return;
        }
    }
    if (voice > 0) pf_js_stop(voice);
}

void WebAudio::pauseAll(bool paused) {
    gamePaused_ = paused;
    applyPause();
}

void WebAudio::setSuspended(bool suspended) {
    suspended_ = suspended;
    applyPause();
}

void WebAudio::applyPause() { pf_js_pause(gamePaused_ || suspended_ ? 1 : 0); }

void WebAudio::setMuted(bool muted) {
    muted_ = muted;
    pf_js_gain(muted_ ? 0.0f : 1.0f);
}

// One clip a frame: the first a play waits for, else the next of the game's sounds, ahead of need.
void WebAudio::poll() {
    const std::vector<std::string>& names = soundNames();
    while (ahead_ < names.size() && sent_.count(names[ahead_])) ++ahead_;
    if (!waiting_.empty())
        send(waiting_.front().clip);
    else if (ahead_ < names.size())
        send(names[ahead_++]);
    std::vector<Waiting> still;
    for (Waiting& w : waiting_) {
        if (sent_.count(w.clip))
            pf_js_play(w.voice, w.clip.c_str(), w.loop ? 1 : 0, w.gain);
        else
            still.push_back(std::move(w));
    }
    waiting_.swap(still);
}
}  // namespace pf
