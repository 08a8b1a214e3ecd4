// The art on disk: collections are folders of assets/art, sprite names are
// SVG file names without ".svg". A sprite's size in the world comes from its
// SVG's width and height at 100 pixels a unit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/svg_check.hpp"

namespace pf {

class ArtLibrary {
public:
    static constexpr float kPixelsPerUnit = 100;
    // A picture wider or taller than this is refused: drawn at full size it would not fit any screen.
    static constexpr float kMaxPixels = 4096;
    // The most pixels one picture is rasterised with, at any scale: a 4K screen's worth.
    static constexpr double kMaxRasterPixels = 3840.0 * 2160.0;
    // 50 times our largest picture; the element and path limits are in platform/svg_check.hpp.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // A relative path inside the art folder: not empty, not absolute, no ".." and no control characters.
    static bool plainName(const std::string& name);

    explicit ArtLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Sprite names of a collection, sorted; null when the folder does not exist.
    const std::vector<std::string>* collection(const std::string& name) const;
    bool has(const std::string& collection, const std::string& name) const;
    // World size from the SVG's width and height (or its viewBox); nothing when it is refused (see facts).
    std::optional<Vec2> size(const std::string& collection, const std::string& name) const;
    // The SVG as the rasteriser will read it; the problem names the file. A missing file, one that is not a
    // regular file, one over kMaxFileBytes or over kMaxPixels a side is refused too.
    SvgFacts facts(const std::string& collection, const std::string& name) const;
    std::filesystem::path file(const std::string& collection, const std::string& name) const;

private:
    std::filesystem::path root_;
    mutable std::map<std::string, std::optional<std::vector<std::string>>> collections_;
    mutable std::map<std::string, SvgFacts> facts_;
};

// The size in pixels the rasteriser gives an SVG document; nothing when it would refuse to draw it.
std::optional<Vec2> svgPixelSize(const std::string& svgText);
// The facts of an SVG text read from file, with the problem naming it and the limit of kMaxPixels a side.
SvgFacts checkedSvg(const std::string& text, const std::string& file);

}  // namespace pf
