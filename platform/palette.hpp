// The game's one small palette, so that every scene and overlay looks drawn by one
// hand; the art's SVGs and the browser page use the same values.
#pragma once

#include <cstdint>

#include "platform/math.hpp"

namespace pf {

constexpr Rgba hexColor(std::uint32_t rgb, float a = 1) {
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), a};
}

namespace palette {
constexpr Rgba outline = hexColor(0x2B2D42);
constexpr Rgba paper = hexColor(0xF8F9FB);
constexpr Rgba phoneBlack = hexColor(0x30343F);
constexpr Rgba sky = hexColor(0xCDEAFE);
constexpr Rgba workbench = hexColor(0xF4C38A);
constexpr Rgba blue = hexColor(0x4CC9F0);
constexpr Rgba green = hexColor(0x80ED99);
constexpr Rgba yellow = hexColor(0xFFD166);
constexpr Rgba pink = hexColor(0xEF476F);
constexpr Rgba violet = hexColor(0x9B5DE5);
}  // namespace palette

}  // namespace pf
