// Fitting the 16:9 game view into a window of any size: the largest 16:9
// rectangle centred in the output, with bars on the other two sides.
#pragma once

#include <optional>

#include "platform/math.hpp"

namespace pf {

struct Viewport {
    int x = 0;  // output pixels from the left
    int y = 0;  // output pixels from the top
    int w = 1280;
    int h = 720;
};

Viewport letterbox(int outputWidth, int outputHeight);

// A window point (window coordinates, top-left origin; on HiDPI screens the
// output has more pixels than the window) to a view pixel with the origin at
// the view's bottom-left, as the camera takes it. Nothing when the point lies
// in a bar.
std::optional<Vec2> windowToView(Vec2 window, int windowWidth, int windowHeight, int outputWidth, int outputHeight);

// A window of the wanted size, made smaller keeping its shape until it and its frame (the window manager's title
// bar and borders, frameW x frameH pixels) fit in the screen's usable area. A window that fits is kept.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize fitWindow(WindowSize wanted, int usableW, int usableH, int frameW, int frameH);

// The other way, for tests and overlays: a view pixel to window coordinates.
Vec2 viewToWindow(Vec2 view, int windowWidth, int windowHeight, int outputWidth, int outputHeight);

}  // namespace pf
