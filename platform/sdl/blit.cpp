#include "platform/sdl/blit.hpp"

#include <numbers>

namespace pf {

namespace {

// The part of a copy of w x h pixels, turned by angle about (px, py) placed on (cx, cy), that can reach the
// clip rectangle: a rectangle of the copy's own unturned pixels, with a pixel to spare at each side.
SDL_FRect reachOfClip(const SDL_Rect& clip, float cx, float cy, float px, float py, float w, float h, float angle) {
    float a = -angle * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    float x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int corner = 0; corner < 4; ++corner) {
        float dx = static_cast<float>(clip.x + (corner & 1 ? clip.w : 0)) - cx;
        float dy = static_cast<float>(clip.y + (corner & 2 ? clip.h : 0)) - cy;
        float lx = px + dx * c - dy * s;
        float ly = py + dx * s + dy * c;
        x0 = std::min(x0, lx), x1 = std::max(x1, lx), y0 = std::min(y0, ly), y1 = std::max(y1, ly);
    }
    x0 = std::max(0.0f, x0 - 1), y0 = std::max(0.0f, y0 - 1);
    x1 = std::min(w, x1 + 1), y1 = std::min(h, y1 + 1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// A copy far larger than the view is cut down to the texture pixels that can reach the clip rectangle:
// SDL's software renderer would otherwise allocate the whole turned or scaled destination (gigabytes
// for a sprite scaled far past the screen). False when nothing of it is in view.
bool copyClipped(SDL_Renderer* r, SDL_Texture* tex, float cx, float cy, float w, float h, float px, float py,
                 float angle, SDL_RendererFlip flip) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (clip.w <= 0 || clip.h <= 0) SDL_GetRendererOutputSize(r, &clip.w, &clip.h), clip.x = clip.y = 0;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0 || texW <= 0 || texH <= 0) return false;
    SDL_FRect part = reachOfClip(clip, cx, cy, px, py, w, h, angle);
    if (part.w <= 0 || part.h <= 0) return false;
    // Whole texture pixels, so the part is drawn exactly where it lies in the full copy.
    float perX = w / static_cast<float>(texW), perY = h / static_cast<float>(texH);
    int sx0 = std::clamp(static_cast<int>(std::floor(part.x / perX)), 0, texW - 1);
    int sy0 = std::clamp(static_cast<int>(std::floor(part.y / perY)), 0, texH - 1);
    int sx1 = std::clamp(static_cast<int>(std::ceil((part.x + part.w) / perX)), sx0 + 1, texW);
    int sy1 = std::clamp(static_cast<int>(std::ceil((part.y + part.h) / perY)), sy0 + 1, texH);
    // A flip mirrors the texture inside the copy, so the source rectangle is mirrored too.
    SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (flip & SDL_FLIP_HORIZONTAL) src.x = texW - sx1;
    if (flip & SDL_FLIP_VERTICAL) src.y = texH - sy1;
    float lx = static_cast<float>(sx0) * perX, ly = static_cast<float>(sy0) * perY;
    SDL_FRect dst{cx - px + lx, cy - py + ly, static_cast<float>(src.w) * perX, static_cast<float>(src.h) * perY};
    SDL_FPoint centre{px - lx, py - ly};
    SDL_RenderCopyExF(r, tex, &src, &dst, angle, &centre, flip);
    return true;
}

}  // namespace

void applyMods(SDL_Texture* tex, Mods& have, Uint8 r, Uint8 g, Uint8 b, Uint8 a, SDL_BlendMode blend) {
    if (have.r != r || have.g != g || have.b != b) {
        SDL_SetTextureColorMod(tex, r, g, b);
        have.r = r;
        have.g = g;
        have.b = b;
    }
    if (have.a != a) {
        SDL_SetTextureAlphaMod(tex, a);
        have.a = a;
    }
    if (have.blend != blend) {
        SDL_SetTextureBlendMode(tex, blend);
        have.blend = blend;
    }
}

// Unturned, unflipped copies go through the plain copy, which the software renderer does faster.
void copyAt(SDL_Renderer* r, SDL_Texture* tex, float cx, float cy, float w, float h, float angle, SDL_RendererFlip flip,
            const SDL_FPoint* pivot) {
    float px = pivot ? pivot->x : w / 2;
    float py = pivot ? pivot->y : h / 2;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(angle))
        return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    if (w > 2.0f * static_cast<float>(outW + outH) || h > 2.0f * static_cast<float>(outW + outH)) {
        copyClipped(r, tex, cx, cy, w, h, px, py, angle, flip);
        return;
    }
    if (std::fabs(angle) < 0.01f && flip == SDL_FLIP_NONE) {
        SDL_Rect dst{static_cast<int>(std::lround(cx - px)), static_cast<int>(std::lround(cy - py)),
                     static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
        if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(r, tex, nullptr, &dst);
        return;
    }
    SDL_FRect dst{cx - px, cy - py, w, h};
    SDL_FPoint centre{px, py};
    SDL_RenderCopyExF(r, tex, nullptr, &dst, angle, &centre, flip);
}

}  // namespace pf
