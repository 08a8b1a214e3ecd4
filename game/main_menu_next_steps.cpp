#include "game/next_steps.hpp"

namespace pf {

namespace {

// Play first. In the album: the next photo once, then the way out; its arrows, photo and home key, and the
// album's button, any number of times.
constexpr NextStep kSteps[] = {
    {.act = NextStep::tap, .object = "Play_Button"},
    {.act = NextStep::tap, .object = "Album_Next"},
    {.act = NextStep::tap, .object = "Album_Close", .again = true},
    {.act = NextStep::tap, .object = "Album_Next", .again = true},
    {.act = NextStep::tap, .object = "Album_Previous", .again = true},
    {.act = NextStep::tap, .object = "Album_Photo", .again = true},
    {.act = NextStep::tap, .object = "Album_Button", .again = true},
};

}  // namespace

// The returned span points at static storage, so it stays valid after the call.
NextSteps mainMenuNextSteps() { return kSteps; }

}  // namespace pf
