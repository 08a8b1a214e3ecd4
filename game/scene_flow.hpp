// The five scenes and every way from one to another.
//
// Scenes change only through the button handlers listed in kTransitions; each
// handler of a scene script calls leaveBy() with its own name.
#pragma once

#include <string_view>

namespace pf {

class Component;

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

const Transition* findTransition(SceneId from, std::string_view handler);

// Carries out the transition of the handler: the advert request it needs, then the scene load.
void leaveBy(const Component& script, SceneId from, std::string_view handler);

// The advert requests of the scene flow.
void showInterstitial(const Component& script);
void showVideoAdvert(const Component& script);

}  // namespace pf
