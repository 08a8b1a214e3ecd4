#include "scenes/repair/repair_scene.hpp"

#include "game/scene_flow.hpp"

namespace pf {

void Repair_Scene::bind(Methods<Repair_Scene>& m) { bindTransitions(m, SceneId::Repair_Scene); }

void Repair_Scene::start() { showVideoAdvert(*this); }

}  // namespace pf
