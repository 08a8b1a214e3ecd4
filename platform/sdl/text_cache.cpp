/*
 * Turns strings into measured layouts and textures, and keeps both. fitted lays text out through
 * width, which measures at one fixed size, while text renders a fill and, if asked, an outline at
 * the size wanted. Both get their font from fontFor, which opens the faces on first need and
 * changes their settings in place, so a font is only good for the string and size it was just
 * asked for. dropIdle trims both stores by the frame counter.
 */
#include "platform/sdl/text_cache.hpp"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/text_layout.hpp"

namespace pf {

namespace {

constexpr long kTextIdleFrames = 300;  // text textures unused this long are dropped
constexpr int kMeasurePoints = 100;
const char* const kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kWideFonts[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};

// Chinese and Japanese: ideographs, kana and the full-width forms.
bool wideScript(std::string_view s) {
    // Three-byte UTF-8 characters are told by their lead byte, which can't be mistaken for a
    // continuation byte. E2 counts only from second byte BA (U+2E80), so a dash or curly quote, E2
    // 80 xx, stays with the Latin font.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xE2 && c <= 0xE9 && !(c == 0xE2 && static_cast<unsigned char>(s[i + 1]) < 0xBA)) return true;
        if (c == 0xEF && static_cast<unsigned char>(s[i + 1]) >= 0xBC && static_cast<unsigned char>(s[i + 1]) <= 0xBF)
            return true;
    }
    return false;
}

bool hasArabic(std::string_view s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        // Lead bytes D8 to DB cover U+0600 to U+06FF; Hebrew letters start with D7 and don't
        // match.
        if (c >= 0xD8 && c <= 0xDB) return true;
    }
    return false;
}

TTF_Font* openFirst(const char* const* paths, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (TTF_Font* f = TTF_OpenFont(paths[i], kMeasurePoints)) return f;
    return nullptr;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* r, Log l) : renderer(r), log(std::move(l)) { ttfUp = TTF_Init() == 0; }

// Textures and fonts go before TTF_Quit, and the renderer must still exist here.
TextCache::~TextCache() {
    for (auto& [key, t] : texts) destroyText(t);
    for (Face* f : {&latin, &wide})
        if (f->font) TTF_CloseFont(f->font);
    if (ttfUp) TTF_Quit();
}

void TextCache::destroyText(Entry& t) {
    if (t.fill) SDL_DestroyTexture(t.fill);
    if (t.outline) SDL_DestroyTexture(t.outline);
    t.fill = t.outline = nullptr;
}

bool TextCache::openFont() {
    // One attempt only: a failure is logged once and later calls just repeat the answer.
    if (fontTried) return latin.font != nullptr;
    fontTried = true;
    if (!ttfUp) {
        log(std::string("art: no text: ") + TTF_GetError());
        return false;
    }
    latin.font = openFirst(kFonts, std::size(kFonts));
    if (!latin.font) {
        log(std::string("art: no text: cannot open ") + kFonts[0] + ": " + TTF_GetError());
        return false;
    }
    latin.points = kMeasurePoints;
    int minx, maxx, miny, maxy, advance;
    // The top of H above the baseline is the height of a capital: 73 pixels at 100 points gives
    // 0.73 per point.
    if (TTF_GlyphMetrics32(latin.font, 'H', &minx, &maxx, &miny, &maxy, &advance) == 0 && maxy > 0)
        capPerPoint = static_cast<float>(maxy) / kMeasurePoints;
    return true;
}

bool TextCache::openWideFont() {
    // exchange sets the flag and returns its old value, so only the first call gets past this
    // line.
    if (std::exchange(wideTried, true)) return wide.font != nullptr;
    wide.font = openFirst(kWideFonts, std::size(kWideFonts));
    if (wide.font) {
        wide.points = kMeasurePoints;
        TTF_SetFontStyle(wide.font, TTF_STYLE_BOLD);  // Droid Sans Fallback has no bold: emboldened, as DejaVu Bold
    } else
        log(std::string("art: no Chinese or Japanese text: cannot open ") + kWideFonts[0]);
    return wide.font != nullptr;
}

TTF_Font* TextCache::fontFor(std::string_view s, int points, int outline) {
    if (!openFont()) return nullptr;
    // The wide face is opened only when such text first turns up; if it can't be, the Latin face
    // is used.
    Face& f = wideScript(s) && openWideFont() ? wide : latin;
    // Each face remembers its settings, so SDL_ttf is called only for a change. A setting made
    // elsewhere on the font would put this record out of step.
    if (f.points != points) {
        TTF_SetFontSize(f.font, points);
        f.points = points;
    }
    if (f.outline != outline) {
        TTF_SetFontOutline(f.font, outline);
        f.outline = outline;
    }
    bool rtl = rightToLeft(s);
    if (f.rtl != rtl) {
        TTF_SetFontDirection(f.font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        f.rtl = rtl;
    }
    if (rtl) TTF_SetFontScriptName(f.font, hasArabic(s) ? "Arab" : "Hebr");
    return f.font;
}

float TextCache::width(std::string_view s) {
    TTF_Font* f = fontFor(s, kMeasurePoints, 0);
    if (!f) return 0;
    int w = 0, h = 0;
    std::string text(s);
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    // The result is in capital heights, so it scales to any size: 365 pixels at 0.73 per point is
    // 365 / 73 = 5.
    return static_cast<float>(w) / (capPerPoint * kMeasurePoints);
}

const TextLines& TextCache::fitted(const std::string& s, float size, Vec2 box) {
    char room[64];
    std::snprintf(room, sizeof room, "%g %g %g\n", size, box.x, box.y);
    // Size and box are part of the key, as the same string breaks differently in another box. Size
    // 20 in 300 by 50 gives "20 300 50", a newline, then the text.
    std::string key = room + s;
    auto it = fits.find(key);
    if (it != fits.end()) return it->second;
    // Laid out a little inside the box, so rounding to whole pixels never pushes a line over its edge.
    TextLines t = layoutText(s, size, {box.x * 0.97f, box.y * 0.97f}, [this](std::string_view part) { return width(part); });
    // The reference points into fits, which dropIdle may empty, so it must not be kept beyond
    // that.
    return fits.emplace(std::move(key), std::move(t)).first->second;
}

SDL_Texture* TextCache::renderText(TTF_Font* f, std::string_view text, int& w, int& h) {
    std::string s(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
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
    TTF_Font* f = fontFor(s, points, 0);
    if (!f) return nullptr;
    Entry t;
    t.lastUsed = frame;
    t.fill = renderText(f, s, t.fw, t.fh);
    // The row halfway up a capital, from the top of the fill: ascent 38, 0.75 per point and 40
    // points give 38 - 15 = 23. It is read before the next line gives the same face an outline.
    t.capMid = static_cast<int>(std::lround(TTF_FontAscent(f) - capPerPoint * points / 2));
    if (outline > 0) t.outline = renderText(fontFor(s, points, outline), s, t.ow, t.oh);
    // Without a fill nothing is stored, so the next call tries again; a failed outline alone still
    // leaves a usable entry.
    if (!t.fill) {
        destroyText(t);
        return nullptr;
    }
    return &texts.emplace(TextKey{std::string(s), points, outline}, t).first->second;
}

void TextCache::dropIdle() {
    // Layouts carry no time of use, so past 256 they all go and are laid out again when asked for.
    if (fits.size() > 256) fits.clear();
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
