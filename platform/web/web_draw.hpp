// Drawing a draw list on the page's 2D canvas: the list is packed into one
// array of numbers and handed to the page's script in one call a frame, which
// draws the art it has rasterised from the SVG files at the screen's pixels.
//
//   WebDraw draw(art);
//   if (draw.prepare(wants, viewport)) draw.draw(list, viewport);  // once the wanted art has loaded
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_list.hpp"
#include "platform/frame_renderer.hpp"
#include "platform/text_layout.hpp"
#include "platform/viewport.hpp"

namespace pf {

class ArtLibrary;

class WebDraw : public FrameRenderer {
public:
    // Numbers per packed item: op, id, the canvas matrix (6), width, height, colour (4), shade, outline (4), spare.
    static constexpr int kStride = 20;

    explicit WebDraw(const ArtLibrary& art) : art_(art) {}

    // Starts loading every sprite of the wanted collections and the particles' art; true when all has loaded
    // (the page rasterises it at the screen's pixels as it first draws it).
    bool prepare(const ArtWants& wants, const Viewport& vp) override;
    void draw(const DrawList& list, const Viewport& vp) override;
    void present() override {}  // the canvas shows what was drawn once the page's frame returns
    // Starts loading one picture ahead of the frame that wants it.
    void preload(const std::string& collection, const std::string& name) { imageId(collection, name); }
    // The packed items of the last draw (tests and the timing page).
    std::size_t packedItems() const { return packed_.size() / kStride; }

private:
    int imageId(const std::string& collection, const std::string& name);
    // imageId for prepare: a new picture only while the frame's time lasts; false when it has run out.
    struct Budget {
        double until;  // emscripten_get_now() milliseconds
        int asked;     // new pictures asked for so far
    };
    bool askFor(const std::string& collection, const std::string& name, Budget& budget);
    bool loaded(const std::string& key);  // whether all of ids_ has loaded; the key is remembered if so
    int textId(const std::string& text);
    int pictureId(const std::string& picture);  // a kept picture's name in the browser's storage
    void sprite(const DrawItem& item, float ppu, float ox, float oy);
    void text(const DrawItem& item, float ppu, float ox, float oy);
    void line(const DrawItem& item, const std::string& s, float size, float dy, float ppu, float ox, float oy);
    void particles(const DrawItem& item, float ppu, float ox, float oy);
    float* push();

    const ArtLibrary& art_;
    std::map<std::string, int> images_;
    std::map<std::string, Vec2> sizes_;  // by image key, world units
    std::map<std::string, int> texts_;
    std::map<std::string, int> pictures_;
    std::map<std::string, TextLines> fitted_;  // by size, box and text
    std::vector<float> packed_;
    std::set<std::string> loaded_;  // the collections (and "particles/" art) whose art has all loaded
    std::vector<int> ids_;
};

}  // namespace pf
