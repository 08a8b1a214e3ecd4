// The SDL tests never open a real window or sound device, however they are run.
#include <cstdlib>

namespace {
const bool kDriversSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
