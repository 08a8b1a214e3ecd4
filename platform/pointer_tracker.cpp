/*
 * Maps window points to view pixels and decides which raw events become the single pointer's
 * press, move or release. A press sets down_, source_ and finger_; feed then accepts a move or
 * release of the held pointer just from that owner, until release clears down_.
 */
#include "platform/pointer_tracker.hpp"

#include <algorithm>

#include "platform/viewport.hpp"

namespace pf {

Vec2 windowToViewClamped(Vec2 window, const WindowGeometry& g) {
    if (std::optional<Vec2> v = windowToView(window, g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight))
        return *v;
    Viewport vp = letterbox(g.outputWidth, g.outputHeight);
    float sx = g.windowWidth > 0 ? static_cast<float>(g.outputWidth) / g.windowWidth : 1;
    float sy = g.windowHeight > 0 ? static_cast<float>(g.outputHeight) / g.windowHeight : 1;
    // Scaling to output pixels must precede the subtraction, since vp is in output pixels.
    float px = std::clamp(window.x * sx - vp.x, 0.0f, static_cast<float>(vp.w));
    float py = std::clamp(window.y * sy - vp.y, 0.0f, static_cast<float>(vp.h));
    // Window y grows downward and view y upward: with vp.h 720, a point above the view has py 0
    // and returns y 720.
    return {px, vp.h - py};
}

std::optional<PointerEvent> PointerTracker::feed(const RawPointer& e, const WindowGeometry& g) {
    if (e.emulated) return std::nullopt;
    bool owner = down_ && e.source == source_ && (e.source != PointerSource::touch || e.fingerId == finger_);
    switch (e.kind) {
    case PointerKind::press: {
        if (down_) return std::nullopt;
        std::optional<Vec2> at = windowToView(e.window, g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
        // A rejected press leaves down_ false, so its later release has no owner and is dropped
        // too.
        if (!at) return std::nullopt;
        down_ = true;
        source_ = e.source;
        finger_ = e.fingerId;
        last_ = *at;
        return PointerEvent{PointerKind::press, *at, e.source};
    }
    case PointerKind::move:
        if (!down_ && hoverMoves && e.source == PointerSource::mouse) {
            last_ = windowToViewClamped(e.window, g);
            return PointerEvent{PointerKind::move, last_, e.source};
        }
        if (!owner) return std::nullopt;
        last_ = windowToViewClamped(e.window, g);
        return PointerEvent{PointerKind::move, last_, e.source};
    case PointerKind::release:
        if (!owner) return std::nullopt;
        down_ = false;
        last_ = windowToViewClamped(e.window, g);
        return PointerEvent{PointerKind::release, last_, e.source};
    }
    return std::nullopt;
}

}  // namespace pf
