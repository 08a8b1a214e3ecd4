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

namespace pf {

class ArtLibrary {
public:
    static constexpr float kPixelsPerUnit = 100;
    // A picture wider or taller than this is refused: drawn at full size it would not fit any screen.
    static constexpr float kMaxPixels = 4096;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // A relative path inside the art folder: not empty, not absolute, no ".." and no control characters.
    static bool plainName(const std::string& name);

    explicit ArtLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // Sprite names of a collection, sorted; null when the folder does not exist.
    const std::vector<std::string>* collection(const std::string& name) const;
    bool has(const std::string& collection, const std::string& name) const;
    // World size from the SVG's width and height (or its viewBox); nothing when unreadable or over kMaxPixels.
    std::optional<Vec2> size(const std::string& collection, const std::string& name) const;
    // The first bytes of the SVG file, enough for its root element; empty with the reason in error when it is
    // missing, not a regular file or over kMaxFileBytes.
    std::string head(const std::string& collection, const std::string& name, std::string* error = nullptr) const;
    std::filesystem::path file(const std::string& collection, const std::string& name) const;

private:
    std::filesystem::path root_;
    mutable std::map<std::string, std::optional<std::vector<std::string>>> collections_;
    mutable std::map<std::string, std::optional<Vec2>> sizes_;
};

// Reads the size in pixels from an SVG document's root element.
std::optional<Vec2> svgPixelSize(const std::string& svgText);

}  // namespace pf
