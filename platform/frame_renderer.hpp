// A backend's drawing half, as the app shell sees it: the art a frame wants is
// made ready, the draw list is drawn into the viewport, the frame is shown.
// The SDL drawer, the browser's and the null twin (platform/null) are ones.
//
//   if (renderer.prepare(wants, vp)) { renderer.draw(list, vp); renderer.present(); }
#pragma once

namespace pf {

struct ArtWants;
struct DrawList;
struct Viewport;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // Starts making every picture wanted ready at the viewport's size and never waits; true when all are.
    virtual bool prepare(const ArtWants& wants, const Viewport& vp) = 0;
    // Waits at most maxSeconds for what prepare started; true when all is ready. A renderer whose art comes in
    // between frames (the page's) cannot wait and answers false at once.
    virtual bool waitReady(double maxSeconds) { return (void)maxSeconds, false; }
    // Draws the list into the viewport, over whatever the last frame left.
    virtual void draw(const DrawList& list, const Viewport& vp) = 0;
    // Shows what was drawn.
    virtual void present() = 0;
};

}  // namespace pf
