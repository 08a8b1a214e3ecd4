// Putting a texture on an SDL renderer: modulation set only when it changes,
// a copy placed by its pivot in output pixels, and copies far larger than the
// view cut down to what can reach it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace pf {

inline Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Texture state as last set, so that unchanged modulation is not set again.
struct Mods {
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

void applyMods(SDL_Texture* tex, Mods& have, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend);

// Draws a texture with its pivot (default: its middle) on (cx, cy) in output pixels.
void copyAt(SDL_Renderer* r, SDL_Texture* tex, float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip,
            const SDL_FPoint* pivot = nullptr);

}  // namespace pf
