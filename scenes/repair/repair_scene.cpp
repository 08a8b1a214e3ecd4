/*
 * Sets up the repair, answers its button taps and watches for the power-on. A tap on a tool button
 * disables that button, slides the tool in and gives it a Drag; the tool's drop rule then sends a
 * step name back, which bind has tied to a method here. The power button works through a shared
 * flag instead: switchOn raises GameManager's check21, and update fades the screen in over the
 * following frames.
 */
#include "scenes/repair/repair_scene.hpp"

#include <string>

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "game/content.hpp"
#include "game/scene_flow.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/jacks.hpp"
#include "scenes/tool_box.hpp"

namespace pf {

namespace {


// The order matters: openToolBox enables the first slot's button, so the jacks must stay in front.
// Only y is kept here, as the callers give the x.
constexpr ToolSlot kToolButtons[] = {{"jeck_button", 0.7483483f}, {"Laser_Button", -0.42f}, {"Plass_Button", -1.74f}};

constexpr const char* kDisabledAfterStart[] = {"jeck_button", "Laser_Button", "Plass_Button"};

}  // namespace

// The strings must match exactly those sent by the drop rules and by the tweens' onComplete, since
// steps are found by name.
void Repair_Scene::bind(Methods<Repair_Scene>& m) {
    bindTransitions(m, SceneId::Repair_Scene);
    m.on("BoxBtnAction", &Repair_Scene::BoxBtnAction);
    m.on("jeck_buttonBtnAction", &Repair_Scene::jeck_buttonBtnAction);
    m.on("Laser_ButtonBtnAction", &Repair_Scene::Laser_ButtonBtnAction);
    m.on("Plass_ButtonBtnAction", &Repair_Scene::Plass_ButtonBtnAction);
    m.on("Wire1BtnAction", &Repair_Scene::Wire1BtnAction);
    m.on("laserfunction", &Repair_Scene::laserfunction);
    m.on("NextMove", &Repair_Scene::NextMove);
    m.on("NextMove1", &Repair_Scene::NextMove1);
    m.on("NextMove2", &Repair_Scene::NextMove2);
    m.on("Moveout", &Repair_Scene::Moveout);
    m.on("jumperfunction", &Repair_Scene::jumperfunction);
    // These handlers capture the index or the phone's id by value, because they run long after the
    // loop variables are gone.
    for (int i = 0; i < kJackCount; ++i)
        m.on(kJacks[i].step, std::function<void(Repair_Scene&)>([i](Repair_Scene& s) { s.jackDropped(i); }));
    for (const Phone& p : phonesIn(m)) {
        m.on(p.displayStep, std::function<void(Repair_Scene&)>([id = p.id](Repair_Scene& s) { s.displayDropped(id); }));
        m.on(p.powerStep, std::function<void(Repair_Scene&)>([id = p.id](Repair_Scene& s) { s.switchOn(id); }));
    }
}

void Repair_Scene::start() {
    GameManager& gm = GameManager::Instance();
    isAnimation1 = true;
    if (const Phone* phone = selectedPhone(runtime())) find(phone->body).setLocalScale({1, 1, 1});
    tween(find("Box")).moveTo({.x = 3.56f, .y = 1.839f}).time(2.5f).ease(Easing::easeOutBack);
    // Transparent at start: the drop area and every working screen with its contents.
    setAlpha(find("Rect"), 0);
    for (const Phone& p : phones(runtime())) {
        setAlpha(find(p.screen), 0);
        for (const char* name : p.screenContents) setAlpha(find(name), 0);
    }
    find("Box").add<scaleAim>();
    for (const char* name : {"StarsParticles", "Gearparticles", "particles"}) {
        GameObject& effect = find(name);
        effect.particles();
        effect.renderer().sortingOrder = 100;
    }
    find("Box").button().enabled = true;
    startRoutine(disablebutton());
    // These flags live in GameManager, not in the scene, so each start opens the four holes and
    // lowers the power-on flag again.
    gm.check14 = gm.check15 = gm.check16 = gm.check17 = true;
    gm.check21 = false;
    showVideoAdvert(*this);
}

// Leaves the tool and power buttons off until their turn: opening the box enables the jacks'
// button, laserout the pliers' and displayDropped the chosen phone's power button.
Routine Repair_Scene::disablebutton() {
    co_await wait(0.5);
    for (const char* name : kDisabledAfterStart) find(name).button().enabled = false;
    for (const Phone& p : phones(runtime())) find(p.powerButton).button().enabled = false;
}

// Runs in two stages. With check21 up, the screen gains 0.005 alpha a frame, so 0 to 1 takes about
// 200 frames. Once it is opaque, its contents gain 0.05 a frame, about 20 frames from transparent
// to full.
void Repair_Scene::update() {
    GameManager& gm = GameManager::Instance();
    const Phone& phone = selectedPhoneOrFallback(runtime());
    GameObject& screen = find(phone.screen);
    float alpha = alphaOf(screen);
    if (alpha < 1 && gm.check21) {
        log(phone.poweringLog);
        setAlpha(screen, alpha + 0.005f);
        return;
    }
    // Also ends every frame before the power-on, when the screen is still transparent and check21
    // is down.
    if (alpha < 1) return;
    for (const char* name : phone.screenContents) {
        GameObject& content = find(name);
        setAlpha(content, alphaOf(content) + 0.05f);
    }
    find("particles").particles().play();
    moveToolButtons(*this, kToolButtons, 8.06f, 0.5f, Easing::linear);
    tween(find("Next_Button")).moveTo({.x = -4.128593f, .y = 1.21f}).time(1).ease(Easing::easeOutBack);
    gm.check21 = false;
}

void Repair_Scene::BoxBtnAction() {
    openToolBox(*this, kToolButtons);
    find("jeck_button").add<scaleAim>();
    find("Box").button().enabled = false;
}

void Repair_Scene::jeck_buttonBtnAction() {
    arrowAtHole(0);
    GameObject& button = find("jeck_button");
    button.button().enabled = false;
    toolOut(*this, "jeck_button");
    // The pulse has to stop before the scale is reset, or its tween would go on changing the
    // scale.
    stopTweens(button);
    button.setLocalScale({1, 1, 1});
    for (const Jack& jack : kJacks)
        tween(find(jack.name)).moveTo({.x = -2.866054f, .y = 0.3213607f}).time(2.5f).ease(Easing::easeOutBack);
    for (const Jack& jack : kJacks) find(jack.name).add<Drag>();
    // Starts at 1: "Jeck" gets no pulse, as the arrow already points at its hole.
    for (int i = 1; i < kJackCount; ++i) find(kJacks[i].name).add<scaleAim>();
}

void Repair_Scene::Laser_ButtonBtnAction() {
    GameObject& button = find("Laser_Button");
    button.setLocalScale({1, 1, 1});
    find("Rectangle").setLocalScale({1, 1, 1});
    button.button().enabled = false;
    toolOut(*this, "Laser_Button");
    stopTweens(button);
    GameObject& laser = find("Laser");
    laser.sprite().flipX = true;  // its tip toward the phone while it waits
    tween(laser).moveTo({.x = -2.866054f, .y = 0.3213607f}).time(3.5f).ease(Easing::easeOutBack);
    laser.add<scaleAim>();
    laser.add<Drag>();
}

void Repair_Scene::Plass_ButtonBtnAction() {
    GameObject& button = find("Plass_Button");
    stopTweens(button);
    button.setLocalScale({1, 1, 1});
    button.button().enabled = false;
    toolOut(*this, "Plass_Button");
    GameObject& pliers = find("Plass");
    pliers.add<scaleAim>();
    tween(pliers).moveTo({.x = 2.705109f, .y = -0.2095968f}).time(2.5f).ease(Easing::easeOutBack);
    // The Drag is added while the pliers are still sliding in; pliersRule stops that tween once
    // they are dragged.
    pliers.add<Drag>();
}

void Repair_Scene::Wire1BtnAction() {
    log("wire1 btn action");
    GameObject& wire = find("Wire1");
    stopTweens(wire);
    wire.button().enabled = false;
    // The first tap plays "Animation" and the second "Animation1", which jumperfunction has scaled
    // up in its place. Between the taps the wire stays disabled until jumperfunction enables it
    // again.
    find(isAnimation1 ? "Animation" : "Animation1").animator().play();
    startRoutine(delay());
    find("CurrentSound").audio().play();
}

void Repair_Scene::switchOn(int phone) {
    GameObject& button = find(phoneById(runtime(), phone)->powerButton);
    stopTweens(button);
    button.button().enabled = false;
    button.setLocalScale({1, 1, 1});
    button.sprite().setSprite("power_used");
    // Hands over to update, which does the fading.
    GameManager::Instance().check21 = true;
    find("PowerOnSound").audio().play();
}

void Repair_Scene::arrow(float pX, float pY) {
    GameObject& pointer = find("arrow");
    setAlpha(pointer, 0);
    stopTweens(pointer);
    // The old effect is removed before the move, so repeated calls leave one bobbing effect, added
    // at the new position.
    if (DownArrowEffect* bob = pointer.tryGet<DownArrowEffect>()) pointer.remove(*bob);
    pointer.setPosition({pX, pY, 0});
    pointer.add<DownArrowEffect>();
    setAlpha(pointer, 1);
}

}  // namespace pf
