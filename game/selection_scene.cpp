/*
 * Runs the phone choice from the phone table: bind ties each row's handler to its id, start
 * launches the loading wait and asks for an advert, and choose records the tapped id and brings in
 * Next. The id goes to GameManager, where the phone lookups read it.
 */
#include "game/selection_scene.hpp"

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "game/content.hpp"
#include "game/scene_flow.hpp"
#include "platform/runtime.hpp"

namespace pf {

void Selection_Scene::bind(Methods<Selection_Scene>& m) {
    // The id is captured by value, since a handler runs long after this loop's row reference is
    // gone.
    for (const Phone& p : phonesIn(m))
        m.on(p.choose, std::function<void(Selection_Scene&)>([id = p.id](Selection_Scene& s) { s.choose(id); }));
    bindTransitions(m, SceneId::Selection_Scene);
}

void Selection_Scene::start() {
    startRoutine(dismisLoading());
    showInterstitial(*this);
}

Routine Selection_Scene::dismisLoading() {
    co_await wait(4.0);
    find("loading").setLocalScale({0, 0, 0});
    for (const Phone& p : phones(runtime()))
        tween(find(p.body))
            .moveTo({.x = p.shownAt.x, .y = p.shownAt.y})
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
    for (const Phone& p : phones(runtime())) find(p.body).button().enabled = false;
    // The sparkle rises from the chosen phone's screen, and goes with it while it is still moving in.
    GameObject& gears = find("Gearparticles");
    // The parent is set first, so that the position counts from the chosen phone. An id with no
    // row leaves the sparkle where it is, and it still plays.
    if (const Phone* chosen = phoneById(runtime(), mobile)) {
        gears.setParent(&find(chosen->body));
        gears.setLocalPosition({0, 0.2f, 0});
    }
    gears.particles().play();
    next.add<Effect>();
}

}  // namespace pf
