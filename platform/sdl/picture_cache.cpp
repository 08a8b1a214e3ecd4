/*
 * Keeps one entry per file name, holding its texture, the file's time and the frame it was last
 * asked for. texture loads or reloads on demand and stamps the entry; dropIdle compares those
 * stamps with the current frame. Both must be given the same frame count.
 */
#include "platform/sdl/picture_cache.hpp"

#include <SDL_image.h>

#include <filesystem>
#include <set>
#include <system_error>

namespace pf {

namespace fs = std::filesystem;

// Must run while the renderer still exists, since destroying a renderer frees its textures too.
PictureCache::~PictureCache() {
    for (auto& [file, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

PictureCache::Entry* PictureCache::texture(const std::string& file, long frame) {
    // A file written again (the screenshot) is read again.
    std::error_code ec;
    // With ec a missing file gives the lowest time instead of throwing, so a failed entry is tried
    // again once the file appears.
    const fs::file_time_type written = fs::last_write_time(file, ec);
    auto it = entries_.find(file);
    if (it != entries_.end() && it->second.written != written) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        std::string error;
        Entry e;
        e.texture = load(file, error);
        e.written = written;
        // Once a run, however many drawers come and go (each headless screenshot has its own).
        static std::set<std::string> reported;
        if (!e.texture && reported.insert(file).second) log_("album: cannot draw " + file + ": " + error);
        // Failures are stored as well, with a null texture, so a bad file isn't read again on
        // every frame.
        it = entries_.emplace(file, e).first;
    }
    it->second.usedAt = frame;
    return it->second.texture ? &it->second : nullptr;
}

// A picture last used at frame 10 stays through frame 130 and goes at 131, the first difference
// above 120.
void PictureCache::dropIdle(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A picture that could not be drawn is remembered, so it is reported once.
        if (it->second.texture && frame - it->second.usedAt > kIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* PictureCache::load(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return error = "not a file", nullptr;
    const std::uintmax_t bytes = fs::file_size(file, ec);
    // The size is checked before IMG_Load, so an oversized file is never decoded; the sides are
    // known only afterwards.
    if (ec || bytes > kMaxBytes) return error = ec ? ec.message() : "over " + std::to_string(kMaxBytes) + " bytes", nullptr;
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) return error = IMG_GetError(), nullptr;
    SDL_Texture* t = nullptr;
    if (surface->w > kMaxSide || surface->h > kMaxSide)
        error = "over " + std::to_string(kMaxSide) + " pixels a side";
    else if (!(t = SDL_CreateTextureFromSurface(renderer_, surface)))
        error = SDL_GetError();
    SDL_FreeSurface(surface);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace pf
