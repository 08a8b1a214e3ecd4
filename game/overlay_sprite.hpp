// A kept object with one sprite of the "common" art, drawn above the scene (the hint hand, the focus ring),
// held by id: show() makes it when it is not there, hide() destroys it. With no sprite named, the owner sets
// one.
#pragma once

namespace pf {

class GameObject;
class Runtime;

class OverlaySprite {
public:
    OverlaySprite(const char* name, const char* sprite, int sortingOrder)
        : name_(name), sprite_(sprite), order_(sortingOrder) {}
    OverlaySprite(const OverlaySprite&) = delete;
    OverlaySprite& operator=(const OverlaySprite&) = delete;
    ~OverlaySprite() { hide(); }

    GameObject& show(Runtime& rt);
    void hide();
    GameObject* get() const;  // null while hidden

private:
    const char* name_;
    const char* sprite_;
    int order_;
    Runtime* rt_ = nullptr;
    int id_ = 0;
};

}  // namespace pf
