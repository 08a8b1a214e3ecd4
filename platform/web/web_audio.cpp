#include "platform/web/web_audio.hpp"

#include <emscripten.h>

#include <stdexcept>

#include "platform/synth.hpp"

EM_JS(void, pf_js_clip, (const char* name, const short* samples, int count, int rate), {
    pfWeb.clip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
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

bool WebAudio::ensure(const std::string& clip) {
    if (sent_.count(clip)) return true;
    if (!knownSound(clip)) return false;
    SoundClip c = synthesize(clip);
    pf_js_clip(clip.c_str(), c.samples.data(), static_cast<int>(c.samples.size()), c.sampleRate);
    sent_.insert(clip);
    return true;
}

int WebAudio::play(const std::string& clip, bool loop, bool music, float volume) {
    if (!ensure(clip)) return -1;
    int voice = nextVoice_++;
    pf_js_play(voice, clip.c_str(), loop ? 1 : 0, volume * (music ? musicVolume_ : effectsVolume_));
    return voice;
}

void WebAudio::stop(int voice) {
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

// One clip a frame, so no frame waits long on the synthesizer and the clips are there when asked for.
void WebAudio::poll() {
    const std::vector<std::string>& names = soundNames();
    while (ahead_ < names.size() && sent_.count(names[ahead_])) ++ahead_;
    if (ahead_ < names.size()) ensure(names[ahead_++]);
}

}  // namespace pf
