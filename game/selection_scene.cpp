#include "game/selection_scene.hpp"

#include "game/scene_flow.hpp"

namespace pf {

void Selection_Scene::bind(Methods<Selection_Scene>& m) { bindTransitions(m, SceneId::Selection_Scene); }

void Selection_Scene::start() { showInterstitial(*this); }

}  // namespace pf
