#include "game/next_steps.hpp"

namespace pf {

namespace {

// The picture first, then each of the phone's apps once: inside an app, one of its keys, then the home key
// that leads on to the next app. The apps' keys stay due for as long as the app is open, and the icons once
// each app has been shown, so the focus and the switch reach them again and again.
constexpr NextStep kSteps[] = {
    {.act = NextStep::tap, .object = "Camera_Button"},
    {.act = NextStep::tap, .object = "App_Xylophone"},
    {.act = NextStep::tap, .object = "Xylo_Bar3"},
    {.act = NextStep::tap, .object = "App_Paint"},
    {.act = NextStep::tap, .object = "Paint_Red"},
    {.act = NextStep::tap, .object = "App_Call"},
    {.act = NextStep::tap, .object = "Call_Answer"},
    {.act = NextStep::tap, .object = "Phone_HomeKey", .again = true},
    {.act = NextStep::tap, .object = "Xylo_Bar1", .again = true},
    {.act = NextStep::tap, .object = "Xylo_Bar2", .again = true},
    {.act = NextStep::tap, .object = "Xylo_Bar3", .again = true},
    {.act = NextStep::tap, .object = "Xylo_Bar4", .again = true},
    {.act = NextStep::tap, .object = "Xylo_Bar5", .again = true},
    {.act = NextStep::tap, .object = "Xylo_Bar6", .again = true},
    {.act = NextStep::tap, .object = "Paint_Red", .again = true},
    {.act = NextStep::tap, .object = "Paint_Yellow", .again = true},
    {.act = NextStep::tap, .object = "Paint_Green", .again = true},
    {.act = NextStep::tap, .object = "Paint_Blue", .again = true},
    {.act = NextStep::tap, .object = "Paint_Violet", .again = true},
    {.act = NextStep::tap, .object = "AppScreen", .again = true},
    {.act = NextStep::tap, .object = "Paint_Wipe", .again = true},
    {.act = NextStep::tap, .object = "Call_Answer", .again = true},
    {.act = NextStep::tap, .object = "Call_Face", .again = true},
    {.act = NextStep::tap, .object = "Home_Button"},
    {.act = NextStep::tap, .object = "App_Xylophone", .again = true},
    {.act = NextStep::tap, .object = "App_Paint", .again = true},
    {.act = NextStep::tap, .object = "App_Call", .again = true},
};

}  // namespace

NextSteps finalNextSteps() { return kSteps; }

}  // namespace pf
