// Drawing costs in SDL's software renderer at 1280x720: a menu frame (logic
// and drawing), our renderer against a plain SDL loop drawing the same
// textures at the same places, a scene change to its first frame, and the main
// thread's part of a capture.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/core/game.hpp"
#include "platform/null/null_services.hpp"
#include "platform/particles.hpp"
#include "platform/sdl/capture.hpp"
#include "platform/sdl/draw.hpp"
#include "bench/sdl/draw_scene.hpp"

namespace pf {
namespace {

// Each benchmark builds its own settled menu on an off-screen software renderer, then times a
// different slice of work on it. Two go through drawScene, with and without a game step before it.
// The hand-written loop first flattens the menu into a list of textures and rectangles, so its
// timed part makes SDL calls alone. The last two reuse the menu for alternating scene loads and
// for captures, whose completion is kept out of the timing.
const std::filesystem::path kAssets = std::filesystem::path(PF_SOURCE_DIR) / "assets";

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas() {
        SDL_Init(0);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    // The renderer draws into the surface's pixels, so it has to go first.
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// The menu after its animation has settled, drawn by our renderer.
struct Menu {
    // Member order matters: game is built from devices, and draw from the canvas's renderer and
    // the game's art. Destruction runs in reverse, so draw is gone before the renderer and the art
    // it was given.
    NullDevices devices;
    Game game{kAssets, devices.services()};
    Canvas canvas;
    SdlDraw draw{canvas.renderer, game.art(), std::filesystem::temp_directory_path() / "pf-bench-cache"};
    Viewport vp = letterbox(1280, 720);
    Menu() {
        std::string error;
        game.launch(error);
        // 400 frames are about 6.7 seconds at 60 frames a second.
        game.runtime().frames(400);
        prepareScene(draw, game.runtime(), vp);
        draw.waitReady(30);
    }
};

void BM_MenuFrameLogicAndDrawing(benchmark::State& state) {
    Menu m;
    for (auto _ : state) {
        m.game.runtime().frame();
        drawScene(m.draw, m.game.runtime(), m.vp);
    }
}
BENCHMARK(BM_MenuFrameLogicAndDrawing)->Unit(benchmark::kMillisecond);

void BM_OurRendererDrawsTheMenu(benchmark::State& state) {
    Menu m;
    // The runtime is not stepped here, so each iteration draws the same state.
    for (auto _ : state) drawScene(m.draw, m.game.runtime(), m.vp);
}
BENCHMARK(BM_OurRendererDrawsTheMenu)->Unit(benchmark::kMillisecond);

// The same frame drawn by hand: one texture per image, copied at the places
// our renderer uses, with the same tints.
void BM_PlainSdlLoopDrawsTheSameMenu(benchmark::State& state) {
    Menu m;
    SDL_Renderer* r = m.canvas.renderer;
    struct Item {
        SDL_Texture* texture;
        SDL_FRect rect;
        double angle;
        Rgba tint;
    };
    std::vector<Item> items;
    std::vector<SDL_Texture*> owned;
    // Height 0 makes SDL_image keep the drawing's proportions for the given width. Each call makes
    // a new texture and records it in owned, which the end of the benchmark destroys; items only
    // borrow the pointers.
    auto load = [&](const std::filesystem::path& file, int width) {
        SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
        SDL_RWclose(rw);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        owned.push_back(t);
        return t;
    };
    // Pixels per world unit: 1280x720 shows 12.8 by 7.2 units with the origin in the middle, hence
    // the 6.4 and 3.6 below.
    const float ppu = 100;
    std::vector<GameObject*> objects = m.game.runtime().objects();
    // Lower sortingOrder is drawn first. The sort is stable, so objects with equal orders keep the
    // runtime's order and overlap the same way.
    std::stable_sort(objects.begin(), objects.end(), [](GameObject* a, GameObject* b) {
        int oa = a->tryRenderer() ? a->tryRenderer()->sortingOrder : 0;
        int ob = b->tryRenderer() ? b->tryRenderer()->sortingOrder : 0;
        return oa < ob;
    });
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 64);
    for (GameObject* o : objects) {
        if (!o->tryRenderer() || !o->activeInHierarchy()) continue;
        Affine w = o->worldMatrix();
        // Scale is recovered from the matrix: sx is the length of its first axis, sy the
        // determinant over sx. A quarter turn with scales 2 and 3 (a=0, b=2, c=-3, d=0) gives sx =
        // 2 and sy = 6 / 2 = 3.
        float sx = std::hypot(w.a, w.b), sy = (w.a * w.d - w.b * w.c) / sx;
        if (const Sprite* s = o->trySprite()) {
            float pw = s->size().x * ppu, ph = s->size().y * ppu;
            SDL_Texture* t = load(m.game.art().file(s->collection, s->name()), static_cast<int>(std::ceil(pw)));
            float dw = pw * sx, dh = ph * sy;
            // World y points up and screen y down, so y and the angle change sign. World (1, 1)
            // lands at pixel (740, 260); half the size comes off because SDL places a rectangle by
            // its top-left corner.
            items.push_back({t,
                             {(w.tx + 6.4f) * ppu - dw / 2, (3.6f - w.ty) * ppu - dh / 2, dw, dh},
                             -w.rotationDegrees(),
                             s->color});
        }
        // If the font did not open, labels are left out and the items counter is lower. Text is
        // rendered white so that the colour modulation below can tint it to the label's colour.
        if (const TextLabel* label = o->tryText(); label && font) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, label->text.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            owned.push_back(t);
            items.push_back({t,
                             {(w.tx + 6.4f) * ppu - s->w / 2.0f, (3.6f - w.ty) * ppu - s->h / 2.0f,
                              static_cast<float>(s->w), static_cast<float>(s->h)},
                             0,
                             label->color});
            SDL_FreeSurface(s);
        }
        if (ParticleEffect* p = o->tryParticles()) {
            const ParticleSystem& sys = p->system();
            // Filled in the order of artNames, because each particle's art is an index into that
            // list.
            std::vector<SDL_Texture*> art;
            for (const std::string& name : sys.artNames())
                art.push_back(load(m.game.art().file("particles", name), 64));
            for (const Particle& q : sys.particles()) {
                float d = q.size * ppu;
                items.push_back({art[q.art],
                                 {(q.position.x + 6.4f) * ppu - d / 2, (3.6f - q.position.y) * ppu - d / 2, d, d},
                                 -q.rotation,
                                 q.color});
            }
        }
    }
    if (font) TTF_CloseFont(font);
    for (SDL_Texture* t : owned) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0xCD, 0xEA, 0xFE, 255);
        SDL_RenderClear(r);
        // Modulation belongs to the texture, and particles can share one, so it is set again
        // before each copy. Tints go from 0..1 to 0..255 by truncation: 0.5 becomes 127.
        for (const Item& it : items) {
            SDL_SetTextureColorMod(it.texture, static_cast<Uint8>(it.tint.r * 255), static_cast<Uint8>(it.tint.g * 255),
                                   static_cast<Uint8>(it.tint.b * 255));
            SDL_SetTextureAlphaMod(it.texture, static_cast<Uint8>(std::clamp(it.tint.a, 0.0f, 1.0f) * 255));
            SDL_RenderCopyExF(r, it.texture, nullptr, &it.rect, it.angle, nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue draw commands; the flush makes them run inside the timed iteration.
        SDL_RenderFlush(r);
    }
    state.counters["items"] = static_cast<double>(items.size());
    // Must happen before m is destroyed, since destroying the renderer also frees its textures.
    for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
}
BENCHMARK(BM_PlainSdlLoopDrawsTheSameMenu)->Unit(benchmark::kMillisecond);

void BM_SceneChangeToItsFirstFrameWarm(benchmark::State& state) {
    Menu m;
    Runtime& rt = m.game.runtime();
    for (int scene : {1, 0}) {  // warm the cache for both scenes
        rt.loadSceneNow(scene);
        prepareScene(m.draw, rt, m.vp);
        m.draw.waitReady(30);
    }
    // The warm-up ended on scene 0, so starting at 1 and alternating makes each timed load a
    // change to the other scene.
    int scene = 1;
    for (auto _ : state) {
        rt.loadSceneNow(scene);
        rt.frame();
        prepareScene(m.draw, rt, m.vp);
        m.draw.waitReady(30);
        drawScene(m.draw, rt, m.vp);
        scene = 1 - scene;
    }
}
BENCHMARK(BM_SceneChangeToItsFirstFrameWarm)->Unit(benchmark::kMillisecond);

void BM_CaptureOnTheMainThread(benchmark::State& state) {
    Menu m;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "pf-bench-capture";
    SdlCapture capture(dir);
    for (auto _ : state) {
        capture.capture("screenshot.png");
        capture.afterDraw(m.canvas.renderer,
                          [&](SDL_Renderer*, const Viewport& vp) { drawScene(m.draw, m.game.runtime(), vp); });
        state.PauseTiming();
        // Finished before the next request but outside the timing, so only the request and the
        // redraw count.
        capture.finish();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CaptureOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace pf
