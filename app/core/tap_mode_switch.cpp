/*
 * A tap that starts and ends on the switch opens the gate, and a later poll() flips the switch
 * once the gate has closed with its request approved.
 */
#include "app/core/tap_mode_switch.hpp"

#include <optional>

namespace pf {

bool TapModeSwitch::containsAt(Vec2 at, Vec2 p) {
    // Edges count as inside: the half width is 1.5 * 0.6 / 2 + 0.1 = 0.55, so at kAt x runs from
    // -6.4 to -5.3.
    return p.x >= at.x - kHalfSize.x && p.x <= at.x + kHalfSize.x && p.y >= at.y - kHalfSize.y &&
           p.y <= at.y + kHalfSize.y;
}

bool TapModeSwitch::press(Vec2 world) {
    pressed_ = !gate_.isOpen() && containsAt(kind_.at, world);
    return pressed_;
}

void TapModeSwitch::release(Vec2 world) {
    if (!pressed_) return;
    pressed_ = false;
    if (!containsAt(kind_.at, world) || gate_.isOpen()) return;
    asked_ = true;
    gate_.open(kind_.unlocks, kind_.request);
}

bool TapModeSwitch::poll() {
    if (!asked_ || gate_.isOpen()) return false;
    asked_ = false;
    std::optional<std::string> approved = gate_.takeApproved();
    // With no approval, or another request's, the switch stays as it was; asked_ is already
    // cleared, so it takes a new tap to ask again.
    if (!approved || *approved != kind_.request) return false;
    on_ = !on_;
    return true;
}

}  // namespace pf
