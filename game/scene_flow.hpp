// The five scenes and every way from one to another.
//
// Scenes change only through the button handlers listed in kTransitions; a scene
// script binds them with bindTransitions() in its bind().
#pragma once

#include <functional>

#include "platform/component.hpp"

namespace pf {

enum class SceneId : int { Main_Menu = 0, Selection_Scene = 1, Cleaning_Scene = 2, Repair_Scene = 3, FinalScene = 4 };
inline constexpr int kSceneCount = 5;

struct SceneInfo {
    SceneId id;
    const char* script;  // the scene script's type name
    const char* file;    // under assets/scenes/
};

inline constexpr SceneInfo kScenes[kSceneCount] = {
    {SceneId::Main_Menu, "Main_Menu", "main_menu.json"},
    {SceneId::Selection_Scene, "Selection_Scene", "selection_scene.json"},
    {SceneId::Cleaning_Scene, "Cleaning_Scene", "cleaning_scene.json"},
    {SceneId::Repair_Scene, "Repair_Scene", "repair_scene.json"},
    {SceneId::FinalScene, "FinalScene", "final_scene.json"},
};

struct Transition {
    SceneId from;
    const char* handler;
    SceneId to;
    bool loadInterstitialFirst;  // ask the advert service for the next interstitial before leaving
};

inline constexpr Transition kTransitions[] = {
    {SceneId::Main_Menu, "Play_ButtonBtnAction", SceneId::Selection_Scene, false},
    {SceneId::Selection_Scene, "Next_ButtonBtnAction", SceneId::Cleaning_Scene, true},
    {SceneId::Selection_Scene, "Back_ButtonBtnAction", SceneId::Main_Menu, true},
    {SceneId::Cleaning_Scene, "Next_ButtonBtnAction", SceneId::Repair_Scene, false},
    {SceneId::Cleaning_Scene, "Back_ButtonBtnAction", SceneId::Selection_Scene, false},
    {SceneId::Repair_Scene, "Next_ButtonBtnAction", SceneId::FinalScene, false},
    {SceneId::Repair_Scene, "Back_ButtonBtnAction", SceneId::Cleaning_Scene, false},
    {SceneId::FinalScene, "Home_ButtonBtnAction", SceneId::Main_Menu, false},
    {SceneId::FinalScene, "Replay_ButtonBtnAction", SceneId::Selection_Scene, false},
};

// Carries out a transition: the advert request it needs, then the scene load.
void leave(const Component& script, const Transition& t);

// Binds every handler of kTransitions that leaves the scene, so a scene script
// writes none of its Next, Back, Home or Replay handlers by hand.
template <class T>
void bindTransitions(Methods<T>& m, SceneId from) {
    for (const Transition& t : kTransitions)
        if (t.from == from) m.on(t.handler, std::function<void(T&)>([&t](T& self) { leave(self, t); }));
}

// The advert requests of the scene flow.
void showInterstitial(const Component& script);
void showVideoAdvert(const Component& script);

}  // namespace pf
