// Small value types shared by the engine and the game.
//   Vec2, Vec3   positions, scales and Euler angles in world units or degrees
//   Rgba         a colour with straight alpha, each channel 0..1
#pragma once

#include <cmath>

namespace pf {

struct Vec2 {
    float x = 0;  // world x
    float y = 0;  // world y
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Two vectors are the same place when they are closer than 1e-5 units.
    friend bool operator==(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
};

inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Rgba {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace pf
