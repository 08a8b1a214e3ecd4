/*
 * Finds a scene's step table by the scene's number; no game content or a number out of range gives
 * an empty table.
 */
#include "game/next_steps.hpp"

#include "game/content.hpp"
#include "platform/runtime.hpp"

namespace pf {

NextSteps nextStepsOf(const Runtime& rt, SceneId scene) {
    const GameContent* content = gameContentOn(rt.content());
    const int i = static_cast<int>(scene);
    return content && i >= 0 && i < kSceneCount ? NextSteps(content->nextSteps[i]) : NextSteps{};
}

}  // namespace pf
