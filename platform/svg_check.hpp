// What the rasteriser will make of an SVG, read the way it reads it, before it sees the file: tags run from '<' to
// the next '>' whatever the quotes, "<!...>" and "<?...>" are skipped (so a comment ends at its first '>'), text
// after a NUL byte does not exist, every <svg> element sets the size and a repeated attribute's last value wins.
// Also what the picture would cost, so art too dear to draw, or that the rasteriser cannot take, is refused first.
//   SvgFacts facts = readSvg(text);
//   if (!facts.problem.empty()) log(file + ": " + facts.problem);
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.hpp"

namespace pf {

struct SvgLimits {
    // Our own art is at most 279 elements, 1,080 path numbers, 6 gradients and 19 KB.
    static constexpr std::size_t kMaxElements = 4000;
    static constexpr std::size_t kMaxPathNumbers = 40000;  // the numbers of every d and points attribute
    static constexpr std::size_t kMaxGradients = 256;
    static constexpr int kMaxGradientChain = 2;  // gradients naming gradients by xlink:href: a longer chain of mixed kinds crashed the rasteriser
    // partsPerPixel times the pixels drawn, at most: our menu background (488 parts) fills a 4K screen within it,
    // and the dearest picture allowed, every element covering the whole, takes about 6 s. Past it, a picture is
    // drawn with fewer pixels.
    static constexpr double kMaxDrawCost = 5e9;
    // Dashes: each is a stroke of its own, and one much shorter than a pixel never lets the rasteriser finish. Our
    // own dashed rings make under 2,000.
    static constexpr double kMinDashPixels = 0.5;
    static constexpr double kMaxDashes = 200000;
};

struct SvgFacts {
    std::optional<Vec2> size;  // in pixels, as the rasteriser reads it; none when it gives none
    std::string problem;       // why the picture is refused; empty when it may be drawn
    std::size_t elements = 0;
    std::size_t pathNumbers = 0;
    double dashes = 0;  // at most how many dashes its strokes make
    // What drawing it costs a pixel, in elements (four path numbers count as one): each may cover every pixel.
    double partsPerPixel() const { return static_cast<double>(elements) + static_cast<double>(pathNumbers) / 4; }
};

SvgFacts readSvg(std::string_view text);

}  // namespace pf
