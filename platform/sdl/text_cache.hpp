// Text as textures through SDL2_ttf: each string at each point size and outline
// drawn once, white, and tinted at draw time, so a fading label keeps its
// textures; strings not drawn for a while are dropped.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sdl/blit.hpp"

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

private:
    void destroyText(Entry& t);
    bool openFont();
    SDL_Texture* renderText(std::string_view text, int outline, int& w, int& h);

    SDL_Renderer* renderer;
    Log log;
    long frame = 0;
    bool ttfUp = false;
    TTF_Font* font = nullptr;
    bool fontTried = false;
    float capPerPoint = 0.73f;
    int fontPoints = 0;
    int fontOutline = 0;
    std::unordered_map<TextKey, Entry, TextHash, TextEq> texts;
};

}  // namespace pf
