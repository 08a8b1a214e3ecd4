/*
 * Runs the title menu as a chain of tweens: start() moves the title, its completion calls
 * effect(), and the end of Play's move there calls Movement(). The links between them are handler
 * names, so each string given to onComplete must match one registered in bind(). The two store
 * handlers act only when both a link service and a store identity are present.
 */
#include "game/main_menu.hpp"

#include "effects/looping_effects.hpp"
#include "game/scene_flow.hpp"
#include "game/store_links.hpp"
#include "platform/runtime.hpp"

namespace pf {

void Main_Menu::bind(Methods<Main_Menu>& m) {
    m.on("effect", &Main_Menu::effect);
    m.on("Movement", &Main_Menu::Movement);
    bindTransitions(m, SceneId::Main_Menu);
    m.on("MoreGames_ButtonBtnAction", &Main_Menu::MoreGames_ButtonBtnAction);
    m.on("Rateus_ButtonBtnAction", &Main_Menu::Rateus_ButtonBtnAction);
}

void Main_Menu::start() {
    // In a kiosk the store buttons stay in the scene (the menu's chain still moves them) but show nothing
    // and take no tap.
    if (!store || !store->shown) {
        // Runs both when no store was given and when its shown flag is off. The objects must stay,
        // because effect() and Movement() still look up MoreGames_Button by name; the button is
        // disabled as well as made transparent, since alpha alone would not turn it off.
        for (const char* name : {"MoreGames_Button", "Rateus_Button"}) {
            find(name).button().enabled = false;
            find(name).sprite().color.a = 0;
        }
    }
    tween(find("Title"))
        .moveTo({.x = 1.84355f, .y = 1.012354f})
        .speed(3)
        .ease(Easing::linear)
        .loop(TweenLoop::none)
        .onComplete("effect", &gameObject());
    GameObject& gears = find("Gearparticles");
    gears.particles();
    gears.renderer().sortingOrder = 1;
    GameObject& gears1 = find("Gearparticles1");
    gears1.particles();
    gears1.renderer().sortingOrder = 1;
}

void Main_Menu::effect() {
    tween(find("Play_Button"))
        .moveTo({.x = 1.150887f, .y = -1.161543f})
        .speed(3)
        .ease(Easing::easeOutBounce)
        .loop(TweenLoop::none)
        .onComplete("Movement", &gameObject());
    // Has no completion handler: the pulse on both buttons starts when Play's move ends, not when
    // this one does.
    tween(find("MoreGames_Button"))
        .moveTo({.x = -0.3623161f, .y = -2.365712f})
        .time(1.5f)
        .ease(Easing::easeOutBounce)
        .loop(TweenLoop::none);
}

void Main_Menu::Movement() {
    find("Play_Button").add<ScaleBtnEffect>();
    find("MoreGames_Button").add<ScaleBtnEffect>();
}

void Main_Menu::MoreGames_ButtonBtnAction() {
    if (LinkOpener* links = runtime().services().links; links && store)
        links->open(appDetailsLink(store->host, store->applicationId));
}

void Main_Menu::Rateus_ButtonBtnAction() {
    if (LinkOpener* links = runtime().services().links; links && store)
        links->open(developerPageLink(store->host, store->developerName));
}

}  // namespace pf
