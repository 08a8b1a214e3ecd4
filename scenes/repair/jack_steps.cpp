// The four jack steps with their turns, and the wire sequence after each tap
// of the meter's wire.
#include <iterator>

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

struct JackStep {
    const char* jack;
    Vec2 hole;
    float angleZ;
    bool GameManager::*flag;
};

// Each step points the arrow at the next one's hole; the last hides it.
constexpr JackStep kJackSteps[] = {
    {"Jeck", {-1.343911f, 1.09108f}, 314.7789f, &GameManager::check14},
    {"Jeck1", {-1.167282f, -3.042613f}, 346.7339f, &GameManager::check15},
    {"Jeck2", {1.36512f, 1.17986f}, 135.4313f, &GameManager::check16},
    {"Jeck3", {1.401914f, -2.732443f}, 118.2516f, &GameManager::check17},
};
constexpr int kJackCount = int(std::size(kJackSteps));

// The arrow's centre above a hole: its tip is 0.33 below its centre and it bobs 0.2 down, so at the
// bottom of the bob the tip rests on the hole's rim.
constexpr float kArrowAboveHole = 0.73f;

void settleJack(Repair_Scene& scene, int index) {
    const JackStep& step = kJackSteps[index];
    GameObject& jack = scene.find(step.jack);
    jack.setLocalScale({1, 1, 1});  // its pulse was stopped wherever it was
    scene.tween(jack)
        .moveTo({.x = step.hole.x, .y = step.hole.y})
        .time(1.5f)
        .ease(Easing::easeOutBack);
    if (index + 1 < kJackCount) {
        scene.arrowAtHole(index + 1);
    } else {
        GameObject& pointer = scene.find("arrow");
        pointer.setLocalScale({0, 0, 0});
        scene.stopTweens(pointer);
    }
    scene.find("ScrewSound").audio().play();
}

// The jack turns into its hole one second after it lands; whichever jack turns
// last wakes the laser button.
Routine turnJack(Repair_Scene& scene, const JackStep& step) {
    co_await wait(1);
    scene.tween(scene.find(step.jack)).rotateTo({.z = step.angleZ}).time(1).delay(0).ease(Easing::linear);
    GameManager& gm = GameManager::Instance();
    gm.*step.flag = false;
    scene.find("TurnSound").audio().play();
    if (gm.check14 || gm.check15 || gm.check16 || gm.check17) co_return;
    GameObject& laserButton = scene.find("Laser_Button");
    laserButton.button().enabled = true;
    laserButton.add<scaleAim>();
    scene.find("StarsParticles").particles().play();
    scene.find("StarsSound").audio().play();
}

}  // namespace

void Repair_Scene::arrowAtHole(int jack) {
    const Vec2 hole = kJackSteps[jack].hole;
    arrow(hole.x, hole.y + kArrowAboveHole);
}

void Repair_Scene::Jeckfunction() {
    settleJack(*this, 0);
    startRoutine(jeckrotation());
}

void Repair_Scene::Jeck1function() {
    settleJack(*this, 1);
    startRoutine(jeckrotation1());
}

void Repair_Scene::Jeck2function() {
    settleJack(*this, 2);
    startRoutine(jeckrotation2());
}

void Repair_Scene::Jeck3function() {
    settleJack(*this, 3);
    startRoutine(jeckrotation3());
}

Routine Repair_Scene::jeckrotation() { return turnJack(*this, kJackSteps[0]); }

Routine Repair_Scene::jeckrotation1() { return turnJack(*this, kJackSteps[1]); }

Routine Repair_Scene::jeckrotation2() { return turnJack(*this, kJackSteps[2]); }

Routine Repair_Scene::jeckrotation3() { return turnJack(*this, kJackSteps[3]); }

Routine Repair_Scene::delay() {
    co_await wait(7);
    if (isAnimation1) {
        tween(find("Metre")).moveTo({.x = 8.222269f, .y = 1.810711f}).time(2.5f).ease(Easing::linear);
        find("Wire1").sprite().setSprite("asets_25");
        GameObject& mark = find("jumperindication");
        mark.add<scaleAim>();
        mark.setLocalScale({1, 1, 1});
        GameObject& jumper = find("jumper");
        tween(jumper).moveTo({.x = 2.708437f, .y = -1.447339f}).time(2.5f).ease(Easing::linear);
        jumper.add<Drag>();
        isAnimation1 = false;
        co_return;
    }
    GameObject& wireFlow = find("Animation1");
    if (!(wireFlow.localScale() == Vec3{1, 1, 1})) co_return;
    wireFlow.animator().play();
    tween(find("Metre")).moveTo({.x = 8.222269f, .y = 1.810711f}).time(2.5f).ease(Easing::linear);
    GameObject& mark = find("jumperindication");
    stopTweens(mark);
    mark.setLocalScale({0, 0, 0});
    GameObject& display = find(GameManager::Instance().i_selectedMobile == 1 ? "LcdMobile1" : "LcdMobile2");
    tween(display).moveTo({.x = -2.954762f, .y = -0.5742798f}).time(2.5f).ease(Easing::easeOutBack);
    display.add<Drag>();
}

}  // namespace pf
