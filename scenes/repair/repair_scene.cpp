/*
 * Runs the player's side of the repair scene: the layout at the start, the taps on its buttons and
 * the last fade of the phone's screen. A tool's button slides its tool in and adds a Drag; when
 * the tool is dropped in place, its rule sends a step back by the name registered in bind, and the
 * steps enable what comes next. The wire's tap is used twice, with isAnimation1 telling the two
 * apart. The power button raises check21, which update() waits for before it fades the screen in
 * and brings out the Next button.
 */
#include "scenes/repair/repair_scene.hpp"

#include <string>

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "game/scene_flow.hpp"
#include "platform/runtime.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

// What the power-on watch looks at for each phone.
struct PhoneScreen {
    const char* screen;
    const char* contents[4];
    // Logged on each frame of the screen's fade.
    const char* logText;
};

constexpr PhoneScreen kScreens[] = {
    {"CorrectMobile1", {"Time", "text", "Baar", "Baar1"}, "on mobile1"},
    {"CorrectMobile2", {"Time2", "text2", "Baar2", "Baar21"}, "on mobile"},
};

// Transparent at start: the drop area and both working screens with their contents.
constexpr const char* kFadedAtStart[] = {"Rect",  "CorrectMobile1", "CorrectMobile2", "Time",  "text",  "Baar",
                                         "Baar1", "Time2",          "text2",          "Baar2", "Baar21"};

struct ToolButton {
    const char* name;
    float y;
};

constexpr ToolButton kToolButtons[] = {{"jeck_button", 0.7483483f}, {"Laser_Button", -0.42f}, {"Plass_Button", -1.74f}};

constexpr const char* kDisabledAfterStart[] = {"jeck_button", "Laser_Button", "Plass_Button", "On_Button",
                                               "On_Button1"};

constexpr const char* kJacks[] = {"Jeck", "Jeck1", "Jeck2", "Jeck3"};

// Each button keeps its own height while all share x: 4.06 brings the column in, 8.06 takes it
// away again.
void moveToolButtons(const Component& c, float x, float time, Easing easing) {
    for (const ToolButton& b : kToolButtons) c.tween(c.find(b.name)).moveTo({.x = x, .y = b.y}).time(time).ease(easing);
}

}  // namespace

void Repair_Scene::bind(Methods<Repair_Scene>& m) {
    bindTransitions(m, SceneId::Repair_Scene);
    m.on("BoxBtnAction", &Repair_Scene::BoxBtnAction);
    m.on("jeck_buttonBtnAction", &Repair_Scene::jeck_buttonBtnAction);
    m.on("Laser_ButtonBtnAction", &Repair_Scene::Laser_ButtonBtnAction);
    m.on("Plass_ButtonBtnAction", &Repair_Scene::Plass_ButtonBtnAction);
    m.on("Wire1BtnAction", &Repair_Scene::Wire1BtnAction);
    m.on("On_ButtonBtnAction", &Repair_Scene::On_ButtonBtnAction);
    m.on("On_Button1BtnAction", &Repair_Scene::On_Button1BtnAction);
    // The names from here on are also written as strings where the steps are sent, as in the jack
    // table, the tool rules and the laser's onComplete calls, so a rename must be made in both
    // places.
    m.on("laserfunction", &Repair_Scene::laserfunction);
    m.on("NextMove", &Repair_Scene::NextMove);
    m.on("NextMove1", &Repair_Scene::NextMove1);
    m.on("NextMove2", &Repair_Scene::NextMove2);
    m.on("Moveout", &Repair_Scene::Moveout);
    m.on("jumperfunction", &Repair_Scene::jumperfunction);
    m.on("LcdDrag", &Repair_Scene::LcdDrag);
    m.on("LcdDrag2", &Repair_Scene::LcdDrag2);
    m.on("Jeckfunction", &Repair_Scene::Jeckfunction);
    m.on("Jeck1function", &Repair_Scene::Jeck1function);
    m.on("Jeck2function", &Repair_Scene::Jeck2function);
    m.on("Jeck3function", &Repair_Scene::Jeck3function);
}

void Repair_Scene::start() {
    GameManager& gm = GameManager::Instance();
    isAnimation1 = true;
    find("Mobile" + std::to_string(gm.i_selectedMobile)).setLocalScale({1, 1, 1});
    tween(find("Box")).moveTo({.x = 3.56f, .y = 1.839f}).time(2.5f).ease(Easing::easeOutBack);
    for (const char* name : kFadedAtStart) setAlpha(find(name), 0);
    find("Box").add<scaleAim>();
    for (const char* name : {"StarsParticles", "Gearparticles", "particles"}) {
        GameObject& effect = find(name);
        effect.particles();
        effect.renderer().sortingOrder = 100;
    }
    find("Box").button().enabled = true;
    startRoutine(disablebutton());
    // All four must be true before the first drop: jackRule ignores a jack whose flag is false,
    // and the laser's button wakes when the last of them clears.
    gm.check14 = gm.check15 = gm.check16 = gm.check17 = true;
    gm.check21 = false;
    showVideoAdvert(*this);
}

