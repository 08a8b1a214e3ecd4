#include "game/scene_flow.hpp"

#include "platform/runtime.hpp"

namespace pf {

const Transition* findTransition(SceneId from, std::string_view handler) {
    for (const Transition& t : kTransitions)
        if (t.from == from && handler == t.handler) return &t;
    return nullptr;
}

void leaveBy(const Component& script, SceneId from, std::string_view handler) {
    const Transition* t = findTransition(from, handler);
    if (!t) throw Missing("no scene transition for " + std::string(handler));
    Runtime& rt = script.runtime();
    if (t->loadInterstitialFirst && rt.services().adverts) rt.services().adverts->loadInterstitial();
    rt.loadScene(static_cast<int>(t->to));
}

void showInterstitial(const Component& script) {
    if (Adverts* ads = script.runtime().services().adverts) ads->showInterstitial();
}

void showVideoAdvert(const Component& script) {
    if (Adverts* ads = script.runtime().services().adverts) ads->showVideo();
}

}  // namespace pf
