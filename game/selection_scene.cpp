#include "game/selection_scene.hpp"

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "game/scene_flow.hpp"
#include "platform/runtime.hpp"

namespace pf {

void Selection_Scene::bind(Methods<Selection_Scene>& m) {
    m.on("WhiteMobileBtnAction", &Selection_Scene::WhiteMobileBtnAction);
    m.on("BlackMobileBtnAction", &Selection_Scene::BlackMobileBtnAction);
    bindTransitions(m, SceneId::Selection_Scene);
}

void Selection_Scene::start() {
    startRoutine(dismisLoading());
    showInterstitial(*this);
}

Routine Selection_Scene::dismisLoading() {
    co_await wait(4.0);
    find("loading").setLocalScale({0, 0, 0});
    tween(find("Mobile1"))
        .moveTo({.x = -1.740177f, .y = -0.7872228f})
        .time(2.5f)
        .ease(Easing::easeInElastic)
        .loop(TweenLoop::none);
    tween(find("Mobile2"))
        .moveTo({.x = 2.309877f, .y = -0.7872228f})
        .time(2.5f)
        .ease(Easing::easeInElastic)
        .loop(TweenLoop::none);
    GameObject& gears = find("Gearparticles");
    gears.particles();
    gears.renderer().sortingOrder = 10;
}

void Selection_Scene::choose(int mobile) {
    GameManager::Instance().i_selectedMobile = mobile;
    GameObject& next = find("Next_Button");
    tween(next).moveTo({.x = 3.865614f, .y = 1.844594f}).time(2.5f).ease(Easing::easeInQuart).loop(TweenLoop::none);
    find("Mobile1").button().enabled = false;
    find("Mobile2").button().enabled = false;
    find("Gearparticles").particles().play();
    next.add<Effect>();
}

}  // namespace pf
