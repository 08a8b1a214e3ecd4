// The frame as the engine hands it to a backend: what to draw, in draw order,
// in world units, with nothing left for the backend to decide but pixels.
//
//   DrawList list;
//   buildDrawList(rt, list);                       // the scene, sorted
//   list.fill(dim); list.sprite("common", "panel", {0, 0});  // an overlay on top
//   backend.draw(list, viewport);
//
// Order: sorting order, then depth (further first), then scene order. An item
// holds copies of what it draws, so the list stays valid while objects change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"
#include "platform/object.hpp"

namespace pf {

class ParticleSystem;
class Runtime;

struct DrawItem {
    enum class Kind { sprite, text, particles, fill };
    Kind kind = Kind::sprite;
    Affine world;                               // the object's world transform (sprites and text)
    std::string collection;                     // sprites: the art's collection
    std::string name;                           // sprites: the art's name; text: the text
    std::string picture;                        // sprites: a picture file drawn instead of the art, at size
    Vec2 size;                                  // sprites: world size before the transform; zero for the art's own size
    Rgba tint;                                  // a sprite's tint, the text's colour, a fill's colour
    bool flipX = false;                         // sprites: mirrored left to right
    float shade = 1;                            // sprites: multiplies the colour (a pressed button draws darker)
    float textSize = 0;                         // text: capital height in world units
    Rgba outline;                               // text
    float outlineWidth = 0;                     // text, world units; 0 for none
    Vec2 box;                                   // text: the room it is wrapped and shrunk to fit; zero for one line
    const ParticleSystem* particles = nullptr;  // particles, in world space; valid until the next frame
};

struct DrawList {
    Rgba background;
    std::vector<DrawItem> items;

    void clear() { items.clear(); }
    // Overlays, on top of what is there: a sprite at its art's size times scale, unturned.
    void sprite(const std::string& collection, const std::string& name, Vec2 centre, float scale = 1,
                Rgba tint = {1, 1, 1, 1});
    // A text centred on centre; with a box, wrapped and made smaller as it needs to fit (platform/text_layout.hpp).
    void text(const std::string& text, Vec2 centre, float size, Rgba color, Rgba outline = {}, float outlineWidth = 0,
              Vec2 box = {});
    void fill(Rgba color);  // the whole view
};

// A transform that squashes what it draws to nothing (a scale of zero on either axis).
bool squashed(const Affine& m);

// The active objects' sprites, text and particles, in draw order.
void buildDrawList(const Runtime& rt, DrawList& out);

// The art a frame may show, for a backend to have it ready: each collection in use (animators and scripts switch to
// any of its sprites) at the scale its sprites draw at, the sprites the objects show now with their animations'
// frames, the sprites of objects hidden now (not active, or at scale zero: the album's wall) that a script may show
// any frame, and the particles' art. A browser loads the collections whole; the desktop keeps textures of the images
// shown and has the hidden ones and the collections named whole (an overlay's) ready on disk, the rest on first use.
// The names point into the objects and stay valid until the next frame.
struct ArtWants {
    struct Collection {
        std::string_view name;
        float scale = 1;
        bool whole = true;
    };
    struct Image {
        std::string_view collection;
        std::string_view name;
        float scale = 1;
    };
    std::vector<Collection> collections;
    std::vector<Image> images;
    std::vector<Image> hidden;  // none of them in images
    std::vector<std::string_view> particles;

    void clear() { collections.clear(), images.clear(), hidden.clear(), particles.clear(); }
    void collection(std::string_view name, float scale = 1, bool whole = true);  // once each
    void image(std::string_view collection, std::string_view name, float scale);  // once each
    void hiddenImage(std::string_view collection, std::string_view name, float scale);  // once each
};

// What every object, active or not, can show.
void wantedArt(const Runtime& rt, ArtWants& out);

// The same two as values, for a picture drawn once.
DrawList drawListOf(const Runtime& rt);
ArtWants wantedArt(const Runtime& rt);

}  // namespace pf
