/*
 * Picks the step table for a scene; a value outside the listed cases falls through to an empty
 * span, so callers see no steps.
 */
#include "game/next_steps.hpp"

namespace pf {

NextSteps nextStepsOf(SceneId scene) {
    switch (scene) {
    case SceneId::Main_Menu: return mainMenuNextSteps();
    case SceneId::Selection_Scene: return selectionNextSteps();
    case SceneId::Cleaning_Scene: return cleaningNextSteps();
    case SceneId::Repair_Scene: return repairNextSteps();
    case SceneId::FinalScene: return finalNextSteps();
    }
    return {};
}

}  // namespace pf
