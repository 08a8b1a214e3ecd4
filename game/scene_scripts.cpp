/*
 * Connects the buttons of four scenes to the scene flow. Each bind registers handlers under their
 * text names, and a handler then passes on its scene and that same name, the pair that identifies
 * a row of kTransitions. The text must therefore agree in the bind call, the handler body and the
 * table. Three of the scenes also ask for an advert in start, which needs no binding because it is
 * an override.
 */
#include "game/scene_scripts.hpp"

#include "game/scene_flow.hpp"

namespace pf {

void Selection_Scene::bind(Methods<Selection_Scene>& m) {
    m.on("Next_ButtonBtnAction", &Selection_Scene::Next_ButtonBtnAction);
    m.on("Back_ButtonBtnAction", &Selection_Scene::Back_ButtonBtnAction);
}
// Leaving this scene by either button requests the loading of an interstitial; showing one is
// asked for here, on the way in.
void Selection_Scene::start() { showInterstitial(*this); }
void Selection_Scene::Next_ButtonBtnAction() { leaveBy(*this, SceneId::Selection_Scene, "Next_ButtonBtnAction"); }
void Selection_Scene::Back_ButtonBtnAction() { leaveBy(*this, SceneId::Selection_Scene, "Back_ButtonBtnAction"); }

void Cleaning_Scene::bind(Methods<Cleaning_Scene>& m) {
    m.on("Next_ButtonBtnAction", &Cleaning_Scene::Next_ButtonBtnAction);
    m.on("Back_ButtonBtnAction", &Cleaning_Scene::Back_ButtonBtnAction);
}
void Cleaning_Scene::Next_ButtonBtnAction() { leaveBy(*this, SceneId::Cleaning_Scene, "Next_ButtonBtnAction"); }
void Cleaning_Scene::Back_ButtonBtnAction() { leaveBy(*this, SceneId::Cleaning_Scene, "Back_ButtonBtnAction"); }

void Repair_Scene::bind(Methods<Repair_Scene>& m) {
    m.on("Next_ButtonBtnAction", &Repair_Scene::Next_ButtonBtnAction);
    m.on("Back_ButtonBtnAction", &Repair_Scene::Back_ButtonBtnAction);
}
void Repair_Scene::start() { showVideoAdvert(*this); }
void Repair_Scene::Next_ButtonBtnAction() { leaveBy(*this, SceneId::Repair_Scene, "Next_ButtonBtnAction"); }
void Repair_Scene::Back_ButtonBtnAction() { leaveBy(*this, SceneId::Repair_Scene, "Back_ButtonBtnAction"); }

void FinalScene::bind(Methods<FinalScene>& m) {
    m.on("Home_ButtonBtnAction", &FinalScene::Home_ButtonBtnAction);
    m.on("Replay_ButtonBtnAction", &FinalScene::Replay_ButtonBtnAction);
}
void FinalScene::start() { showVideoAdvert(*this); }
void FinalScene::Home_ButtonBtnAction() { leaveBy(*this, SceneId::FinalScene, "Home_ButtonBtnAction"); }
void FinalScene::Replay_ButtonBtnAction() { leaveBy(*this, SceneId::FinalScene, "Replay_ButtonBtnAction"); }

}  // namespace pf
