// The laser sweep, the pliers and the meter, the jumper and the new display.
#include "effects/looping_effects.hpp"
#include "game/phones.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/jacks.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "scenes/tool_box.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

// The laser's cut, one side at a time as each leg of its sweep ends: right, bottom, left, top.
constexpr const char* kCuts[] = {"Cut1", "Cut2", "Cut3", "Cut4"};

void showCut(const Component& c, int side) { c.find(kCuts[side]).setLocalScale({1, 1, 1}); }

}  // namespace

void Repair_Scene::laserfunction() {
    GameObject& laser = find("Laser");
    laser.sprite().flipX = false;  // it came in facing the phone; the beam leaves from the left
    laser.setLocalScale({1, 1, 1});  // its pulse was stopped wherever it was: the beam must reach the glass's edge
    find("LaserSound").audio().play();
    find("light").setLocalScale({1, 1, 1});
    tween(laser).moveTo({.x = 2.518481f, .y = 1.103558f}).ease(Easing::easeOutBack);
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
    toolWorkDone(*this, "Laser_Button");
    GameObject& pliersButton = find("Plass_Button");
    pliersButton.button().enabled = true;
    pliersButton.add<scaleAim>();
    showCut(*this, 3);
}

void Repair_Scene::Moveout() {
    tween(find("Plass")).moveTo({.x = 8.222269f, .y = 1.810711f}).time(2.5f).ease(Easing::easeOutBack);
    const Phone* phone = selectedPhone(runtime());
    if (phone) find(phone->inner).setLocalScale({1, 1, 1});
    startRoutine(metre());
    find("PliersSound").audio().play();
    toolWorkDone(*this, "Plass_Button");
    // The cut front goes with the phone the pliers lift (none for an unknown choice).
    if (phone)
        for (const char* cut : kCuts) find(cut).setParent(&find(phone->body));
}

Routine Repair_Scene::metre() {
    co_await wait(2);
    find("StarsSound").audio().play();  // the phone is out: the pliers' job is done
    tween(find("Metre")).moveTo({.x = -2.433485f, .y = -1.482704f}).time(1.5f).ease(Easing::easeOutBack);
    GameObject& wire = find("Wire1");
    wire.add<scaleAim>();
    // This goes with the scene file, which starts the wire disabled when the scene changes to the repair: its
    // first tap is due now that the meter is in, not before.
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
    for (const Phone& p : phones(runtime())) find(p.brokenTrack).setLocalScale({0, 0, 0});
    find("JumperSound").audio().play();
    startRoutine(cheerAfter(0.4f));
}

Routine Repair_Scene::cheerAfter(float seconds) {
    co_await wait(seconds);
    find("StarsSound").audio().play();
}

void Repair_Scene::displayDropped(int phone) {
    const Phone* chosen = selectedPhone(runtime());
    if (!chosen || chosen->id != phone) return;
    tween(find(chosen->display))
        .moveTo({.x = chosen->displayX, .y = -0.737335f})
        .time(chosen->displayTime)
        .ease(Easing::linear);
    for (const Jack& jack : kJacks)
        tween(find(jack.name)).moveTo({.x = 8.866054f, .y = 0.3213607f}).time(chosen->jackTime).ease(Easing::linear);
    find("StarsParticles").particles().play();
    find("StarsSound").audio().play();
    GameObject& power = find(chosen->powerButton);
    power.button().enabled = true;
    chosen->pulse(power);
}

}  // namespace pf
