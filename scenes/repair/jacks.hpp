// The four jacks, in the order the arrow leads to their holes: where a drop
// puts each, the scene method its drop runs, its hole and its turn.
#pragma once

#include <iterator>

#include "game/game_manager.hpp"
#include "platform/math.hpp"

namespace pf {

enum class Space { world, local };

struct Jack {
    const char* name;
    bool GameManager::*open;  // the jack is handled only while its hole is open; its turn closes it
    Vec3 drop;                // where a drop on "Rect" puts it, in `space`
    Space space;
    const char* logText;  // logged at the drop; null for none
    const char* step;     // the scene method the drop runs
    Vec2 hole;
    float angleZ;  // its turn into the hole
    Vec2 arrow;    // where the arrow stands to point at the hole
};

// The three numbered jacks drop in one place.
inline constexpr Vec3 kJackSpot{-1.176143f, -3.110458f, 0};

inline constexpr Jack kJacks[] = {
    {.name = "Jeck",
     .open = &GameManager::check14,
     .drop = {-1.258061f, 1.43448f, 0},
     .space = Space::local,
     .logText = nullptr,
     .step = "Jeckfunction",
     .hole = {-1.343911f, 1.09108f},
     .angleZ = 314.7789f,
     .arrow = {-0.7977965f, 1.809905f}},
    {.name = "Jeck1",
     .open = &GameManager::check15,
     .drop = kJackSpot,
     .space = Space::world,
     .logText = "inside  jeck 1",
     .step = "Jeck1function",
     .hole = {-1.167282f, -3.042613f},
     .angleZ = 346.7339f,
     .arrow = {-0.7357581f, -2.29497f}},
    {.name = "Jeck2",
     .open = &GameManager::check16,
     .drop = kJackSpot,
     .space = Space::world,
     .logText = "inside  jeck 2",
     .step = "Jeck2function",
     .hole = {1.36512f, 1.17986f},
     .angleZ = 135.4313f,
     .arrow = {0.8979204f, 1.820244f}},
    {.name = "Jeck3",
     .open = &GameManager::check17,
     .drop = kJackSpot,
     .space = Space::world,
     .logText = "inside  jeck 3",
     .step = "Jeck3function",
     .hole = {1.401914f, -2.732443f},
     .angleZ = 118.2516f,
     .arrow = {0.90826f, -2.429387f}},
};
inline constexpr int kJackCount = int(std::size(kJacks));

}  // namespace pf
