/*
 * Finds the centred 16:9 rectangle of an output and maps points between window coordinates and
 * view pixels through it. Both mappings work the rectangle out again from the output size, so they
 * undo each other only when given the same sizes. fitWindow() stands apart and shrinks a wanted
 * window to a screen.
 */
#include "platform/viewport.hpp"

#include <algorithm>

#include <cmath>

namespace pf {

Viewport letterbox(int outW, int outH) {
    if (outW <= 0 || outH <= 0) return {0, 0, 0, 0};
    Viewport v;
    // 16:9 fits by width when the output is taller than 16:9, else by height.
    if (static_cast<long>(outW) * 9 <= static_cast<long>(outH) * 16) {
        // A 1280x800 output gives a 1280x720 view at x 0 and y 40, with a bar of 40 pixels above
        // and below.
        v.w = outW;
        v.h = static_cast<int>(std::lround(outW * 9.0 / 16.0));
    } else {
        v.h = outH;
        v.w = static_cast<int>(std::lround(outH * 16.0 / 9.0));
    }
    v.x = (outW - v.w) / 2;
    v.y = (outH - v.h) / 2;
    return v;
}

std::optional<Vec2> windowToView(Vec2 window, int windowW, int windowH, int outW, int outH) {
    if (windowW <= 0 || windowH <= 0) return std::nullopt;
    float sx = static_cast<float>(outW) / windowW;
    float sy = static_cast<float>(outH) / windowH;
    Viewport v = letterbox(outW, outH);
    float px = window.x * sx - v.x;
    float py = window.y * sy - v.y;
    if (px < 0 || py < 0 || px > v.w || py > v.h) return std::nullopt;
    return Vec2{px, v.h - py};
}

Vec2 viewToWindow(Vec2 view, int windowW, int windowH, int outW, int outH) {
    Viewport v = letterbox(outW, outH);
    float sx = static_cast<float>(outW) / windowW;
    float sy = static_cast<float>(outH) / windowH;
    return {(view.x + v.x) / sx, (v.h - view.y + v.y) / sy};
}

WindowSize fitWindow(WindowSize wanted, int usableW, int usableH, int frameW, int frameH) {
    if (wanted.w <= 0 || wanted.h <= 0) return wanted;
    double roomW = usableW - frameW, roomH = usableH - frameH;
    if (roomW <= 0 || roomH <= 0 || (wanted.w <= roomW && wanted.h <= roomH)) return wanted;
    // The tighter side sets one scale for both: 1280x720 wanted in a room of 1024x740 scales by
    // 0.8 to 1024x576.
    double scale = std::min(roomW / wanted.w, roomH / wanted.h);
    return {std::max(1, static_cast<int>(wanted.w * scale)), std::max(1, static_cast<int>(wanted.h * scale))};
}

}  // namespace pf
