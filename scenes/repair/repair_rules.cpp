/*
 * Builds the drag rules: the jacks share one function, the laser and jumper another, the displays
 * a third, and the pliers have their own. A shared function finds its data again by the dragged
 * object's name, so a table row holds only what differs between tools. Until the drop, a rule at
 * most stops its tool's tweens. The step message goes last, so the scene's method meets a tool
 * already free of its Drag.
 */
#include "scenes/repair/repair_rules.hpp"

#include <string>
#include <vector>

#include "game/game_manager.hpp"
#include "game/phones.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "scenes/repair/jacks.hpp"

namespace pf {

namespace {

struct ToolRule {
    const char* tool;
    bool stopsTweens;
    bool placed;  // whether the tool is put at `position` when it reaches "Rect"
    Vec3 position;
    const char* step;
};

// The laser is put at one fixed start for its sweep; the jumper stays where it was dropped,
// because jumperfunction then slides it to its final spot.
constexpr ToolRule kTools[] = {
    {.tool = "Laser",
     .stopsTweens = true,
     .placed = true,
     .position = {1.855705f, 0.249734f, 0},
     .step = "laserfunction"},
    {.tool = "jumper", .stopsTweens = false, .placed = false, .position = {}, .step = "jumperfunction"},
};

// Every phone's display clicks into one place.
constexpr Vec3 kDisplaySpot{0.02536403f, -0.737335f, 0};

// A missing "Repair_Scene" object ends the event here, with the tool already placed and its Drag gone.
void sendStep(Drag& tool, const char* step) { tool.sendMessage(tool.find("Repair_Scene"), step); }

// The chosen phone's body becomes a child of the pliers before "Moveout" is sent: that step tweens
// only the pliers, and the phone must travel with them. With no known choice the pliers leave
// alone.
void pliersRule(Drag& tool, Vec3 dragPoint) {
    GameObject& plass = tool.find("Plass");
    tool.stopTweens(plass);
    if (!tool.inside("Rect", dragPoint)) return;
    plass.sprite().setSprite("PLASS-2");
    plass.setLocalPosition({1.681431f, -0.6355248f, 0});
    tool.finish();
    if (const Phone* phone = selectedPhone(tool.runtime())) tool.find(phone->body).setParent(&plass);
    sendStep(tool, "Moveout");
}

template <class Row, std::size_t n>
const Row& rowOf(const Drag& tool, const Row (&rows)[n], const char* Row::*name) {
    for (const Row& row : rows)
        if (tool.gameObject().name() == row.*name) return row;
    return rows[0];  // never reached: a tool gets the rule of its own row
}

void jackRule(Drag& tool, Vec3 dragPoint) {
    const Jack& rule = rowOf(tool, kJacks, &Jack::name);
    // A closed hole ends the call before stopTweens, so a drag cannot interrupt the jack's other
    // movements.
    if (!(GameManager::Instance().*rule.open)) return;
    GameObject& jack = tool.find(rule.name);
    tool.stopTweens(jack);
    if (!tool.inside("Rect", dragPoint)) return;
    if (rule.space == Space::local)
        jack.setLocalPosition(rule.drop);
    else
        jack.setPosition(rule.drop);
    if (rule.logText) tool.log(rule.logText);
    tool.finish();
    sendStep(tool, rule.step);
}

void toolRule(Drag& tool, Vec3 dragPoint) {
    const ToolRule& rule = rowOf(tool, kTools, &ToolRule::tool);
    GameObject& object = tool.find(rule.tool);
    if (rule.stopsTweens) tool.stopTweens(object);
    if (!tool.inside("Rect", dragPoint)) return;
    if (rule.placed) object.setPosition(rule.position);
    tool.finish();
    sendStep(tool, rule.step);
}

// A display's rule, for whichever phone's display the tool is.
void displayRule(Drag& tool, Vec3 dragPoint) {
    // Whichever phone's display is dropped gets placed, but displayDropped ignores the step unless
    // that phone is the chosen one.
    for (const Phone& phone : phones(tool.runtime())) {
        if (tool.gameObject().name() != phone.display) continue;
        if (!tool.inside("Rect", dragPoint)) return;
        tool.find(phone.display).setPosition(kDisplaySpot);
        tool.finish();
        sendStep(tool, phone.displayStep);
        return;
    }
}

}  // namespace

std::vector<DragRule> repairRules(std::span<const Phone> phones) {
    std::vector<DragRule> rules = {{.tool = "Plass", .drag = pliersRule}};
    for (const Jack& jack : kJacks) rules.push_back({.tool = jack.name, .drag = jackRule});
    for (const ToolRule& t : kTools) rules.push_back({.tool = t.tool, .drag = toolRule});
    for (const Phone& phone : phones) rules.push_back({.tool = phone.display, .drag = displayRule});
    return rules;
}

}  // namespace pf
