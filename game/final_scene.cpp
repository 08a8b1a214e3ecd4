#include "game/final_scene.hpp"

#include "game/game_manager.hpp"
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
    find("Mobile" + std::to_string(GameManager::Instance().i_selectedMobile)).setLocalScale({1, 1, 1});
    showVideoAdvert(*this);
}

// Once the sponge has wiped away every fog, the hand stops pointing at it.
void FinalScene::update() {
    if (hintGone) return;
    for (const char* fog : kFogs)
        if (find(fog).sprite().color.a > 0) return;
    // The hand is in the button group, which is switched off while a picture is taken.
    GameObject* hint = runtime().tryFind("SoapHint");
    if (!hint) return;
    stopTweens(*hint);
    hint->setLocalScale({0, 0, 0});
    hintGone = true;
}

}  // namespace pf
