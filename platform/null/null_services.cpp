#include "platform/null/null_services.hpp"

namespace pf {

int NullAudio::play(const std::string& clip, bool loop, bool music, float) {
    voices.push_back({clip, loop, music, true});
    return static_cast<int>(voices.size()) - 1;
}

void NullAudio::stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices.size())) voices[voice].playing = false;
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
    done.swap(pending);
    for (Done& d : done)
        if (d) d(error);
}

}  // namespace pf
