// Turns the window's mouse and touch events into the game's one pointer.
//
// A touch also arrives as an emulated mouse event: those are dropped, so one
// touch is one press. The first finger down owns the pointer; other fingers are
// ignored until it lifts. A press in a letterbox bar is ignored; a move or a
// release outside the view is clamped to the view's edge. Moves with nothing
// held are dropped, except the mouse's when hoverMoves is on.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/math.hpp"
#include "platform/runtime.hpp"

namespace pf {

struct WindowGeometry {
    int windowWidth = 1280;  // window coordinates (SDL_GetWindowSize)
    int windowHeight = 720;
    int outputWidth = 1280;  // drawable pixels (more than the window on HiDPI screens)
    int outputHeight = 720;
};

struct RawPointer {
    PointerKind kind = PointerKind::press;
    PointerSource source = PointerSource::mouse;
    std::int64_t fingerId = 0;  // touch only
    Vec2 window;                // window coordinates, origin top-left
    bool emulated = false;      // a mouse event the system made up from a touch
};

// A window point to a view pixel, clamped to the view when it lies outside.
Vec2 windowToViewClamped(Vec2 window, const WindowGeometry& g);

class PointerTracker {
public:
    bool hoverMoves = false;  // pass the mouse's moves with no button held (tap mode carries a tool by them)
    std::optional<PointerEvent> feed(const RawPointer& e, const WindowGeometry& g);
    bool down() const { return down_; }
    Vec2 last() const { return last_; }

private:
    bool down_ = false;
    PointerSource source_ = PointerSource::mouse;
    std::int64_t finger_ = 0;
    Vec2 last_;
};

}  // namespace pf
