#include "platform/web/web_draw.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/art.hpp"
#include "platform/camera.hpp"
#include "platform/particles.hpp"
#include "platform/text_layout.hpp"

// The page's script (platform/web/backend.js) holds the canvas and the rasterised art.
EM_JS(void, pf_js_image, (int id, const char* path), { pfWeb.image(id, UTF8ToString(path)); });
EM_JS(void, pf_js_text, (int id, const char* text), { pfWeb.text(id, UTF8ToString(text)); });
EM_JS(void, pf_js_picture, (int id, const char* name), { pfWeb.pictureName(id, UTF8ToString(name)); });
EM_JS(float, pf_js_text_width, (const char* text), { return pfWeb.textWidth(UTF8ToString(text)); });
EM_JS(int, pf_js_loading, (const int* ids, int count), { return pfWeb.loading(HEAP32.subarray(ids >> 2, (ids >> 2) + count)); });
EM_JS(void, pf_js_draw, (const float* items, int count, int x, int y, int w, int h, float r, float g, float b),
      {
          return pfWeb.draw(HEAPF32.subarray(items >> 2, (items >> 2) + count * 20), count, x, y, w, h, r, g, b);
      });

namespace pf {

namespace {

enum Op { kSprite = 1, kText = 2, kFill = 3, kPicture = 4 };  // a picture: over the sprite just before it

// New pictures are asked for in a frame while this many milliseconds last (at least one a frame): each is read and
// checked as it is asked for, and a scene's many pictures asked for a few a frame keep every task of the page short.
constexpr double kAskingMs = 4;

}  // namespace

// Appends one record of zeros, so a caller writes only the fields it needs. The pointer holds
// until the next push(), which may move the array. The page steps through the array by 20 floats
// an item, and kStride has to agree with that.
float* WebDraw::push() {
    packed_.resize(packed_.size() + kStride, 0.0f);
    return packed_.data() + packed_.size() - kStride;
}

int WebDraw::imageId(const std::string& collection, const std::string& name) {
    std::string key = collection + "/" + name;
    auto it = images_.find(key);
    if (it != images_.end()) return it->second;
    int id = static_cast<int>(images_.size()) + 1;
    images_[key] = id;
    // A size the art does not know is left out of sizes_; sprites without a size of their own are
    // then skipped and particles drawn square.
    if (std::optional<Vec2> size = art_.size(collection, name)) sizes_[key] = *size;
    pf_js_image(id, art_.file(collection, name).string().c_str());
    return id;
}

int WebDraw::textId(const std::string& text) {
    auto it = texts_.find(text);
    if (it != texts_.end()) return it->second;
    int id = static_cast<int>(texts_.size()) + 1;
    texts_[text] = id;
    pf_js_text(id, text.c_str());
    return id;
}

bool WebDraw::askFor(const std::string& collection, const std::string& name, Budget& budget) {
    if (!images_.count(collection + "/" + name)) {
        if (budget.asked > 0 && emscripten_get_now() > budget.until) return false;
        ++budget.asked;
    }
    ids_.push_back(imageId(collection, name));
    return true;
}

// Each collection is asked about until all of its art has loaded, then never again.
bool WebDraw::prepare(const ArtWants& wants, const Viewport&) {
    bool ready = true;
    Budget budget{emscripten_get_now() + kAskingMs, 0};
    for (const ArtWants::Collection& c : wants.collections) {
        std::string collection(c.name);
        if (loaded_.count(collection)) continue;
        ids_.clear();
        bool asked = true;
        if (const std::vector<std::string>* names = art_.collection(collection))
            for (const std::string& name : *names) asked = asked && askFor(collection, name, budget);
        ready = asked && loaded(collection) && ready;
    }
    for (std::string_view p : wants.particles) {
        std::string name(p);
        std::string key = "particles/" + name;
        if (loaded_.count(key)) continue;
        ids_.clear();
        ready = askFor("particles", name, budget) && loaded(key) && ready;
    }
    return ready;
}

bool WebDraw::loaded(const std::string& key) {
    if (pf_js_loading(ids_.data(), static_cast<int>(ids_.size())) > 0) return false;
    loaded_.insert(key);
    return true;
}

// The canvas matrix of an image drawn into the unit square around the origin: the world transform,
// the art's size (the image's rows run down, the world's y up) and the view's pixels.
void WebDraw::sprite(const DrawItem& item, float ppu, float ox, float oy) {
    if (item.tint.a <= 0) return;
    int id = imageId(item.collection, item.name);
    Vec2 size = item.size;
    if (size.x <= 0 || size.y <= 0) {
        auto it = sizes_.find(item.collection + "/" + item.name);
        if (it == sizes_.end()) return;
        size = it->second;
    }
    const Affine& m = item.world;
    float sw = item.flipX ? -size.x : size.x, sh = -size.y;
    float* p = push();
    p[0] = kSprite;
    p[1] = static_cast<float>(id);
    p[2] = ppu * m.a * sw;
    p[3] = -ppu * m.b * sw;
    p[4] = ppu * m.c * sh;
    p[5] = -ppu * m.d * sh;
    p[6] = ox + ppu * m.tx;
    p[7] = oy - ppu * m.ty;
    p[8] = size.x * std::hypot(m.a, m.b) * ppu;  // pixels wide on screen, for the raster's size
    p[9] = size.y * std::hypot(m.c, m.d) * ppu;
    p[10] = item.tint.r;
    p[11] = item.tint.g;
    p[12] = item.tint.b;
    p[13] = item.tint.a;
    p[14] = item.shade;
    if (item.picture.empty()) return;
    // The kept picture over its art, which shows until the page has the picture ready (or where it cannot).
    std::vector<float> same(p, p + kStride);
    same[0] = kPicture;
    same[1] = static_cast<float>(pictureId(item.picture));
    std::copy(same.begin(), same.end(), push());
}

int WebDraw::pictureId(const std::string& picture) {
    auto it = pictures_.find(picture);
    if (it != pictures_.end()) return it->second;
    int id = static_cast<int>(pictures_.size()) + 1;
    pictures_[picture] = id;
    pf_js_picture(id, picture.c_str());
    return id;
}

// Text is drawn in pixels around its position: the matrix carries the turn and the scale only. A text with a box
// is wrapped and made smaller to fit, one item a line.
void WebDraw::text(const DrawItem& item, float ppu, float ox, float oy) {
    if (item.name.empty() || item.tint.a <= 0 || item.textSize <= 0) return;
    if (item.box.x <= 0 && item.box.y <= 0) {
        line(item, item.name, item.textSize, 0, ppu, ox, oy);
        return;
    }
    // The fitted lines depend on the size, the box and the text, so all three form the key, and
    // measuring through the page happens once for each combination.
    std::string key = std::to_string(item.textSize) + " " + std::to_string(item.box.x) + " " +
                      std::to_string(item.box.y) + "\n" + item.name;
    auto it = fitted_.find(key);
    if (it == fitted_.end()) {
        // Layout gets 97% of the box, which leaves a small margin. The measured piece is copied
        // into a string because the page needs a terminating zero.
        TextLines t = layoutText(item.name, item.textSize, {item.box.x * 0.97f, item.box.y * 0.97f},
                                 [](std::string_view s) { return pf_js_text_width(std::string(s).c_str()); });
        it = fitted_.emplace(std::move(key), std::move(t)).first;
    }
    const TextLines& fit = it->second;
    for (std::size_t i = 0; i < fit.lines.size(); ++i) line(item, fit.lines[i], fit.size, fit.lineY(i), ppu, ox, oy);
}

void WebDraw::line(const DrawItem& item, const std::string& s, float size, float dy, float ppu, float ox, float oy) {
    const Affine& m = item.world;
    float* p = push();
    p[0] = kText;
    p[1] = static_cast<float>(textId(s));
    // No pixel scale here, unlike in sprite(): it goes into the capital height in p[8]. Both axes
    // point down on the page's side, so only b and c change sign.
    p[2] = m.a;
    p[3] = -m.b;
    p[4] = -m.c;
    p[5] = m.d;
    p[6] = ox + ppu * (m.tx + m.c * dy);
    p[7] = oy - ppu * (m.ty + m.d * dy);
    p[8] = size * ppu;  // capital height in pixels
    // A visible outline is at least one pixel wide: 0.01 units at 72 pixels a unit is 0.72 and
    // becomes 1.
    p[9] = item.outlineWidth > 0 && item.outline.a > 0 ? std::fmax(1.0f, item.outlineWidth * ppu) : 0;
    p[10] = item.tint.r;
    p[11] = item.tint.g;
    p[12] = item.tint.b;
    p[13] = item.tint.a;
    p[14] = 1;
    p[15] = item.outline.r;
    p[16] = item.outline.g;
    p[17] = item.outline.b;
    p[18] = item.outline.a;
}

void WebDraw::particles(const DrawItem& item, float ppu, float ox, float oy) {
    const ParticleSystem& ps = *item.particles;
    const std::vector<std::string>& names = ps.artNames();
    for (const Particle& q : ps.particles()) {
        // An art index outside the list would read past names, so such a particle is skipped, as
        // is a fully transparent one.
        if (q.art < 0 || q.art >= static_cast<int>(names.size()) || q.color.a <= 0) continue;
        const std::string& name = names[static_cast<std::size_t>(q.art)];
        int id = imageId("particles", name);
        auto it = sizes_.find("particles/" + name);
        // The particle's size is its width, and the height follows the art's shape: size 2 with
        // 100x50 art gives 2x1.
        float aspect = it != sizes_.end() && it->second.x > 0 ? it->second.y / it->second.x : 1;
        float w = q.size, h = q.size * aspect;
        // Less than half a pixel wide is not worth a record: 0.005 units at 72 pixels a unit is
        // 0.36.
        if (w * ppu < 0.5f) continue;
        float turn = q.rotation * 3.14159265f / 180.0f, cs = std::cos(turn), sn = std::sin(turn);
        float* p = push();
        p[0] = kSprite;
        p[1] = static_cast<float>(id);
        // The same matrix as in sprite() for a plain rotation (a = d = cs, b = sn, c = -sn), with
        // the two minus signs of the height already cancelled.
        p[2] = ppu * cs * w;
        p[3] = -ppu * sn * w;
        p[4] = ppu * sn * h;
        p[5] = ppu * cs * h;
        p[6] = ox + ppu * q.position.x;
        p[7] = oy - ppu * q.position.y;
        p[8] = w * ppu;
        p[9] = h * ppu;
        p[10] = q.color.r;
        p[11] = q.color.g;
        p[12] = q.color.b;
        p[13] = q.color.a;
        p[14] = 1;
    }
}

void WebDraw::draw(const DrawList& list, const Viewport& vp) {
    packed_.clear();
    float ppu = static_cast<float>(vp.h) / (2 * Camera::kHalfHeight);
    // ox and oy are the output pixel of the world's origin; x is added to it and y subtracted,
    // because pixels count downwards.
    float ox = static_cast<float>(vp.x) + Camera::kHalfWidth * ppu;
    float oy = static_cast<float>(vp.y) + Camera::kHalfHeight * ppu;
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
        case DrawItem::Kind::sprite: sprite(item, ppu, ox, oy); break;
        case DrawItem::Kind::text: text(item, ppu, ox, oy); break;
        case DrawItem::Kind::particles:
            if (item.particles) particles(item, ppu, ox, oy);
            break;
        case DrawItem::Kind::fill: {
            if (item.tint.a <= 0) break;
            // A fill carries only its colour; the id, matrix and position stay at the zeros from
            // push().
            float* p = push();
            p[0] = kFill;
            p[10] = item.tint.r;
            p[11] = item.tint.g;
            p[12] = item.tint.b;
            p[13] = item.tint.a;
            break;
        }
        }
    }
    const Rgba& bg = list.background;
    // The page gets a view of packed_, not a copy, and the next draw() overwrites it.
    pf_js_draw(packed_.data(), static_cast<int>(packedItems()), vp.x, vp.y, vp.w, vp.h, bg.r, bg.g, bg.b);
}

}  // namespace pf