Routine Repair_Scene::disablebutton() {
    co_await wait(0.5);
    for (const char* name : kDisabledAfterStart) find(name).button().enabled = false;
}

// From alpha 0 the screen needs about 200 frames at 0.005 each. While it is below 1 and check21 is
// false, nothing happens. Once it is opaque, the part after both returns runs on every frame,
// which is how the contents climb by 0.05 to full in about 20 frames.
void Repair_Scene::update() {
    GameManager& gm = GameManager::Instance();
    const PhoneScreen& phone = kScreens[gm.i_selectedMobile == 1 ? 0 : 1];
    GameObject& screen = find(phone.screen);
    float alpha = alphaOf(screen);
    if (alpha < 1 && gm.check21) {
        log(phone.logText);
        setAlpha(screen, alpha + 0.005f);
        return;
    }
    if (alpha < 1) return;
    for (const char* name : phone.contents) {
        GameObject& content = find(name);
        setAlpha(content, alphaOf(content) + 0.05f);
    }
    find("particles").particles().play();
    moveToolButtons(*this, 8.06f, 0.5f, Easing::linear);
    tween(find("Next_Button")).moveTo({.x = -4.128593f, .y = 1.21f}).time(1).ease(Easing::easeOutBack);
    // Cleared only after the fade: with check21 false any earlier, the screen would stay partly
    // transparent.
    gm.check21 = false;
}

void Repair_Scene::BoxBtnAction() {
    moveToolButtons(*this, 4.06f, 2.5f, Easing::easeOutBounce);
    GameObject& box = find("Box");
    // Stopped before the scale goes to 0, as a running pulse would go on changing it.
    stopTweens(box);
    GameObject& jacks = find("jeck_button");
    jacks.button().enabled = true;
    jacks.add<scaleAim>();
    find("Gearparticles").particles().play();
    find("StarsSound").audio().play();
    box.button().enabled = false;
    box.setLocalScale({0, 0, 0});
    find("Box1").setLocalScale({1, 1, 1});
}

void Repair_Scene::jeck_buttonBtnAction() {
    arrowAtHole(0);
    GameObject& button = find("jeck_button");
    button.button().enabled = false;
    stopTweens(button);
    // The pulse may have stopped at any size.
    button.setLocalScale({1, 1, 1});
    for (const char* name : kJacks)
        tween(find(name)).moveTo({.x = -2.866054f, .y = 0.3213607f}).time(2.5f).ease(Easing::easeOutBack);
    for (const char* name : kJacks) find(name).add<Drag>();
    for (const char* name : {"Jeck1", "Jeck2", "Jeck3"}) find(name).add<scaleAim>();
}

void Repair_Scene::Laser_ButtonBtnAction() {
    GameObject& button = find("Laser_Button");
    button.setLocalScale({1, 1, 1});
    // Stays visible until laserout scales it back to 0.
    find("Rectangle").setLocalScale({1, 1, 1});
    button.button().enabled = false;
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
    // pliersRule later makes the phone's body a child of the pliers, so Moveout's slide carries
    // both away.
    GameObject& pliers = find("Plass");
    pliers.add<scaleAim>();
    tween(pliers).moveTo({.x = 2.705109f, .y = -0.2095968f}).time(2.5f).ease(Easing::easeOutBack);
    pliers.add<Drag>();
}

void Repair_Scene::Wire1BtnAction() {
    log("wire1 btn action");
    GameObject& wire = find("Wire1");
    stopTweens(wire);
    // isAnimation1 changes only 7 seconds later, in delay(), so the button stays locked until
    // jumperfunction enables it; a tap in between would replay the first sequence.
    wire.button().enabled = false;
    find(isAnimation1 ? "Animation" : "Animation1").animator().play();
    startRoutine(delay());
    find("CurrentSound").audio().play();
}

void Repair_Scene::On_ButtonBtnAction() { switchOn("On_Button"); }

void Repair_Scene::On_Button1BtnAction() { switchOn("On_Button1"); }

void Repair_Scene::switchOn(const char* powerButton) {
    GameObject& button = find(powerButton);
    stopTweens(button);
    button.button().enabled = false;
    button.setLocalScale({1, 1, 1});
    button.sprite().setSprite("power_used");
    GameManager::Instance().check21 = true;
    find("PowerOnSound").audio().play();
}

// The old bob is stopped and removed before the move and a new one added after it, so the arrow
// bobs about its new place. For the first jack, arrowAtHole passes x -1.343911 and y 1.09108 +
// 0.73 = 1.82108.
void Repair_Scene::arrow(float pX, float pY) {
    GameObject& pointer = find("arrow");
    setAlpha(pointer, 0);
    stopTweens(pointer);
    if (DownArrowEffect* bob = pointer.tryGet<DownArrowEffect>()) pointer.remove(*bob);
    pointer.setPosition({pX, pY, 0});
    pointer.add<DownArrowEffect>();
    setAlpha(pointer, 1);
}

}  // namespace pf
