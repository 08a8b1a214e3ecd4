/*
 * Plays clips by calling the page's pfWeb object through small JavaScript functions. A play gets
 * its voice number at once; if its clip has been sent the page starts it, otherwise it waits until
 * poll() has sent the clip. prepare() queues a scene's clips for that same poll(), and sent_ tells
 * all of them which clips need no further sending. Music and effects volumes are worked into the
 * gain when a play is asked for, while mute and pause act on the page as a whole.
 */
#include "platform/web/web_audio.hpp"

#include <emscripten.h>

#include <algorithm>
#include <iterator>

#include "platform/mixer.hpp"
#include "platform/synth.hpp"

// HEAP16 counts in 16-bit units, hence the shift: byte address 1000 is element 500. subarray is a
// view of the program's memory, and send() frees the samples on return, so the page must copy them
// during the call.
EM_JS(void, pf_js_clip, (const char* name, const short* samples, int count, int rate),
      { pfWeb.clip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate); });
EM_JS(int, pf_js_has_worker, (), { return pfWeb.soundWorker() ? 1 : 0; });
EM_JS(void, pf_js_request, (const char* name), { pfWeb.requestClip(UTF8ToString(name)); });
EM_JS(int, pf_js_forget, (const char* name), { return pfWeb.forgetClip(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, pf_js_play, (int voice, const char* name, int loop, float gain, int music, float pan),
      { pfWeb.play(voice, UTF8ToString(name), !!loop, gain, !!music, pan); });
EM_JS(void, pf_js_place, (int voice, float pan), { pfWeb.place(voice, pan); });
EM_JS(void, pf_js_mix, (float ducked, float loopFade, float stopFade, float masterFade),
      { pfWeb.mixSettings(ducked, loopFade, stopFade, masterFade); });
EM_JS(void, pf_js_stop, (int voice), { pfWeb.stop(voice); });
EM_JS(void, pf_js_gain, (float gain), { pfWeb.masterGain(gain); });
EM_JS(void, pf_js_pause, (int paused), { pfWeb.pauseSound(!!paused); });

namespace pf {

WebAudio::WebAudio(float musicVolume, float effectsVolume, bool muted)
    : musicVolume_(musicVolume), effectsVolume_(effectsVolume), muted_(muted), worker_(pf_js_has_worker() != 0) {
    pf_js_mix(Mixer::kDuckedMusic, float(Mixer::kLoopFade), float(Mixer::kStopFade), float(Mixer::kMasterFade));
    pf_js_gain(muted_ ? 0.0f : Mixer::kMasterGain);
}

// With a worker a clip counts as sent once it is requested, before its samples exist, so holding
// back an early play is then the page's task.
void WebAudio::send(const std::string& clip) {
    sent_.insert(clip);
    if (worker_) {
        pf_js_request(clip.c_str());
        return;
    }
    SoundClip c = sounds_.synthesize(clip);
    pf_js_clip(clip.c_str(), c.samples.data(), static_cast<int>(c.samples.size()), c.sampleRate);
}

int WebAudio::play(const std::string& clip, bool loop, bool music, float volume, float pan) {
    // Real voices count up from 1, so -1 matches none of them, and stop() and place() pass only
    // positive numbers on to the page.
    if (!sounds_.knows(clip)) return -1;
    int voice = nextVoice_++;
    float gain = volume * (music ? musicVolume_ : effectsVolume_);
    if (sent_.count(clip))
        pf_js_play(voice, clip.c_str(), loop ? 1 : 0, gain, music ? 1 : 0, pan);
    else
        waiting_.push_back({voice, clip, loop, gain, music, pan});
    return voice;
}

void WebAudio::place(int voice, float pan) {
    for (Waiting& w : waiting_)
        if (w.voice == voice) w.pan = pan;
    if (voice > 0) pf_js_place(voice, pan);
}

// A clip the new scene does not use goes, unless it still sounds (the music playing on) or a play waits for it: the
// page keeps it then, and a later scene that names it again finds it made.
void WebAudio::prepare(const std::vector<std::string>& clips) {
    auto used = [&](const std::string& c) { return std::find(clips.begin(), clips.end(), c) != clips.end(); };
    // The page is asked only about clips the scene does not use, and a name leaves sent_ only when
    // the page agrees to let it go; otherwise a clip it still holds would be made again.
    for (auto it = sent_.begin(); it != sent_.end();)
        it = !used(*it) && pf_js_forget(it->c_str()) ? sent_.erase(it) : std::next(it);
    ahead_.clear();
    for (const std::string& c : clips)
        if (!sent_.count(c) && sounds_.knows(c) && std::find(ahead_.begin(), ahead_.end(), c) == ahead_.end())
            ahead_.push_back(c);
}

void WebAudio::stop(int voice) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->voice == voice) {
            // The page was never given this voice, so dropping the waiting play is all there is to
            // do.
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

// The two reasons to pause are kept apart so that showing the page again does not resume a game
// that is itself paused.
void WebAudio::applyPause() { pf_js_pause(gamePaused_ || suspended_ ? 1 : 0); }

void WebAudio::setMuted(bool muted) {
    muted_ = muted;
    pf_js_gain(muted_ ? 0.0f : Mixer::kMasterGain);
}

// With the page's sound worker every clip wanted is asked for at once, the ones a play waits for first; without
// it the synthesizer runs here, one clip a frame: the first a play waits for, else the next the scene uses.
void WebAudio::poll() {
    do {
        // A clip queued here may have been sent meanwhile because a play was waiting for it.
        ahead_.erase(std::remove_if(ahead_.begin(), ahead_.end(), [&](const std::string& c) { return sent_.count(c) > 0; }),
                     ahead_.end());
        if (!waiting_.empty() && !sent_.count(waiting_.front().clip)) {
            send(waiting_.front().clip);
        } else if (!ahead_.empty()) {
            send(ahead_.front());
            ahead_.erase(ahead_.begin());
        }
        // One sent clip releases every play waiting for it, in the order asked: with plays of A,
        // B, A and no worker, this frame starts both A's and the next one B.
        std::vector<Waiting> still;
        for (Waiting& w : waiting_) {
            if (sent_.count(w.clip))
                pf_js_play(w.voice, w.clip.c_str(), w.loop ? 1 : 0, w.gain, w.music ? 1 : 0, w.pan);
            else
                still.push_back(std::move(w));
        }
        waiting_.swap(still);
    } while (worker_ && (!ahead_.empty() || !waiting_.empty()));
}

}  // namespace pf
