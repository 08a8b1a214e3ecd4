#include "app/core/tap_mode_switch.hpp"

#include <optional>

namespace pf {

bool TapModeSwitch::contains(Vec2 p) {
    return p.x >= kAt.x - kHalfSize.x && p.x <= kAt.x + kHalfSize.x && p.y >= kAt.y - kHalfSize.y &&
           p.y <= kAt.y + kHalfSize.y;
}

bool TapModeSwitch::press(Vec2 world) {
    pressed_ = !gate_.isOpen() && contains(world);
    return pressed_;
}

void TapModeSwitch::release(Vec2 world) {
    if (!pressed_) return;
    pressed_ = false;
    if (!contains(world) || gate_.isOpen()) return;
    asked_ = true;
    gate_.open(Unlock::tap_mode, kRequest);
}

bool TapModeSwitch::poll() {
    if (!asked_ || gate_.isOpen()) return false;
    asked_ = false;
    std::optional<std::string> approved = gate_.takeApproved();
    if (!approved || *approved != kRequest) return false;
    on_ = !on_;
    return true;
}

}  // namespace pf
