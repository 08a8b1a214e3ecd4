// The laser sweep, the pliers and the meter, the jumper and the new display.
#include <string>

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

constexpr const char* kJacks[] = {"Jeck", "Jeck1", "Jeck2", "Jeck3"};

// The laser's cut, one side at a time as each leg of its sweep ends: right, bottom, left, top.
constexpr const char* kCuts[] = {"Cut1", "Cut2", "Cut3", "Cut4"};

void showCut(const Component& c, int side) { c.find(kCuts[side]).setLocalScale({1, 1, 1}); }

// How the two phones' displays click in.
struct DisplayStep {
    int phone;  // the step acts only for this i_selectedMobile
    const char* display;
    float targetX;
    float displayTime;
    float jackTime;
    const char* powerButton;
    void (*pulse)(GameObject&);
};

constexpr DisplayStep kDisplays[] = {
    {1, "LcdMobile1", 0.02536403f, 0.5f, 2.5f, "On_Button", [](GameObject& o) { o.add<ScaleBtnEffect>(); }},
    {2, "LcdMobile2", 0.02476403f, 1.5f, 3.5f, "On_Button1", [](GameObject& o) { o.add<scaleAim>(); }},
};

void clickInDisplay(Repair_Scene& scene, const DisplayStep& step) {
    if (GameManager::Instance().i_selectedMobile != step.phone) return;
    scene.tween(scene.find(step.display))
        .moveTo({.x = step.targetX, .y = -0.737335f})
        .time(step.displayTime)
        .ease(Easing::linear);
    for (const char* name : kJacks)
        scene.tween(scene.find(name))
            .moveTo({.x = 8.866054f, .y = 0.3213607f})
            .time(step.jackTime)
            .ease(Easing::linear);
    scene.find("StarsParticles").particles().play();
    scene.find("StarsSound").audio().play();
    GameObject& power = scene.find(step.powerButton);
    power.button().enabled = true;
    step.pulse(power);
}

}  // namespace

void Repair_Scene::laserfunction() {
    find("Laser").sprite().flipX = false;  // it came in facing the phone; the beam leaves from the left
    find("LaserSound").audio().play();
    find("light").setLocalScale({1, 1, 1});
    tween(find("Laser")).moveTo({.x = 2.518481f, .y = 1.103558f}).ease(Easing::easeOutBack);
    startRoutine(laser1());
}

Routine Repair_Scene::laser1() {
    co_await wait(5);
    tween(find("Laser")).moveTo({.y = -3.306945f}).onComplete("NextMove", &gameObject());
}

void Repair_Scene::NextMove() {
    tween(find("Laser")).moveTo({.x = 0.4820195f}).onComplete("NextMove1", &gameObject());
    showCut(*this, 0);
}

void Repair_Scene::NextMove1() {
    tween(find("Laser")).moveTo({.y = 1.012506f}).onComplete("NextMove2", &gameObject());
    showCut(*this, 1);
}

void Repair_Scene::NextMove2() {
    tween(find("Laser")).moveTo({.x = 2.328737f}).ease(Easing::linear);
    startRoutine(laserout());
    showCut(*this, 2);
}

Routine Repair_Scene::laserout() {
    co_await wait(4);
    find("Rectangle").setLocalScale({0, 0, 0});
    find("LaserSound").audio().stop();
    tween(find("Laser")).moveTo({.x = 7.766111f}).time(2.5f).ease(Easing::linear);
    find("light").setLocalScale({0, 0, 0});
    find("StarsParticles").particles().play();
    find("StarsSound").audio().play();
    GameObject& pliersButton = find("Plass_Button");
    pliersButton.button().enabled = true;
    pliersButton.add<scaleAim>();
    showCut(*this, 3);
}

void Repair_Scene::Moveout() {
    tween(find("Plass")).moveTo({.x = 8.222269f, .y = 1.810711f}).time(2.5f).ease(Easing::easeOutBack);
    int phone = GameManager::Instance().i_selectedMobile;
    if (phone == 1) find("Mobile1Inner").setLocalScale({1, 1, 1});
    if (phone == 2) find("Mobile1InnerBlack").setLocalScale({1, 1, 1});
    startRoutine(metre());
    find("PliersSound").audio().play();
    // The cut front goes with the phone the pliers lift (none for an unknown choice).
    if (GameObject* lifted = runtime().tryFind("Mobile" + std::to_string(phone)))
        for (const char* cut : kCuts) find(cut).setParent(lifted);
}

Routine Repair_Scene::metre() {
    co_await wait(2);
    tween(find("Metre")).moveTo({.x = -2.433485f, .y = -1.482704f}).time(1.5f).ease(Easing::easeOutBack);
    GameObject& wire = find("Wire1");
    wire.add<scaleAim>();
    // The wire's first tap is due now, not before: until here it stays locked.
    wire.button().enabled = true;
}

void Repair_Scene::jumperfunction() {
    GameObject& wire = find("Wire1");
    wire.button().enabled = true;
    wire.add<scaleAim>();
    tween(find("Metre")).moveTo({.x = -2.433485f, .y = -1.482704f}).time(3.5f).ease(Easing::easeOutBack);
    tween(find("jumper")).moveTo({.x = 0.7119346f, .y = -1.519435f}).time(0.5f).ease(Easing::linear);
    find("Animation1").setLocalScale({1, 1, 1});
    find("Animation").setLocalScale({0, 0, 0});
    for (const char* mark : {"BrokenTrack", "BrokenTrackBlack"}) find(mark).setLocalScale({0, 0, 0});
    find("JumperSound").audio().play();
}

void Repair_Scene::LcdDrag() { clickInDisplay(*this, kDisplays[0]); }

void Repair_Scene::LcdDrag2() { clickInDisplay(*this, kDisplays[1]); }

}  // namespace pf
