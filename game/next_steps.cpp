#include "game/next_steps.hpp"

#include <array>

namespace pf {

namespace {

std::array<NextSteps, kSceneCount>& tables() {
    static std::array<NextSteps, kSceneCount> all;
    return all;
}

}  // namespace

NextSteps nextStepsOf(SceneId scene) {
    const int i = static_cast<int>(scene);
    return i >= 0 && i < kSceneCount ? tables()[i] : NextSteps{};
}

void registerNextSteps(SceneId scene, NextSteps steps) {
    const int i = static_cast<int>(scene);
    if (i >= 0 && i < kSceneCount) tables()[i] = steps;
}

}  // namespace pf
