// The main camera: orthographic, 16:9, half-height 3.6 world units, looking
// along +z from z = -10. Screen points are pixels in the game view (the 16:9
// area inside any letterbox), origin bottom-left.
#pragma once

#include "platform/math.hpp"

namespace pf {

class Camera {
public:
    static constexpr float kHalfHeight = 3.6f;
    static constexpr float kAspect = 16.0f / 9.0f;
    static constexpr float kHalfWidth = kHalfHeight * kAspect;  // 6.4
    static constexpr float kZ = -10.0f;

    void setViewSize(float width, float height) {
        width_ = width;
        height_ = height;
    }
    float viewWidth() const { return width_; }
    float viewHeight() const { return height_; }
    float pixelsPerUnit() const { return height_ / (2 * kHalfHeight); }

    // depth is the distance in front of the camera, as for a perspective camera;
    // an orthographic one puts the point at the camera's z plus that depth.
    Vec3 screenToWorld(Vec3 screen) const {
        float ppu = pixelsPerUnit();
        return {(screen.x - width_ / 2) / ppu, (screen.y - height_ / 2) / ppu, kZ + screen.z};
    }
    // The nearest point of the view: a finger held past its edge stays at the edge.
    Vec2 clampToView(Vec2 screen) const {
        return {screen.x < 0 ? 0 : screen.x > width_ ? width_ : screen.x,
                screen.y < 0 ? 0 : screen.y > height_ ? height_ : screen.y};
    }
    Vec2 worldToScreen(Vec3 world) const {
        float ppu = pixelsPerUnit();
        return {world.x * ppu + width_ / 2, world.y * ppu + height_ / 2};
    }

private:
    float width_ = 1280;
    float height_ = 720;
};

}  // namespace pf
