#include "game/final_scene.hpp"

#include "game/game_manager.hpp"
#include "game/scene_flow.hpp"
#include "platform/object.hpp"

namespace pf {

void FinalScene::bind(Methods<FinalScene>& m) { bindTransitions(m, SceneId::FinalScene); }

void FinalScene::start() {
    GameObject& particles = find("Finalparticles");
    particles.particles();
    particles.renderer().sortingOrder = 100;
    find("Mobile" + std::to_string(GameManager::Instance().i_selectedMobile)).setLocalScale({1, 1, 1});
    showVideoAdvert(*this);
}

}  // namespace pf
