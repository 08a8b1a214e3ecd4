/*
 * Decides what happens when a repair tool is dragged, choosing by the name of the tool's object.
 * The pliers are tried first, then the jacks, then the remaining tools, and a rule that knows the
 * name claims the event even when it changes nothing. A tool that reaches the drop area is placed
 * if its rule says so, loses its Drag and then triggers its step on the scene object, in that
 * order.
 */
#include "tools/repair_rules.hpp"

#include <string>

#include "game/game_manager.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/repair_scene.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

using Step = void (Repair_Scene::*)();

enum class Space { world, local };

struct JackRule {
    const char* tool;
    bool GameManager::*flag;  // the jack is handled only while its hole is open
    Vec3 position;
    Space space;
    const char* logText;  // null for none
    Step step;
};

// The three numbered jacks share one place.
constexpr Vec3 kJackSpot{-1.176143f, -3.110458f, 0};

constexpr JackRule kJacks[] = {
    {"Jeck", &GameManager::check14, {-1.258061f, 1.43448f, 0}, Space::local, nullptr, &Repair_Scene::Jeckfunction},
    {"Jeck1", &GameManager::check15, kJackSpot, Space::world, "inside  jeck 1", &Repair_Scene::Jeck1function},
    {"Jeck2", &GameManager::check16, kJackSpot, Space::world, "inside  jeck 2", &Repair_Scene::Jeck2function},
    {"Jeck3", &GameManager::check17, kJackSpot, Space::world, "inside  jeck 3", &Repair_Scene::Jeck3function},
};

struct ToolRule {
    const char* tool;
    bool stopsTweens;
    bool placed;  // whether the tool is put at `position` when it reaches "Rect"
    Vec3 position;
    Step step;
};

// "jumper" stays where the drag left it; its empty position is never read, because placed is
// false.
constexpr ToolRule kTools[] = {
    {"Laser", true, true, {1.855705f, 0.249734f, 0}, &Repair_Scene::laserfunction},
    {"jumper", false, false, {}, &Repair_Scene::jumperfunction},
    {"LcdMobile1", false, true, {0.02536403f, -0.737335f, 0}, &Repair_Scene::LcdDrag},
    {"LcdMobile2", false, true, {0.02536403f, -0.737335f, 0}, &Repair_Scene::LcdDrag2},
};

// A missing "Repair_Scene" object ends the event here, with the tool already
// placed and its Drag gone.
void callStep(const Drag& tool, Step step) { (tool.find("Repair_Scene").get<Repair_Scene>().*step)(); }

bool pliersRule(Drag& tool, Vec3 dragPoint) {
    if (tool.gameObject().name() != "Plass") return false;
    tool.stopTweens(tool.find("Plass"));
    // Still outside, the pliers keep their Drag, so a later call can finish the job; their tweens
    // have been stopped either way.
    if (!tool.inside("Rect", dragPoint)) return true;
    GameObject& plass = tool.find("Plass");
    plass.sprite().setSprite("PLASS-2");
    plass.setLocalPosition({1.681431f, -0.6355248f, 0});
    tool.finish();
    // The selected number completes the name: with 2 selected, the phone is "Mobile2".
    GameObject& phone = tool.find("Mobile" + std::to_string(GameManager::Instance().i_selectedMobile));
    // Attached only after the pliers have jumped into place, so that jump does not carry the phone
    // along.
    phone.setParent(&plass);
    callStep(tool, &Repair_Scene::Moveout);
    return true;
}

bool jackRule(Drag& tool, Vec3 dragPoint) {
    const std::string& name = tool.gameObject().name();
    for (const JackRule& rule : kJacks) {
        if (name != rule.tool) continue;
        // A closed hole still claims the event: the jack keeps its Drag and its tweens, and a
        // later call can succeed once the flag is set.
        if (!(GameManager::Instance().*rule.flag)) return true;
        GameObject& jack = tool.find(rule.tool);
        tool.stopTweens(jack);
        if (!tool.inside("Rect", dragPoint)) return true;
        // Local positions are relative to the jack's parent, so a row's position and space must be
        // changed together.
        if (rule.space == Space::local)
            jack.setLocalPosition(rule.position);
        else
            jack.setPosition(rule.position);
        if (rule.logText) tool.log(rule.logText);
        tool.finish();
        callStep(tool, rule.step);
        return true;
    }
    return false;
}

bool toolRule(Drag& tool, Vec3 dragPoint) {
    const std::string& name = tool.gameObject().name();
    for (const ToolRule& rule : kTools) {
        if (name != rule.tool) continue;
        GameObject& object = tool.find(rule.tool);
        if (rule.stopsTweens) tool.stopTweens(object);
        if (!tool.inside("Rect", dragPoint)) return true;
        if (rule.placed) object.setPosition(rule.position);
        tool.finish();
        callStep(tool, rule.step);
        return true;
    }
    return false;
}

}  // namespace

void runRepairRules(Drag& tool, Vec3 dragPoint) {
    if (pliersRule(tool, dragPoint)) return;
    if (jackRule(tool, dragPoint)) return;
    // The result is not needed: a name that none of the three rules knows leaves the tool
    // untouched.
    toolRule(tool, dragPoint);
}

}  // namespace pf
