#include "platform/draw_list.hpp"

#include <algorithm>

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

struct Entry {
    int order;
    float z;
    int index;
    const GameObject* object;
    Affine m;
};

}  // namespace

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
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.index < b.index;
    });
    for (const Entry& e : entries) {
        const GameObject& o = *e.object;
        if (const Sprite* s = o.trySprite(); s && !s->name().empty() && s->color.a > 0) {
            DrawItem& item = out.items.emplace_back();
            item.world = e.m;
            item.collection = s->collection;
            item.name = s->name();
            item.size = {s->size().x * s->scale, s->size().y * s->scale};
            item.tint = s->color;
            item.flipX = s->flipX;
            const SpriteButton* button = o.tryButton();
            item.shade = button && button->pressed ? 0.85f : 1.0f;
        }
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
        if (const ParticleEffect* p = o.tryParticles(); p && !p->system().particles().empty()) {
            DrawItem& item = out.items.emplace_back();
            item.kind = DrawItem::Kind::particles;
            item.particles = &p->system();
        }
    }
}

}  // namespace pf
