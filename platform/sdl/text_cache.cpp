#include "platform/sdl/text_cache.hpp"

#include <cmath>

namespace pf {

namespace {

constexpr long kTextIdleFrames = 300;  // text textures unused this long are dropped
const char* const kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

}  // namespace

TextCache::TextCache(SDL_Renderer* r, Log l) : renderer(r), log(std::move(l)) { ttfUp = TTF_Init() == 0; }

TextCache::~TextCache() {
    for (auto& [key, t] : texts) destroyText(t);
    if (font) TTF_CloseFont(font);
    if (ttfUp) TTF_Quit();
}

void TextCache::destroyText(Entry& t) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
    t.fill = t.outline = nullptr;
}

bool TextCache::openFont() {
    if (fontTried) return font != nullptr;
    fontTried = true;
    if (!ttfUp) {
        log(std::string("art: no text: ") + TTF_GetError());
        return false;
    }
    for (const char* path : kFonts)
        if ((font = TTF_OpenFont(path, 100))) break;
    if (!font) {
        log(std::string("art: no text: cannot open ") + kFonts[0] + ": " + TTF_GetError());
        return false;
    }
    fontPoints = 100;
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
        capPerPoint = static_cast<float>(maxy) / 100.0f;
    return true;
}

SDL_Texture* TextCache::renderText(std::string_view text, int outline, int& w, int& h) {
    if (fontOutline != outline) {
        TTF_SetFontOutline(font, outline);
        fontOutline = outline;
    }
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

// Texts are drawn white and tinted at draw time, so a fading label keeps its textures.
TextCache::Entry* TextCache::text(std::string_view s, int points, int outline) {
    auto it = texts.find(TextRef{s, points, outline});
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    if (!openFont()) return nullptr;
    if (fontPoints != points) {
        TTF_SetFontSize(font, points);
        fontPoints = points;
    }
    Entry t;
    t.lastUsed = frame;
    t.fill = renderText(s, 0, t.fw, t.fh);
    t.capMid = static_cast<int>(std::lround(TTF_FontAscent(font) - capPerPoint * points / 2));
    if (outline > 0) t.outline = renderText(s, outline, t.ow, t.oh);
    if (!t.fill) {
        destroyText(t);
        return nullptr;
    }
    return &texts.emplace(TextKey{std::string(s), points, outline}, t).first->second;
}

void TextCache::dropIdle() {
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > kTextIdleFrames) {
            destroyText(it->second);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pf
