// Drawing a draw list on the page's 2D canvas: the list is packed into one
// array of numbers and handed to the page's script in one call a frame, which
// draws the art it has rasterised from the SVG files at the screen's pixels.
//
//   WebDraw draw(art);
//   int missing = draw.draw(list, viewport, holdIfMissing);  // art not loaded yet
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/text_layout.hpp"
#include "platform/viewport.hpp"

namespace pf {

class ArtLibrary;

class WebDraw {
public:
    // Numbers per packed item: op, id, the canvas matrix (6), width, height, colour (4), shade, outline (4), spare.
    static constexpr int kStride = 20;

    explicit WebDraw(const ArtLibrary& art) : art_(art) {}

    // Draws the list; returns how many pieces of art it uses are still loading. With hold set and
    // something still loading, the canvas keeps the last frame instead.
    int draw(const DrawList& list, const Viewport& vp, bool hold);
    // Starts loading every sprite of a collection, so it is ready before it is drawn.
    void preload(const std::string& collection);
    // The packed items of the last draw (tests and the timing page).
    std::size_t packedItems() const { return packed_.size() / kStride; }

private:
    int imageId(const std::string& collection, const std::string& name);
    int textId(const std::string& text);
    void sprite(const DrawItem& item, float ppu, float ox, float oy);
    void text(const DrawItem& item, float ppu, float ox, float oy);
    void line(const DrawItem& item, const std::string& s, float size, float dy, float ppu, float ox, float oy);
    void particles(const DrawItem& item, float ppu, float ox, float oy);
    float* push();

    const ArtLibrary& art_;
    std::map<std::string, int> images_;
    std::map<std::string, Vec2> sizes_;  // by image key, world units
    std::map<std::string, int> texts_;
    std::map<std::string, TextLines> fitted_;  // by size, box and text
    std::vector<float> packed_;
};

}  // namespace pf
