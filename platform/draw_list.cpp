/*
 * Turns the runtime's objects into a sorted list of things to draw, and gathers the names of the
 * art they may need. buildDrawList empties the list, notes the active objects that have a
 * renderer, sorts those notes and then appends each object's sprite, text and particles. A
 * button's sprite is altered straight after it is appended, because showButtonState works on the
 * last item. Overlays have to be added after buildDrawList, which would otherwise wipe them.
 * wantedArt is a separate walk that also visits hidden objects and keeps their art in its own
 * list.
 */
#include "platform/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "platform/particles.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {

Affine placed(Vec2 centre, float scale) {
    Affine m;
    m.a = m.d = scale;
    m.tx = centre.x;
    m.ty = centre.y;
    return m;
}

constexpr float kDisabledAlpha = 0.45f;  // a disabled button's art shows through at this alpha
constexpr float kDisabledShade = 0.7f;   // and darker
constexpr double kShakeSeconds = 0.45;  // the "not yet" of a tapped disabled button: a sideways shake
constexpr float kShakeWidth = 0.12f;    // world units each way
constexpr float kShakeHz = 6;
constexpr float kChosenLift = 0.18f;   // world units a chosen button rises
constexpr float kChosenScale = 1.06f;  // and grows
constexpr float kGlowSize = 1.5f;      // the glow behind it, against the button's own size
constexpr float kTickSize = 0.55f;     // world units

// The world matrix is worked out once per object and kept here, so sorting and drawing use the
// same one. The index settles ties, since std::sort does not keep equal entries in order.
struct Entry {
    int order;
    float z;
    int index;
    const GameObject* object;
    Affine m;
};

}  // namespace

// Leaves the item's size at zero, which means the art's own size; a caller wanting another size
// sets it on items.back() afterwards, as the tick does.
void DrawList::sprite(const std::string& collection, const std::string& name, Vec2 centre, float scale, Rgba tint) {
    DrawItem& item = items.emplace_back();
    item.world = placed(centre, scale);
    item.collection = collection;
    item.name = name;
    item.tint = tint;
}

void DrawList::text(const std::string& text, Vec2 centre, float size, Rgba color, Rgba outline, float outlineWidth,
                    Vec2 box) {
    DrawItem& item = items.emplace_back();
    item.kind = DrawItem::Kind::text;
    item.world = placed(centre, 1);
    item.name = text;
    item.tint = color;
    item.textSize = size;
    item.outline = outline;
    item.outlineWidth = outlineWidth;
    item.box = box;
}

void DrawList::fill(Rgba color) {
    DrawItem& item = items.emplace_back();
    item.kind = DrawItem::Kind::fill;
    item.tint = color;
}

