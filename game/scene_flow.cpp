/*
 * Turns transitions and advert requests into calls on the script's runtime; a null advert service
 * skips the request but not the scene load.
 */
#include "game/scene_flow.hpp"

#include "platform/runtime.hpp"

namespace pf {

void leave(const Component& script, const Transition& t) {
    Runtime& rt = script.runtime();
    if (t.loadInterstitialFirst && rt.services().adverts) rt.services().adverts->loadInterstitial();
    // SceneId values double as the runtime's scene numbers.
    rt.loadScene(static_cast<int>(t.to));
}

void showInterstitial(const Component& script) {
    if (Adverts* ads = script.runtime().services().adverts) ads->showInterstitial();
}

void showVideoAdvert(const Component& script) {
    if (Adverts* ads = script.runtime().services().adverts) ads->showVideo();
}

}  // namespace pf
