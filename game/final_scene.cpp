#include "game/final_scene.hpp"

#include "game/phones.hpp"
#include "game/scene_flow.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {

constexpr const char* kFogs[] = {"Fog1", "Fog2", "Fog3", "Fog4"};

}  // namespace

void FinalScene::bind(Methods<FinalScene>& m) { bindTransitions(m, SceneId::FinalScene); }

void FinalScene::start() {
    GameObject& particles = find("Finalparticles");
    particles.particles();
    particles.renderer().sortingOrder = 100;
    if (const Phone* phone = selectedPhone(runtime())) find(phone->body).setLocalScale({1, 1, 1});
    showVideoAdvert(*this);
    startRoutine(stopHintWhenWiped());
}

// Once the sponge has wiped away every fog, the hand stops pointing at it. The hand is in the button
// group, which is switched off while a picture is taken: it waits for the group too.
Routine FinalScene::stopHintWhenWiped() {
    GameObject* hint = nullptr;
    co_await until([&] {
        for (const char* fog : kFogs)
            if (find(fog).sprite().color.a > 0) return false;
        return (hint = runtime().tryFind("SoapHint")) != nullptr;
    });
    stopTweens(*hint);
    hint->setLocalScale({0, 0, 0});
    hintGone = true;
}

}  // namespace pf
