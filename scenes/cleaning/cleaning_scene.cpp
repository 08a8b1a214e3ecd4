#include "scenes/cleaning/cleaning_scene.hpp"

#include "game/scene_flow.hpp"

namespace pf {

void Cleaning_Scene::bind(Methods<Cleaning_Scene>& m) { bindTransitions(m, SceneId::Cleaning_Scene); }

}  // namespace pf
