/*
 * Runs the cleaning from the tap on the box to the handing out of each tool. start() sets the
 * opening state and slides the box in, disablebutton() then turns the tool buttons off, and
 * BoxBtnAction() opens the box. Each tool button goes through handOut(), which brings its tool in
 * and gives it a Drag; from there the rules in cleaning_rules take over and enable the next
 * button, found by its name.
 */
#include "scenes/cleaning/cleaning_scene.hpp"

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "game/phones.hpp"
#include "game/scene_flow.hpp"
#include "platform/runtime.hpp"
#include "scenes/tool_box.hpp"
#include "tools/drag.hpp"

namespace pf {

namespace {

struct Layer {
    const char* particles;
    int sortingOrder;
};

constexpr Layer kParticleLayers[] = {
    {"Drops", 100}, {"StarsParticles", 100}, {"DryerParticles", 50}, {"Gearparticles", 100}, {"Gearparticles1", 100},
};

constexpr const char* kWaterDrops[] = {"WaterDrops",  "WaterDrops1", "WaterDrops2", "WaterDrops3",
                                       "WaterDrops4", "WaterDrops5", "WaterDrops6"};

constexpr ToolSlot kToolButtonSlots[] = {
    {"Cleaner_Button", 0.7483483f}, {"Towel_Button", -0.42f}, {"Dryer_Button", -1.74f}};

}  // namespace

void Cleaning_Scene::bind(Methods<Cleaning_Scene>& m) {
    bindTransitions(m, SceneId::Cleaning_Scene);
    m.on("BoxBtnAction", &Cleaning_Scene::BoxBtnAction);
    m.on("Cleaner_ButtonBtnAction", &Cleaning_Scene::Cleaner_ButtonBtnAction);
    m.on("Towel_ButtonBtnAction", &Cleaning_Scene::Towel_ButtonBtnAction);
    m.on("Dryer_ButtonBtnAction", &Cleaning_Scene::Dryer_ButtonBtnAction);
}

void Cleaning_Scene::start() {
    GameManager& gm = GameManager::Instance();
    if (const Phone* phone = selectedPhone(runtime())) find(phone->body).setLocalScale({1, 1, 1});
    for (const Layer& l : kParticleLayers) {
        GameObject& o = find(l.particles);
        o.particles();
        o.renderer().sortingOrder = l.sortingOrder;
    }
    GameObject& box = find("Box");
    box.button().enabled = true;
    box.add<scaleAim>();
    // Only made invisible: "Rect" is still the area the cleaner and towel rules test the drag
    // point against.
    setAlpha(find("Rect"), 0);
    find("Cleaner_Button").add<scaleAim>();
    // The drops stay unseen until towelRule() brings them to full alpha while "Spot5" is wiped.
    for (const char* drop : kWaterDrops) setAlpha(find(drop), 0);
    tween(box).moveTo({.x = 3.56f, .y = 1.839f}).time(2.5f).ease(Easing::easeOutBounce);
    // The rules fade nothing whose flag is false, and the GameManager instance is shared, so the
    // flags are set afresh at each start.
    for (int n = 1; n <= 13; ++n) *gm.check(n) = true;
    startRoutine(disablebutton());
}

// An enable made in the first half second is undone here; unlock() in the rules later turns the
// towel and dryer buttons back on.
Routine Cleaning_Scene::disablebutton() {
    co_await wait(0.5);
    find("Towel_Button").button().enabled = false;
    find("Dryer_Button").button().enabled = false;
    find("Cleaner_Button").button().enabled = false;
}

void Cleaning_Scene::BoxBtnAction() { openToolBox(*this, kToolButtonSlots); }

void Cleaning_Scene::Cleaner_ButtonBtnAction() { handOut("Cleaner_Button", "Cleaner"); }
void Cleaning_Scene::Towel_ButtonBtnAction() { handOut("Towel_Button", "Towel"); }
void Cleaning_Scene::Dryer_ButtonBtnAction() { handOut("Dryer_Button", "Dryer"); }

void Cleaning_Scene::handOut(const char* button, const char* tool) {
    GameObject& b = find(button);
    stopTweens(b);
    // Turned off before the tool gets its Drag, so a second tap does not add another.
    b.button().enabled = false;
    toolOut(*this, button);
    GameObject& t = find(tool);
    tween(t).moveTo({.x = 2.81005f, .y = 0.948849f}).time(2.5f).ease(Easing::linear);
    t.add<Drag>();
    t.add<scaleAim>();
}

}  // namespace pf
