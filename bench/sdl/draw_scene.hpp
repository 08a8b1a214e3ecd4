// The benchmarks' way to draw a runtime's scene as the window does: one list and one set of wanted art, reused
// from frame to frame.
#pragma once

#include "platform/draw_list.hpp"
#include "platform/runtime.hpp"
#include "platform/sdl/draw.hpp"

namespace pf {

inline void prepareScene(SdlDraw& draw, const Runtime& rt, const Viewport& vp) {
    static ArtWants wants;
    wantedArt(rt, wants);
    draw.prepare(wants, vp);
}

inline void drawScene(SdlDraw& draw, const Runtime& rt, const Viewport& vp) {
    static DrawList list;
    buildDrawList(rt, list);
    draw.draw(list, vp);
}

}  // namespace pf
