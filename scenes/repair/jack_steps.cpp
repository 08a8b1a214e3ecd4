// The four jack steps with their turns, and the wire sequence after each tap
// of the meter's wire.
#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "game/phones.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/jacks.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "scenes/tool_box.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

void settleJack(Repair_Scene& scene, int index) {
    const Jack& step = kJacks[index];
    GameObject& jack = scene.find(step.name);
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
Routine turnJack(Repair_Scene& scene, const Jack& step) {
    co_await wait(1);
    scene.tween(scene.find(step.name)).rotateTo({.z = step.angleZ}).time(1).delay(0).ease(Easing::linear);
    GameManager& gm = GameManager::Instance();
    gm.*step.open = false;
    scene.find("TurnSound").audio().play();
    for (const Jack& jack : kJacks)
        if (gm.*jack.open) co_return;
    toolWorkDone(scene, "jeck_button");
    GameObject& laserButton = scene.find("Laser_Button");
    laserButton.button().enabled = true;
    laserButton.add<scaleAim>();
    scene.find("StarsParticles").particles().play();
    scene.find("StarsSound").audio().play();
}

}  // namespace

void Repair_Scene::arrowAtHole(int jack) {
    const Jack& j = kJacks[jack];
    arrow(j.arrow.x, j.arrow.y);
    // repair/arrow.svg points down and to the left, its tip 0.4 from its centre each way (and it bobs 0.2
    // down): mirrored, it points down and to the right at a hole on that side.
    find("arrow").sprite().flipX = j.hole.x > j.arrow.x;
}

void Repair_Scene::jackDropped(int jack) {
    settleJack(*this, jack);
    startRoutine(jackTurn(jack));
}

Routine Repair_Scene::jackTurn(int jack) { return turnJack(*this, kJacks[jack]); }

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
    find("StarsSound").audio().play();  // the current runs through the mended track: the meter's job is done
    tween(find("Metre")).moveTo({.x = 8.222269f, .y = 1.810711f}).time(2.5f).ease(Easing::linear);
    GameObject& mark = find("jumperindication");
    stopTweens(mark);
    mark.setLocalScale({0, 0, 0});
    GameObject& display = find(selectedPhoneOrFallback(runtime()).display);
    tween(display).moveTo({.x = -2.954762f, .y = -0.5742798f}).time(2.5f).ease(Easing::easeOutBack);
    display.add<Drag>();
}

}  // namespace pf
