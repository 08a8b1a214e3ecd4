// Text as textures through SDL2_ttf: each string at each point size and outline
// drawn once, white, and tinted at draw time, so a fading label keeps its
// textures; strings not drawn for a while are dropped. Latin, Greek, Cyrillic,
// Hebrew and Arabic come from DejaVu Sans Bold (fonts-dejavu-core), Chinese and
// Japanese from Droid Sans Fallback (fonts-droid-fallback, emboldened); a line in Hebrew or
// Arabic is shaped and laid out right to left.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math.hpp"
#include "platform/sdl/blit.hpp"
#include "platform/text_layout.hpp"

namespace pf {

struct TextRef {
    std::string_view text;
    int points;
    int outline;
};

struct TextKey {
    std::string text;
    int points;
    int outline;
};

inline TextRef refOf(const TextRef& r) { return r; }
inline TextRef refOf(const TextKey& k) { return {k.text, k.points, k.outline}; }

struct TextHash {
    using is_transparent = void;
    template <class K>
    std::size_t operator()(const K& k) const {
        TextRef r = refOf(k);
        return std::hash<std::string_view>{}(r.text) ^ (static_cast<std::size_t>(r.points) * 0x9e3779b1u) ^
               (static_cast<std::size_t>(r.outline) << 20);
    }
};

struct TextEq {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        TextRef x = refOf(a), y = refOf(b);
        return x.text == y.text && x.points == y.points && x.outline == y.outline;
    }
};

class TextCache {
public:
    using Log = std::function<void(const std::string&)>;

    struct Entry {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int fw = 0, fh = 0, ow = 0, oh = 0;
        int capMid = 0;  // pixels from the top of the fill to the middle of the capitals
        long lastUsed = 0;
        Mods fillMods, outlineMods;
    };

    TextCache(SDL_Renderer* renderer, Log log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void setFrame(long frame) { this->frame = frame; }
    // The textures of a string; null when there is no font.
    Entry* text(std::string_view s, int points, int outline);
    // Drops the strings not drawn for a while.
    void dropIdle();
    // The height of a capital as a share of the point size.
    float capHeight() const { return capPerPoint; }
    // The width of a string drawn with capitals 1 unit high; 0 when there is no font. Needs no renderer.
    float width(std::string_view s);
    // The text wrapped and made smaller to fit its box, remembered until the idle strings go.
    const TextLines& fitted(const std::string& s, float size, Vec2 box);

private:
    void destroyText(Entry& t);
    bool openFont();
    // The font for the string, set to its size, outline and direction.
    bool openWideFont();
    TTF_Font* fontFor(std::string_view s, int points, int outline);
    SDL_Texture* renderText(TTF_Font* f, std::string_view text, int& w, int& h);

    SDL_Renderer* renderer;
    Log log;
    long frame = 0;
    bool ttfUp = false;
    struct Face {
        TTF_Font* font = nullptr;
        int points = 0;
        int outline = 0;
        bool rtl = false;
    };
    Face latin, wide;  // wide: Chinese and Japanese, opened with the first such text (the font is 4 MB)
    bool fontTried = false, wideTried = false;
    float capPerPoint = 0.73f;
    std::unordered_map<TextKey, Entry, TextHash, TextEq> texts;
    std::unordered_map<std::string, TextLines> fits;
};

}  // namespace pf