// Changes the button's item, the last one in the list, to show its state, and adds its marks.
void showButtonState(const Runtime& rt, const GameObject& o, const SpriteButton& b, DrawList& out) {
    // This reference dies as soon as an item is added or inserted below, so everything read from
    // it is read before that.
    DrawItem& item = out.items.back();
    double sinceRefused = rt.time() - b.refusedAt;
    // A negative refusedAt means no shake. The swing fades linearly to zero, so the button does
    // not jump when it ends: at 0.225 s fade is 0.5, and the sine of 1.35 turns is about 0.81,
    // which moves it about 0.049 units.
    if (b.refusedAt >= 0 && sinceRefused < kShakeSeconds) {
        float fade = static_cast<float>(1 - sinceRefused / kShakeSeconds);
        item.world.tx += kShakeWidth * fade * std::sin(static_cast<float>(sinceRefused) * kShakeHz * 6.2831853f);
    }
    SpriteButton::Look look = b.look();
    if (look == SpriteButton::Look::ready) return;
    const Runtime::ButtonMarks& marks = rt.buttonMarks();
    // The renderer is there because buildDrawList lists only objects that have one. These bounds
    // come from the object, not the item, so they lack the shake and the lift; the glow adds the
    // lift itself.
    Box bounds = o.tryRenderer()->bounds();
    // A button under 0.05 units in either direction gets no glow or tick.
    bool showing = bounds.max.x - bounds.min.x > 0.05f && bounds.max.y - bounds.min.y > 0.05f;
    if (look == SpriteButton::Look::disabled || look == SpriteButton::Look::dimmed) {
        // Multiplying keeps what was set before: a pressed, disabled button ends at a shade of
        // 0.85 * 0.7 = 0.595.
        item.tint.a *= kDisabledAlpha;
        item.shade *= kDisabledShade;
    } else if (look == SpriteButton::Look::chosen) {
        item.world.ty += kChosenLift;
        // Only the four matrix terms grow, not tx and ty, so the button swells about its own
        // origin.
        item.world.a *= kChosenScale;
        item.world.b *= kChosenScale;
        item.world.c *= kChosenScale;
        item.world.d *= kChosenScale;
        if (showing && !marks.glow.empty()) {
            // The glow is a square on the longer side: a button 2 by 1 gets one 3 by 3.
            float size = std::fmax(bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y) * kGlowSize;
            DrawItem glow;
            glow.world =
                placed({(bounds.min.x + bounds.max.x) / 2, (bounds.min.y + bounds.max.y) / 2 + kChosenLift}, 1);
            glow.collection = marks.collection;
            glow.name = marks.glow;
            glow.size = {size, size};
            glow.tint = {1, 1, 1, item.tint.a};
            out.items.insert(out.items.end() - 1, glow);  // behind the button
        }
    } else if (showing && !marks.tick.empty()) {
        // The tick's centre lies 0.22 units in from the top right corner and its half width is
        // 0.275, so it sticks out by 0.055.
        out.sprite(marks.collection, marks.tick, {bounds.max.x - kTickSize * 0.4f, bounds.max.y - kTickSize * 0.4f}, 1,
                   {1, 1, 1, item.tint.a});
        out.items.back().size = {kTickSize, kTickSize};
    }
}

// One entry per name and scale together. Once a caller has asked for the whole collection, a later
// request without it does not take that back.
void ArtWants::collection(std::string_view name, float scale, bool whole) {
    for (Collection& c : collections)
        if (c.name == name && c.scale == scale) {
            c.whole = c.whole || whole;
            return;
        }
    collections.push_back({name, scale, whole});
}

namespace {

void addOnce(std::vector<ArtWants::Image>& list, const ArtWants::Image& image) {
    for (const ArtWants::Image& i : list)
        if (i.name == image.name && i.scale == image.scale && i.collection == image.collection) return;
    list.push_back(image);
}

// What draws nothing now: not active, or squashed to nothing (a wall kept at scale zero until it opens).
bool hiddenNow(const GameObject& o) { return !o.activeInHierarchy() || squashed(o.worldMatrix()); }

}  // namespace

// Measures the length of one axis, then the determinant over that length, which is the extent
// across it. This also catches axes that fall on one line: 1, 1, 2, 2 has no zero term but a
// determinant of 0. The first test also keeps the division from dividing by zero.
bool squashed(const Affine& m) {
    float sx = std::hypot(m.a, m.b);
    return sx < 1e-4f || std::fabs((m.a * m.d - m.b * m.c) / sx) < 1e-4f;
}

void ArtWants::image(std::string_view collection, std::string_view name, float scale) {
    addOnce(images, {collection, name, scale});
}

void ArtWants::hiddenImage(std::string_view collection, std::string_view name, float scale) {
    addOnce(hidden, {collection, name, scale});
}

