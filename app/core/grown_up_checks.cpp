/*
 * Decides, for the pointer and for each step, whether the grown-ups' controls or the game get it,
 * and collects what a grown-up approved. A press picks an owner, which keeps the pointer until its
 * release. The quit button and both switches ask through the one gate that also guards the links,
 * and the quit button keeps its own flag for having asked. Once the gate has closed, poll()
 * settles the requests and reports to the caller.
 */
#include "app/core/grown_up_checks.hpp"

#include "app/core/fixed_step.hpp"
#include "app/core/game.hpp"
#include "app/core/gate_overlay.hpp"
#include "game/album.hpp"
#include "game/scene_flow.hpp"

namespace pf {

namespace {

// What the gate lets through when a grown-up closes a kiosk; never a link.
const std::string kQuitRequest = "quit";
// Half the scaled diameter: at a scale of 0.5 this is a quarter of kCloseDiameter, in world units.
constexpr float kQuitRadius = GrownUpGate::kCloseDiameter * GrownUpChecks::kQuitScale / 2;

bool onQuitButton(Vec2 p) {
    float dx = p.x - GrownUpChecks::kQuitAt.x, dy = p.y - GrownUpChecks::kQuitAt.y;
    return dx * dx + dy * dy <= kQuitRadius * kQuitRadius;
}

}  // namespace

// gate_ is declared before links_ and the switches, so it exists when they are given it. With the
// gate option off only the links skip it; the switches and the quit button still ask.
GrownUpChecks::GrownUpChecks(LinkOpener& device, Options options, Log log)
    : options_(std::move(options)),
      log_(std::move(log)),
      gate_(options_.seed),
      links_(device, options_.gate ? &gate_ : nullptr, log_),
      tapSwitch_(gate_, options_.tapMode),
      scanSwitch_(gate_, options_.switchScan, TapModeSwitch::kOneSwitch) {}

// Both the drawing and the press test use this, so a hidden switch cannot be pressed.
bool GrownUpChecks::tapSwitchShows() const {
    // On the title menu only, and not over the album's wall, which covers the menu.
    return tapSwitchAllowed_ && !gate_.isOpen() && game_ &&
           game_->runtime().currentScene() == static_cast<int>(SceneId::Main_Menu) && !albumShows(game_->runtime()).open;
}

bool GrownUpChecks::pointer(const PointerEvent& e) {
    if (!game_) return false;
    Vec3 w = game_->runtime().camera().screenToWorld({e.screen.x, e.screen.y, 0});
    Vec2 at{w.x, w.y};
    // Ownership is settled at the press alone: a gate that opens or closes mid-press does not
    // change who receives the release.
    if (e.kind == PointerKind::press) {
        gateHasPointer_ = gate_.isOpen();
        quitHasPointer_ = !gateHasPointer_ && options_.kiosk && onQuitButton(at);
        switchHasPointer_ = nullptr;
        if (!gateHasPointer_ && tapSwitchShows())
            for (TapModeSwitch* sw : {&tapSwitch_, &scanSwitch_})
                if (sw->press(at)) switchHasPointer_ = sw;
    }
    if (switchHasPointer_) {
        if (e.kind == PointerKind::release) {
            TapModeSwitch& sw = *switchHasPointer_;
            switchHasPointer_ = nullptr;
            sw.release(at);
            if (sw.asked())
                log(&sw == &tapSwitch_ ? "the tap mode switch waits for a grown-up"
                                       : "the one-switch switch waits for a grown-up");
        }
        // Moves are taken as well, so the game never sees part of a press it did not get.
        return true;
    }
    if (quitHasPointer_) {
        if (e.kind == PointerKind::release) {
            quitHasPointer_ = false;
            // Sliding off the button before letting go asks nothing.
            if (onQuitButton(at)) askToQuit();
        }
        return true;
    }
    if (!gateHasPointer_) return false;
    gate_.pointer(e.kind, at);
    if (e.kind == PointerKind::release) gateHasPointer_ = false;
    return true;
}

bool GrownUpChecks::step() {
    if (!gate_.isOpen()) return false;
    gate_.step(static_cast<float>(FixedStep::kStep));
    if (!gate_.isOpen()) log("the grown-ups' card closed, untouched for 20 s");  // only the idle closes it here
    // True even on the step that closes the gate, so the game resumes with the next one.
    return true;
}

GrownUpChecks::Polled GrownUpChecks::poll() {
    Polled out;
    if (quitAsked_ && !gate_.isOpen()) {
        quitAsked_ = false;
        // The approval must carry the quit request's own text; any other outcome leaves the kiosk
        // open.
        if (std::optional<std::string> approved = gate_.takeApproved(); approved && *approved == kQuitRequest) {
            log("a grown-up closed the kiosk");
            out.quit = true;
        } else {
            log("the kiosk stays open");
        }
    }
    if (pollSwitch(tapSwitch_, "tap mode")) {
        if (game_) game_->useTapMode(tapSwitch_.on());
        out.tapModeChanged = true;
    }
    if (pollSwitch(scanSwitch_, "one-switch scanning")) {
        if (game_) game_->useSwitch(scanSwitch_.on(), options_.scanSeconds);
        out.switchScanChanged = true;
    }
    links_.poll();
    return out;
}

// True when the grown-up let the switch's flip through; either way one log line once the gate has closed.
bool GrownUpChecks::pollSwitch(TapModeSwitch& sw, const char* what) {
    // Read before poll(), which may settle the request: asked before, not asked after and no flip
    // means it was turned down.
    bool asked = sw.asked();
    if (sw.poll()) {
        log(std::string("a grown-up turned ") + what + (sw.on() ? " on" : " off"));
        return true;
    }
    if (asked && !sw.asked()) log(std::string(what) + " stays " + (sw.on() ? "on" : "off"));
    return false;
}

// In a kiosk, closing the window is for grown-ups: the gate asks first.
void GrownUpChecks::askToQuit() {
    // Asking again while the quit request is already up neither logs nor reopens the gate.
    if (quitAsked_ && gate_.isOpen()) return;
    log("closing the kiosk waits for a grown-up");
    quitAsked_ = true;
    gate_.open(Unlock::quit, kQuitRequest);
}

void GrownUpChecks::cancel() {
    // quitAsked_ stays set, so the next poll() logs the outcome.
    if (gate_.isOpen()) gate_.cancel();
}

void GrownUpChecks::addOverlay(DrawList& list) const {
    if (options_.kiosk && !gate_.isOpen()) list.sprite("common", "close", kQuitAt, kQuitScale);
    if (tapSwitchShows())
        for (const TapModeSwitch* sw : {&tapSwitch_, &scanSwitch_})
            list.sprite("common", sw->sprite(), sw->at(), TapModeSwitch::kScale);
    // Added last, so the gate's panel covers the rest.
    addGateOverlay(gate_, list);
}

}  // namespace pf
