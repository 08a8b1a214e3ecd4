// The small muted sign in the bottom left corner: shown while the game is silent,
// so a child who muted it by mashing keys sees why, and a tap on it turns the sound
// back on. It is a kept object of the runtime, so the window, the page and the
// headless runner's pictures all show it.
//
//   MutedSign sign(runtime, [&] { unmute(); });
//   sign.show(audio.muted());   // at start and after every change
#pragma once

#include <functional>

namespace pf {

class GameObject;
class Runtime;

class MutedSign {
public:
    MutedSign(Runtime& rt, std::function<void()> onTap);
    void show(bool muted);

private:
    GameObject& object();

    Runtime& rt_;
    std::function<void()> onTap_;
    GameObject* object_ = nullptr;
};

}  // namespace pf
