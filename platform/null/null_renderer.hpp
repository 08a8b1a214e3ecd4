// The renderer with no screen: it draws nothing and counts what it was asked,
// for tests and the headless runner. A test holds its art back with ready.
#pragma once

#include <cstddef>

#include "platform/draw_list.hpp"
#include "platform/frame_renderer.hpp"

namespace pf {

class NullRenderer : public FrameRenderer {
public:
    bool prepare(const ArtWants&, const Viewport&) override {
        ++prepared;
        return ready;
    }
    bool waitReady(double) override {
        ++waited;
        return ready;
    }
    void draw(const DrawList& list, const Viewport&) override {
        ++drawn;
        lastItems = list.items.size();
    }
    void present() override { ++presented; }

    bool ready = true;  // whether the art is ready
    int prepared = 0;
    int waited = 0;
    int drawn = 0;
    int presented = 0;
    std::size_t lastItems = 0;  // the items of the last list drawn
};

}  // namespace pf
