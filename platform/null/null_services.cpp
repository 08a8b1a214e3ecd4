/*
 * Keeps bounded logs of the sounds, clip lists and links asked for, and settles pretend adverts
 * and captures on demand. Voice handles rise along the list, which lets stop and place find an
 * entry by binary search. Showing an advert spends the flag that said it was loaded, and captures
 * wait in a queue until complete answers them.
 */
#include "platform/null/null_services.hpp"

#include <algorithm>

namespace pf {

int NullAudio::play(const std::string& clip, bool loop, bool music, float, float pan) {
    if (voices.size() >= kKeptVoices) {
        voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.playing; }),
                     voices.end());
        // If all 4096 voices are still playing, the pass above frees nothing, so the oldest 2048
        // go.
        if (voices.size() >= kKeptVoices) voices.erase(voices.begin(), voices.begin() + kKeptVoices / 2);
    }
    // The list is public and may be changed from outside: after a last handle of 9 the next is at
    // least 10, which keeps the order find needs.
    if (!voices.empty() && nextHandle_ <= voices.back().handle) nextHandle_ = voices.back().handle + 1;
    voices.push_back({clip, loop, music, true, nextHandle_, pan});
    return nextHandle_++;
}

NullAudio::Voice* NullAudio::find(int voice) {
    auto it = std::lower_bound(voices.begin(), voices.end(), voice,
                               [](const Voice& v, int handle) { return v.handle < handle; });
    return it != voices.end() && it->handle == voice ? &*it : nullptr;
}

void NullAudio::stop(int voice) {
    if (Voice* v = find(voice)) v->playing = false;
}

void NullAudio::prepare(const std::vector<std::string>& clips) {
    if (prepared.size() >= 64) prepared.erase(prepared.begin());
    prepared.push_back(clips);
}

void NullAudio::place(int voice, float pan) {
    if (Voice* v = find(voice)) v->pan = pan;
}

void NullLinks::open(const std::string& url) {
    if (opened.size() >= kKeptLinks) opened.erase(opened.begin(), opened.begin() + kKeptLinks / 2);
    opened.push_back(url);
}

int NullAudio::playingCount(const std::string& clip) const {
    int n = 0;
    for (const Voice& v : voices) n += v.playing && v.clip == clip;
    return n;
}

void OfflineAdverts::showInterstitial() {
    ++showRequests;
    if (interstitialLoaded) {
        interstitialLoaded = false;
        ++interstitialsShown;
    } else if (videoReady) {
        videoReady = false;
        ++videosShown;
    }
}

void OfflineAdverts::showVideo() {
    ++showRequests;
    if (videoReady && !videoOnScreen) {
        videoReady = false;
        ++videosShown;
    }
}

void NullCapture::complete(const std::string& error) {
    std::vector<Done> done;
    // Emptied before the calls, so a callback that asks for another capture joins the next batch
    // instead of growing the list being walked.
    done.swap(pending);
    for (Done& d : done)
        if (d) d(error);
}

}  // namespace pf
