// Everything that waits for a grown-up around the game, shared by the window and
// the headless runner: the gate, the store links behind it, the tap mode and
// one-switch switches on the title menu and a kiosk's quit button. The pointer goes here first; what
// these do not take is the game's.
//
//   GrownUpChecks checks(device, {.gate = true, .kiosk = false, .seed = 7}, log);
//   Services services{..., &checks.links(), ...};  Game game(...);  checks.attach(game);
//   if (!checks.pointer(event)) rt.pushPointer(event);
//   if (!checks.step()) rt.frame();                  // the game waits behind the gate
//   auto polled = checks.poll();                     // once a frame
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/core/gate.hpp"
#include "app/core/gated_links.hpp"
#include "app/core/tap_mode_switch.hpp"
#include "platform/draw_list.hpp"

namespace pf {

class Game;

class GrownUpChecks {
public:
    using Log = std::function<void(const std::string&)>;
    struct Options {
        bool gate = true;  // the store pages wait for a grown-up
        bool kiosk = false;
        bool tapMode = false;
        bool switchScan = false;
        float scanSeconds = 1.5f;
        std::uint32_t seed = 1;
        std::string logPrefix = "window";
    };
    struct Polled {
        bool tapModeChanged = false;     // the grown-up flipped tap mode: the game has it, the caller keeps it
        bool switchScanChanged = false;  // likewise one-switch scanning
        bool quit = false;            // a grown-up closed the kiosk
    };
    static constexpr Vec2 kQuitAt{5.95f, 3.15f};  // the kiosk's small quit button, top right
    static constexpr float kQuitScale = 0.5f;

    GrownUpChecks(LinkOpener& device, Options options, Log log);

    GrownUpGate& gate() { return gate_; }
    const GrownUpGate& gate() const { return gate_; }
    LinkOpener& links() { return links_; }
    const TapModeSwitch& tapSwitch() const { return tapSwitch_; }
    const TapModeSwitch& scanSwitch() const { return scanSwitch_; }
    void attach(Game& game) { game_ = &game; }
    // The switches hide while the demo plays.
    void showTapSwitch(bool show) { tapSwitchAllowed_ = show; }
    bool tapSwitchShows() const;

    // One pointer event in screen pixels; true when one of these took it.
    bool pointer(const PointerEvent& e);
    // One 1/60 s step; true when the gate had it and the game waits.
    bool step();
    Polled poll();
    void askToQuit();
    void cancel();  // Escape: the gate closes, approving nothing
    // The quit button, the switch and the gate on top of the frame.
    void addOverlay(DrawList& list) const;

private:
    void log(const std::string& what) { log_(options_.logPrefix + ": " + what); }
    bool pollSwitch(TapModeSwitch& sw, const char* what);

    Options options_;
    Log log_;
    GrownUpGate gate_;
    GatedLinks links_;
    TapModeSwitch tapSwitch_;
    TapModeSwitch scanSwitch_;
    Game* game_ = nullptr;
    bool tapSwitchAllowed_ = true;
    bool gateHasPointer_ = false;
    bool quitHasPointer_ = false;       // a press on the kiosk's quit button, to its release
    TapModeSwitch* switchHasPointer_ = nullptr;  // the switch a press went down on, to its release
    bool quitAsked_ = false;            // the gate is up for closing the kiosk
};

}  // namespace pf
