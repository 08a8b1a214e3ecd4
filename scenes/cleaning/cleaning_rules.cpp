/*
 * Decides what the three cleaning tools do while held and when each is done. cleaningRules() gives
 * one row per tool: press and release switch the tool's effects through setWorking(), and the drag
 * rule works on each drag point. A rule stops the tool's tweens, ignores points outside its area,
 * then counts or fades; at its goal it finishes the tool, sends it away and brings on the next
 * button. Progress lives in the tool's counter, in the alpha of the spots and drops, and in
 * GameManager's check flags, which the scene's start() sets to true.
 */
#include "scenes/cleaning/cleaning_rules.hpp"

#include <string>

#include "effects/looping_effects.hpp"
#include "game/game_manager.hpp"
#include "platform/runtime.hpp"
#include "scenes/tool_box.hpp"

namespace pf {

namespace {

// What a tool starts while it is held, in the order it starts and stops them.
enum class Part { particles, audio };

struct Working {
    const char* object;
    Part part;
};

// "Towel" fills one of the two steps; the other is zeroed, with a null object name, so loops must
// stop at count.
struct ToolWork {
    const char* tool;
    Working steps[2];
    int count;
};

constexpr ToolWork kToolWork[] = {
    {"Cleaner", {{"Drops", Part::particles}, {"SpraySound", Part::audio}}, 2},
    {"Dryer", {{"DryerSound", Part::audio}, {"DryerParticles", Part::particles}}, 2},
    {"Towel", {{"TowelSound", Part::audio}}, 1},
};

void setWorking(Drag& tool, bool on) {
    const std::string& name = tool.gameObject().name();
    for (const ToolWork& row : kToolWork) {
        if (name != row.tool) continue;
        for (int i = 0; i < row.count; ++i) {
            GameObject& o = tool.find(row.steps[i].object);
            if (row.steps[i].part == Part::particles) {
                if (on)
                    o.particles().play();
                else
                    o.particles().stop();
            } else {
                if (on)
                    o.audio().play();
                else
                    o.audio().stop();
            }
        }
    }
}

using Flag = bool GameManager::*;

struct Spot {
    const char* name;
    Flag flag;
    const char* logText;
};

constexpr Spot kSpots[] = {
    {"Spot1", &GameManager::check1, "1"}, {"Spot2", &GameManager::check2, "2"}, {"Spot3", &GameManager::check3, "3"},
    {"Spot4", &GameManager::check4, "4"}, {"Spot5", &GameManager::check5, "5"},
};

struct Drop {
    const char* name;
    Flag flag;
};

constexpr Drop kDrops[] = {
    {"WaterDrops", &GameManager::check7},   {"WaterDrops1", &GameManager::check8},
    {"WaterDrops2", &GameManager::check9},  {"WaterDrops3", &GameManager::check10},
    {"WaterDrops4", &GameManager::check11}, {"WaterDrops5", &GameManager::check12},
    {"WaterDrops6", &GameManager::check13},
};

// The drops the dryer's finishing test looks at, in the order it looks ("WaterDrops" is not one).
constexpr const char* kDropsTestedAtTheEnd[] = {"WaterDrops3", "WaterDrops2", "WaterDrops1",
                                                "WaterDrops4", "WaterDrops5", "WaterDrops6"};

// At 0.005 a frame a spot goes from alpha 1 to 0.1 in about 180 frames; at 0.0005 a drop loses
// only about 0.35 over the dryer's 699 fading frames.
constexpr float kWipeStep = 0.005f;
constexpr float kDryStep = 0.0005f;
constexpr float kStillThere = 0.1f;  // a spot or drop at or below this alpha is no longer faded
constexpr int kCleanerFrames = 400;
constexpr int kDryerFrames = 700;
constexpr Vec3 kToolAway{6.999846f, -2.537686f, 0};
constexpr Vec3 kTowelAway{8.401114f, -0.2374227f, 0};

bool flag(Flag f) { return GameManager::Instance().*f; }

bool worthFading(GameObject& o, Flag f) { return alphaOf(o) > kStillThere && flag(f); }

// The scene turns the tool buttons off shortly after its start, so the next tool stays out of
// reach until this runs.
void unlock(Drag& tool, const char* button) {
    GameObject& b = tool.find(button);
    b.button().enabled = true;
    b.add<scaleAim>();
}

void rewardStars(Drag& tool) {
    tool.find("StarsParticles").particles().play();
    tool.find("StarsSound").audio().play();
}

void cleanerRule(Drag& tool, Vec3 dragPoint) {
    GameObject& cleaner = tool.find("Cleaner");
    // Ends the slide begun by handOut(), which would otherwise pull against the drag; it comes
    // before the area test, so it also holds outside "Rect".
    tool.stopTweens(cleaner);
    if (!tool.inside("Rect", dragPoint)) return;
    // Frames 1 to 399 return here and the 400th goes on; a frame outside "Rect" neither counts nor
    // resets the count.
    if (++tool.CleanerCount < kCleanerFrames) {
        tool.log("showerruning");
        return;
    }
    tool.finish();
    tool.tween(cleaner).moveTo(Axes::all(kToolAway)).time(2);
    tool.find("Drops").particles().stop();
    rewardStars(tool);
    tool.find("SpraySound").audio().stop();
    toolWorkDone(tool, "Cleaner_Button");
    unlock(tool, "Towel_Button");
}

void towelRule(Drag& tool, Vec3 dragPoint) {
    GameObject& towel = tool.find("Towel");
    tool.stopTweens(towel);
    if (!tool.inside("Rect", dragPoint)) return;
    // "Spot5" comes last: while it is still wiped the water drops show.
    for (int i = 0; i < 4; ++i) {
        GameObject& spot = tool.find(kSpots[i].name);
        if (!worthFading(spot, kSpots[i].flag)) continue;
        tool.log(kSpots[i].logText);
        fadeStep(spot, kWipeStep);
    }
    const Spot& last = kSpots[4];
    GameObject& spot5 = tool.find(last.name);
    // Returning while "Spot5" still fades keeps the finishing test below from running, and each
    // such frame puts the drops back to full alpha for the dryer.
    if (worthFading(spot5, last.flag)) {
        tool.log(last.logText);
        fadeStep(spot5, kWipeStep);
        for (const Drop& d : kDrops) setAlpha(tool.find(d.name), 1);
        return;
    }
    // A false flag or an alpha below zero holds the towel back; a spot resting near 0.1 passes and
    // is then set to 0.
    for (const Spot& s : kSpots)
        if (alphaOf(tool.find(s.name)) < 0 || !flag(s.flag)) return;
    tool.log("false");
    tool.finish();
    for (const Spot& s : kSpots) setAlpha(tool.find(s.name), 0);
    tool.tween(towel).moveTo(Axes::all(kTowelAway)).time(1);
    tool.find("TowelSound").audio().stop();
    rewardStars(tool);
    toolWorkDone(tool, "Towel_Button");
    unlock(tool, "Dryer_Button");
}

void dryerRule(Drag& tool, Vec3 dragPoint) {
    GameObject& dryer = tool.find("Dryer");
    tool.stopTweens(dryer);
    if (!tool.inside("BG", dragPoint)) return;
    // From the 700th frame on the drops fade no further, and the count is not reset, so the tests
    // below run again on each frame inside "BG" until they pass.
    if (++tool.CleanerCount < kDryerFrames) {
        tool.log("showerruning");
        for (const Drop& d : kDrops) {
            GameObject& drop = tool.find(d.name);
            if (worthFading(drop, d.flag)) fadeStep(drop, kDryStep);
        }
        return;
    }
    // Each tested drop must still be above 0.1: one that began at 1 stands near 0.65 after 699
    // steps, so it passes.
    for (const char* name : kDropsTestedAtTheEnd)
        if (alphaOf(tool.find(name)) <= kStillThere) return;
    for (const Drop& d : kDrops)
        if (!flag(d.flag)) return;
    tool.finish();
    for (const Drop& d : kDrops) setAlpha(tool.find(d.name), 0);
    tool.tween(dryer).moveTo(Axes::all(kToolAway)).time(2);
    tool.find("DryerSound").audio().stop();
    tool.find("DryerParticles").particles().stop();
    rewardStars(tool);
    toolWorkDone(tool, "Dryer_Button");
    GameObject& next = tool.find("Next_Button");
    tool.tween(next).moveTo({.x = -4.128593f, .y = 1.21f}).time(1.5f).ease(Easing::easeOutBounce);
    next.add<scaleAim>();
    tool.find("Gearparticles1").particles().play();
}

void pressTool(Drag& tool) { setWorking(tool, true); }

void releaseTool(Drag& tool) { setWorking(tool, false); }

}  // namespace

// The frame limits are the rules' own constants, so holdFrames and the count change together; the
// towel gives none because it ends on alpha.
std::vector<DragRule> cleaningRules() {
    return {
        {.tool = "Cleaner",
         .drag = cleanerRule,
         .press = pressTool,
         .release = releaseTool,
         .holdFrames = kCleanerFrames},
        {.tool = "Towel", .drag = towelRule, .press = pressTool, .release = releaseTool},
        {.tool = "Dryer", .drag = dryerRule, .press = pressTool, .release = releaseTool, .holdFrames = kDryerFrames},
    };
}

}  // namespace pf