void wantedArt(const Runtime& rt, ArtWants& out) {
    out.clear();
    for (const GameObject* o : rt.objects()) {
        if (const Sprite* s = o->trySprite(); s && !s->collection.empty()) {
            out.collection(s->collection, s->scale, false);
            bool hidden = hiddenNow(*o);
            // Files a name under shown or hidden by the object's state, which is worked out once,
            // before its frames are walked.
            auto want = [&](const std::string& name) {
                if (hidden)
                    out.hiddenImage(s->collection, name, s->scale);
                else
                    out.image(s->collection, name, s->scale);
            };
            if (!s->name().empty()) want(s->name());
            // Frames of every clip are wanted, not just the one playing, so a change of clip finds
            // its art listed.
            if (const SpriteAnimator* a = o->tryAnimator())
                for (const AnimationClip& clip : a->clips)
                    for (const std::string& frame : clip.frames) want(frame);
        }
        if (const ParticleEffect* p = o->tryParticles())
            for (const std::string& name : p->system().artNames())
                if (std::find(out.particles.begin(), out.particles.end(), name) == out.particles.end())
                    out.particles.push_back(name);
    }
    // One object may hide an image that another shows, and either may come first, so the overlap
    // is removed only after the walk. The same image at another scale stays in hidden.
    std::erase_if(out.hidden, [&out](const ArtWants::Image& h) {
        return std::any_of(out.images.begin(), out.images.end(), [&h](const ArtWants::Image& i) {
            return i.name == h.name && i.scale == h.scale && i.collection == h.collection;
        });
    });
}

DrawList drawListOf(const Runtime& rt) {
    DrawList list;
    buildDrawList(rt, list);
    return list;
}

ArtWants wantedArt(const Runtime& rt) {
    ArtWants wants;
    wantedArt(rt, wants);
    return wants;
}

void buildDrawList(const Runtime& rt, DrawList& out) {
    std::vector<Entry> entries;
    entries.reserve(rt.objectCount());
    out.items.clear();
    out.background = rt.background();
    int index = 0;
    for (const GameObject* o : rt.objects()) {
        ++index;
        const Renderer* r = o->tryRenderer();
        if (!r || !o->activeInHierarchy()) continue;
        Affine m = o->worldMatrix();
        entries.push_back(Entry{r->sortingOrder, m.z, index, o, m});
    }
    // Example: order 0 goes before order 1 whatever the depth; within one order z = 5 goes before
    // z = 2, so the nearer one is painted over it.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.index < b.index;
    });
    for (const Entry& e : entries) {
        const GameObject& o = *e.object;
        // A sprite with no name or no alpha adds no item, so its button's glow and tick are left
        // out too.
        if (const Sprite* s = o.trySprite(); s && !s->name().empty() && s->color.a > 0) {
            DrawItem& item = out.items.emplace_back();
            item.world = e.m;
            item.collection = s->collection;
            item.name = s->name();
            item.picture = s->picture();
            item.size = {s->size().x * s->scale, s->size().y * s->scale};
            item.tint = s->color;
            item.flipX = s->flipX;
            const SpriteButton* button = o.tryButton();
            item.shade = button && button->pressed ? 0.85f : 1.0f;
            // Comes last because it may grow the list, after which item must not be used.
            if (button) showButtonState(rt, o, *button, out);
        }
        // Added after the sprite, so a label on the same object is painted over its art and any
        // tick.
        if (const TextLabel* label = o.tryText()) {
            DrawItem& item = out.items.emplace_back();
            item.kind = DrawItem::Kind::text;
            item.world = e.m;
            item.name = label->text;
            item.tint = label->color;
            item.textSize = label->size;
            item.outline = label->outline;
            item.outlineWidth = label->outlineWidth;
        }
        // The item keeps a pointer to the live system, not a copy, so the system has to outlive
        // the list's use.
        if (const ParticleEffect* p = o.tryParticles(); p && !p->system().particles().empty()) {
            DrawItem& item = out.items.emplace_back();
            item.kind = DrawItem::Kind::particles;
            item.particles = &p->system();
        }
    }
}

}  // namespace pf
