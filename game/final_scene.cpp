#include "game/final_scene.hpp"

#include "game/scene_flow.hpp"

namespace pf {

void FinalScene::bind(Methods<FinalScene>& m) { bindTransitions(m, SceneId::FinalScene); }

void FinalScene::start() { showVideoAdvert(*this); }

}  // namespace pf
