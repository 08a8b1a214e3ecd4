// The focus, for children who play with keys, a gamepad or one switch: a ring
// on one of the things that can be done now (StepTracker's due steps, in the
// scene's order). The first key shows it on the next thing to do; Tab and the
// arrows move it, the act key (Space, Enter, the gamepad's A) acts on it:
//   - a button: a tap;
//   - a tool: picks it up as a finger would; the arrows then carry it (a nudge
//     a press, and on while held) and the act key puts it down.
// With scanning on (one switch) the focus steps by itself every scanSeconds,
// and a picked-up tool goes by itself to where it works and works there while
// the switch is held, or until a second press; the ring fills as its work goes
// on. A press shorter than acceptSeconds (0: none) is not taken, against
// tremor. A tool that has done its work is put down by itself. Every action
// goes through the runtime's pointer queue.
//
//   focus.key(rt, PadKey::act, true);   // a key went down (false: up)
//   focus.update(rt, tracker);          // once a frame, after the tracker
#pragma once

#include <optional>
#include <string>

#include "game/overlay_sprite.hpp"
#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;
class StepTracker;
enum class PointerKind;

enum class PadKey { next, previous, up, down, left, right, act };

// The key an SDL key name ("Space", "Return", "Tab", "Left", ...) stands for, if any.
std::optional<PadKey> padKeyNamed(const std::string& name);
// The key a gamepad button stands for, by SDL's name of the button ("a", "dpleft", "rightshoulder", ...).
std::optional<PadKey> padKeyOfButton(const std::string& button);

class Focus {
public:
    static constexpr float kNudge = 0.25f;       // world units a carried tool moves for one arrow press
    static constexpr float kCarrySpeed = 3.0f;   // world units a second while an arrow is held
    static constexpr float kGoSpeed = 3.0f;      // a scanned tool's own trip to where it works
    static constexpr double kHoldSeconds = 0.5;  // a switch held this long puts the tool down when let go
    static constexpr int kOrder = 9990;          // the ring, above the scene and the hint hand
    static inline const char* kRingName = "FocusRing";
    static inline const char* kWorkBarName = "FocusWork";

    void key(Runtime& rt, PadKey k, bool down);
    void update(Runtime& rt, const StepTracker& steps);
    void setScanning(bool on, double seconds);
    static constexpr double kMostAcceptSeconds = 2;
    void setAcceptSeconds(double seconds) { acceptSeconds_ = seconds; }
    // How far a carried tool's work has gone, 0 to 1, or -1 while no counted work goes on.
    float workDone(Runtime& rt) const;
    bool scanning() const { return scanning_; }
    // The object with the focus, or empty while the focus is not shown.
    const std::string& focused() const { return shown_ ? focusedName_ : kNone; }
    bool carrying() const { return carried_ != 0; }

private:
    static inline const std::string kNone;

    void act(Runtime& rt);
    void step(int by);
    void pickUp(Runtime& rt, GameObject& tool);
    void putDown(Runtime& rt);
    void carry(Runtime& rt);
    void pointer(Runtime& rt, PointerKind kind);
    void drawRing(Runtime& rt, GameObject* on);
    void drawWork(Runtime& rt, Vec3 ringCentre, float ringSide);

    const StepTracker* steps_ = nullptr;  // the last update's
    bool shown_ = false;
    bool scanning_ = false;
    double scanSeconds_ = 1.5;
    double scanTimer_ = 0;
    long progress_ = -1;
    int focusedId_ = 0;
    bool moved_ = false;  // the child (or the scan) moved the focus since the last progress
    std::string focusedName_;
    std::string where_;            // where the carried tool works
    int carried_ = 0;              // id of the carried tool
    bool pendingRelease_ = false;  // a tap's lift, on the frame after its press
    bool actDown_ = false;
    double actDownAt_ = 0;
    double acceptSeconds_ = 0;
    bool waitingToAccept_ = false;  // one switch: held, not yet for acceptSeconds
    bool held_[4] = {};  // up, down, left, right
    Vec3 at_;            // the focus's finger, in world units
    OverlaySprite ring_{kRingName, "focus_ring", kOrder};
    OverlaySprite workBar_{kWorkBarName, "work_bar", kOrder};  // under the ring while a scanned tool works
};

}  // namespace pf
