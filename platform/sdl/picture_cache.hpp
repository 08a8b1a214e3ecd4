// Kept pictures (PNG files) as textures, for the album: each read when first
// drawn and dropped once it has not been drawn for a while. A file that cannot
// be drawn (gone, unreadable, not a picture, too big) is one line in the log
// and is drawn as the sprite's own art instead.
//
//   if (SDL_Texture* t = pictures.texture(item.picture, frame)) ...;
//   pictures.dropIdle(frame);
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/sdl/blit.hpp"

namespace pf {

class PictureCache {
public:
    using Log = std::function<void(const std::string&)>;
    static constexpr std::uintmax_t kMaxBytes = 16u << 20;  // ten times a 1280x720 screenshot
    static constexpr int kMaxSide = 4096;
    static constexpr long kIdleFrames = 120;

    PictureCache(SDL_Renderer* renderer, Log log) : renderer_(renderer), log_(std::move(log)) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;  // null: it cannot be drawn
        Mods mods;
        long usedAt = 0;
        std::filesystem::file_time_type written;  // the file's time when it was read
    };
    // The picture's texture, or null when it cannot be drawn.
    Entry* texture(const std::string& file, long frame);
    void dropIdle(long frame);

private:
    SDL_Texture* load(const std::string& file, std::string& error);

    SDL_Renderer* renderer_;
    Log log_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace pf
