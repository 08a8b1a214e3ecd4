// Gamepads through SDL's game controller API, plugged in and out while the game runs. Each
// pad's buttons come out by SDL's names ("a", "dpleft"); the left stick pushed far enough
// comes out as the pad's arrows, down when pushed and up when let back.
//
//   SdlGamepads pads(log);
//   pads.start();                                        // after SDL_Init; pads.stop() before SDL_Quit
//   pads.handle(event, [](const std::string& button, bool down) { ... });
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

union SDL_Event;
struct _SDL_GameController;

namespace pf {

class SdlGamepads {
public:
    using Log = std::function<void(const std::string&)>;
    using Button = std::function<void(const std::string& button, bool down)>;

    explicit SdlGamepads(const Log& log) : log_(log) {}
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    void start();
    void stop();  // before SDL_Quit
    // True when the event was a gamepad's.
    bool handle(const SDL_Event& e, const Button& button);

private:
    struct Stick {
        int x = 0, y = 0;  // -1, 0 or 1: which arrow the stick holds down on each axis
    };
    void axis(int which, int axis, int value, const Button& button);

    const Log& log_;
    bool started_ = false;
    std::unordered_map<int, _SDL_GameController*> open_;  // by SDL's instance id
    std::unordered_map<int, Stick> sticks_;
};

}  // namespace pf
