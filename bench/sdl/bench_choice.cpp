// The phone choice and the result screen in SDL's software renderer at 1280x720:
// the phone choice's heaviest frame (both phones springing in, gear particles
// flying) and the result screen's capture, on the main thread and until the file is in place.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <filesystem>

#include "app/core/game.hpp"
#include "game/game_manager.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/capture.hpp"
#include "platform/sdl/draw.hpp"
#include "bench/sdl/draw_scene.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct Scene {
    NullDevices devices;
    SdlCapture capture{fs::temp_directory_path() / "pf-bench-result"};
    std::unique_ptr<Game> game;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDraw> draw;
    Viewport vp = letterbox(1280, 720);

    explicit Scene(int id) {
        SDL_Init(0);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        Services services = devices.services();
        services.capture = &capture;
        game = std::make_unique<Game>(fs::path(PF_SOURCE_DIR) / "assets", services);
        std::string error;
        game->launch(error);
        draw = std::make_unique<SdlDraw>(renderer, game->art(), fs::temp_directory_path() / "pf-bench-cache");
        load(id);
    }
    ~Scene() {
        draw.reset();
        game.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Runtime& rt() { return game->runtime(); }
    void load(int id) {
        rt().loadSceneNow(id);
        rt().frame();
        prepareScene(*draw, rt(), vp);
        draw->waitReady(30);
    }
    void tap(const std::string& name) {
        Vec2 at = rt().camera().worldToScreen(rt().find(name).position());
        rt().pushPointer({PointerKind::press, at, PointerSource::script});
        rt().frame();
        rt().pushPointer({PointerKind::release, at, PointerSource::script});
        rt().frame();
    }
};

// The slowest of a run of frames (logic and drawing) of the phone choice, from
// `from` seconds for `seconds`, tapping the white phone at `tapAt` (negative: never).
void slowestFrames(benchmark::State& state, double from, double seconds, double tapAt) {
    Scene s(1);
    double total = 0;
    long frames = 0;
    for (auto _ : state) {
        s.load(1);
        s.rt().frames(static_cast<int>(from * 60) - 1);
        double slowest = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (tapAt >= 0 && f == static_cast<int>((tapAt - from) * 60)) s.tap("Mobile1");
            auto start = std::chrono::steady_clock::now();
            s.rt().frame();
            drawScene(*s.draw, s.rt(), s.vp);
            SDL_RenderFlush(s.renderer);
            double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, t);
            total += t;
            ++frames;
        }
        state.SetIterationTime(slowest);
    }
    state.counters["mean_frame_ms"] = total / static_cast<double>(frames) * 1000;
}

// From the end of the loading screen until the phones have landed, a tap at 5 s
// setting the gears flying and the Next button coming in.
void BM_PhoneChoiceHeaviestFrame(benchmark::State& state) { slowestFrames(state, 4.0, 2.6, 5.0); }
BENCHMARK(BM_PhoneChoiceHeaviestFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The loading screen with its turning gear and swaying phone over the scene.
void BM_PhoneChoiceLoadingFrame(benchmark::State& state) { slowestFrames(state, 0.1, 3.8, -1); }
BENCHMARK(BM_PhoneChoiceLoadingFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The camera button's press to the end of its frame on the main thread: the
// buttons hidden, the frame drawn again at 1280x720 and read back.
void BM_ResultCaptureMainThread(benchmark::State& state) {
    Scene s(4);
    for (auto _ : state) {
        s.rt().sendMessage(s.rt().find("FinalScene"), "CaptureButtonUp");
        s.capture.afterDraw(s.renderer, [&](SDL_Renderer*, const Viewport& at) { drawScene(*s.draw, s.rt(), at); });
        state.PauseTiming();
        s.capture.finish();
        s.capture.deliver();
        s.rt().frames(30);  // the flash, then the buttons are back
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultCaptureMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the camera button until screenshot.png is in place.
void BM_ResultCaptureUntilTheFileIsWritten(benchmark::State& state) {
    Scene s(4);
    for (auto _ : state) {
        s.rt().sendMessage(s.rt().find("FinalScene"), "CaptureButtonUp");
        s.capture.afterDraw(s.renderer, [&](SDL_Renderer*, const Viewport& at) { drawScene(*s.draw, s.rt(), at); });
        s.capture.finish();
        state.PauseTiming();
        s.capture.deliver();
        s.rt().frames(30);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResultCaptureUntilTheFileIsWritten)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace pf
