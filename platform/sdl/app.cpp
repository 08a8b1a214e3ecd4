/*
 * Opens the game's window through SDL, builds the game with its sound, links and picture capture,
 * and runs both until the window closes. A pass of the loop refreshes the window geometry, turns
 * SDL events into pointer events, advances time in fixed steps, then draws and presents. While the
 * grown-up gate is open it takes the time steps and new presses, so the game stands still beneath
 * it. The opening must succeed before the loop starts, because the loop uses the game, sound and
 * drawing objects without checking them. Log lines pass through a relay that holds them until the
 * game's runtime can take them.
 */
#include "platform/sdl/app.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include <SDL.h>

#include "app/core/game.hpp"
#include "platform/gate.hpp"
#include "platform/null/null_services.hpp"
#include "platform/pointer_tracker.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/capture.hpp"
#include "platform/sdl/draw.hpp"
#include "platform/sdl/links.hpp"

namespace pf {

namespace {

constexpr double kStep = Runtime::kFrameSeconds;
constexpr int kMaxCatchUpSteps = 4;
// A frame counts as slow when it takes half as long again as a step; at 60 steps a second that is
// 25 ms.
constexpr double kSlowFrame = 1.5 * kStep;
constexpr Rgba kOutline{0x2B / 255.0f, 0x2D / 255.0f, 0x42 / 255.0f, 1};
constexpr Rgba kPaper{0xF8 / 255.0f, 0xF9 / 255.0f, 0xFB / 255.0f, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kGreen{0x80 / 255.0f, 0xED / 255.0f, 0x99 / 255.0f, 1};
constexpr int kRingDots = 20;

class SdlCursor : public Cursor {
public:
    void show(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
};

// Lines logged before the game exists (the renderer, the sound device) wait here.
class LogRelay {
public:
    // Lines are kept in order until attach has run and go straight to the runtime after that, so
    // callers need not know whether the game exists yet.
    void operator()(const std::string& line) {
        if (rt_)
            rt_->log(line);
        else
            early_.push_back(line);
    }
    void attach(Runtime& rt) {
        rt_ = &rt;
        for (const std::string& line : early_) rt.log(line);
        early_.clear();
    }

private:
    Runtime* rt_ = nullptr;
    std::vector<std::string> early_;
};

// Seconds on SDL's high-resolution counter. The starting point is arbitrary, so only differences
// between two readings mean anything. The cast comes before the division, which would otherwise
// drop the fraction.
double now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

// Takes seconds and prints milliseconds with one decimal: 0.0167 becomes "16.7 ms".
std::string millis(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f ms", seconds * 1000);
    return buf;
}

// An explicit choice in the configuration wins over the environment. With another value, software
// is chosen only when SDL_RENDER_DRIVER is exactly "software".
bool softwareRequested(const std::string& renderer) {
    if (renderer == "software") return true;
    if (renderer == "accelerated") return false;
    const char* env = std::getenv("SDL_RENDER_DRIVER");
    return env && std::strcmp(env, "software") == 0;
}

// The name of the GL implementation when the renderer's GL runs on the processor, else "".
std::string softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The prefix covers SDL's "opengl", "opengles" and "opengles2" renderers. The others stop
    // here, because asking GL for its name needs the GL context such a renderer creates.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time, so the program need not link against a GL library. A
    // failed lookup counts as no software GL found.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return "";
    std::string gl = reinterpret_cast<const char*>(name);
    // The names are searched for inside the string, since drivers add details around them, as in
    // "llvmpipe (LLVM ...)". The match is case-sensitive.
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (gl.find(cpu) != std::string::npos) return gl;
    return "";
}

class Window {
public:
    // The configuration is copied, but the error stream is held by reference and must outlive the
    // window.
    Window(const AppConfig& config, std::ostream& err) : config_(config), err_(err) {}
    ~Window();
    int run();

private:
    bool open();
    bool createWindow();
    void loop();
    void handle(const SDL_Event& e);
    void pointer(const RawPointer& raw);
    void route(const PointerEvent& e);
    void updateGeometry();
    void setFullscreen(bool on);
    bool fullscreen() const;
    void updateSuspended();
    void drawGate();
    void present(double loopStart, bool waited);

    AppConfig config_;
    std::ostream& err_;
    LogRelay log_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // What the renderer reports, not what was asked for. It goes into the log line only; the
    // pacing in present does not depend on it.
    bool vsync_ = false;
    bool sdlStarted_ = false;

    GrownUpGate gate_{std::random_device{}()};  // a new sum every run, so no child learns where to tap
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlLinks> links_;
    std::unique_ptr<SdlCapture> capture_;
    SdlCursor cursor_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<SdlDraw> draw_;

    PointerTracker tracker_;
    // Set at a press and kept until its release, so one whole gesture goes to the same receiver
    // even if the gate opens or closes meanwhile.
    bool gateHasPointer_ = false;
    WindowGeometry geometry_;
    Viewport vp_;
    bool running_ = true;
    bool focused_ = true;
    bool minimised_ = false;
    // The state last passed to the sound, kept so that updateSuspended acts only on a change.
    bool suspended_ = false;

    // Starts at a value no scene is expected to have, so the first pass counts as a scene change
    // and waits for its art.
    int drawnScene_ = INT_MIN;
    long framesDrawn_ = 0;
    double drawSeconds_ = 0;
    double lastLoop_ = 0;
    double nextFrame_ = 0;  // when the next frame is due
    double slowSince_ = 0;
    int slowFrames_ = 0;
    double slowest_ = 0;
};

// The order matters: the drawing object uses the renderer and the game's art, and the game holds
// plain pointers to the services, so users go before what they use. The checks on the SDL handles
// let this run after an opening that stopped halfway.
Window::~Window() {
    draw_.reset();
    game_.reset();
    capture_.reset();
    links_.reset();
    audio_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool Window::open() {
    const Settings& s = config_.settings;
    // Without this hint SDL may minimise a fullscreen window when it loses focus, for example when
    // the player turns to a second screen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        err_ << "phonefixer: cannot start SDL video (" << SDL_GetError() << ")\n";
        return false;
    }
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Setting SDL_VIDEODRIVER shows that the invisible driver was asked for, so the run goes on in
    // that case.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !std::getenv("SDL_VIDEODRIVER")) {
        // SDL falls back to drivers that show nothing; a window nobody sees would run forever.
        err_ << "phonefixer: no display to open the window on (for a run without one: --headless --script FILE)\n";
        return false;
    }
    if (!createWindow()) return false;
    bool software = softwareRequested(config_.renderer);
    if (!software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            log_(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        } else if (std::string gl = softwareGl(renderer_); !gl.empty() && config_.renderer != "accelerated") {
            // A GL that runs on the processor costs several times the CPU and memory of SDL's own software
            // renderer for the same picture; the window is made again without GL for it.
            log_("window: the accelerated renderer is " + gl + ", drawing in software instead");
            // The renderer goes before the window it draws in. Clearing both pointers keeps the
            // destructor from freeing them twice, and the empty renderer pointer leads into the
            // software branch below.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            if (!createWindow()) return false;
        }
    }
    // There is no renderer here in three cases: software was requested, the accelerated one could
    // not be made, or it was dropped because its GL runs on the processor. A configured
    // "accelerated" keeps such a GL.
    if (!renderer_) {
        // The software renderer blits through a texture otherwise, which is slow under X without a GPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        err_ << "phonefixer: cannot draw in the window (" << SDL_GetError() << ")\n";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    // The relay is passed by reference so that the services share this one. A copy would keep its
    // own waiting lines and would not learn of the runtime when attach is called.
    audio_ = std::make_unique<SdlAudio>(s.musicVolume, s.effectsVolume, s.mute, std::ref(log_));
    // Gives the links the gate to work with and a way to leave fullscreen. Both the pointer and
    // the callback refer to this window, so the links must not outlive it.
    links_ = std::make_unique<SdlLinks>(
        s, &gate_, [this] { setFullscreen(false); }, std::ref(log_));
    capture_ = std::make_unique<SdlCapture>(config_.dataDir);
    capture_->setPicturesFolder(config_.picturesDir);
    // No advert network is built in: with adverts on, the game's own cards answer the requests; with them off
    // none is made.
    Services services{audio_.get(), links_.get(), nullptr, capture_.get(), &cursor_};
    game_ = std::make_unique<Game>(config_.assets, services);
    Runtime& rt = game_->runtime();
    // Sinks are added before the relay is attached, so that the early lines it replays reach them
    // too.
    for (const Runtime::LogSink& sink : config_.logSinks) rt.addLogSink(sink);
    log_.attach(rt);
    for (const std::string& note : config_.notes) rt.log(note);
    if (s.adverts) game_->useHouseAdverts();
    // Needs the renderer and the game: it measures the output and sets the camera's view, and the
    // log line below prints the sizes it found.
    updateGeometry();
    rt.log(std::string("window: ") + info.name + " renderer" + (vsync_ ? " with vsync" : "") + ", " +
           std::to_string(geometry_.windowWidth) + "x" + std::to_string(geometry_.windowHeight) + " window, " +
           std::to_string(geometry_.outputWidth) + "x" + std::to_string(geometry_.outputHeight) + " pixels");

    audio_->open();
    std::string error;
    // On failure the drawing object is still null. That is harmless, because run returns without
    // entering the loop.
    if (!game_->launch(error)) {
        err_ << "phonefixer: " << error << "\n";
        return false;
    }
    draw_ = std::make_unique<SdlDraw>(renderer_, game_->art(), config_.cacheDir);
    return true;
}

bool Window::createWindow() {
    const Settings& s = config_.settings;
    // Desktop fullscreen keeps the screen's current mode. With high-DPI output the renderer can
    // have more pixels than the window has units, for example 2560x1440 for a 1280x720 window,
    // which is why the geometry holds both sizes.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("Phone Fixer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.windowWidth,
                               s.windowHeight, flags);
    if (!window_) {
        err_ << "phonefixer: cannot open the window (" << SDL_GetError() << ")\n";
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    return true;
}

// Returns 1 when opening fails, with the reason already written to the error stream, and 0 after a
// normal quit.
int Window::run() {
    if (!open()) return 1;
    loop();
    Runtime& rt = game_->runtime();
    // Finishing comes before the last collection of log lines, because the loop that normally
    // collects them has ended and later lines would be lost.
    capture_->finish();
    for (const std::string& line : capture_->takeLogLines()) rt.log(line);
    // The check also prevents a division by zero when the loop ended before its first frame, as
    // when a quit event was already waiting.
    if (framesDrawn_ > 0)
        rt.log("window: " + std::to_string(framesDrawn_) + " frames drawn, " + millis(drawSeconds_ / framesDrawn_) +
               " a frame to draw and present");
    return 0;
}

void Window::updateGeometry() {
    SDL_GetWindowSize(window_, &geometry_.windowWidth, &geometry_.windowHeight);
    // If the output size cannot be read, one pixel per window unit is assumed.
    if (SDL_GetRendererOutputSize(renderer_, &geometry_.outputWidth, &geometry_.outputHeight) != 0) {
        geometry_.outputWidth = geometry_.windowWidth;
        geometry_.outputHeight = geometry_.windowHeight;
    }
    vp_ = letterbox(geometry_.outputWidth, geometry_.outputHeight);
    // An empty viewport is not passed on, so the camera keeps its last usable view size.
    if (game_ && vp_.w > 0 && vp_.h > 0) game_->runtime().camera().setViewSize(vp_.w, vp_.h);
}

void Window::loop() {
    Runtime& rt = game_->runtime();
    double last = now();
    double accumulator = 0;
    lastLoop_ = slowSince_ = nextFrame_ = last;
    while (running_) {
        double loopStart = now();
        // Must come before the events: finger positions are scaled by the window size, and the
        // tracker is given this geometry.
        updateGeometry();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (!running_) break;
        if (minimised_) {
            // With a null event SDL leaves what arrived in the queue for the next poll, so nothing
            // is lost. The wait ends early on an event, and otherwise keeps an invisible window
            // from spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            // Moving both clocks forward keeps the time spent minimised out of the game and out of
            // the slow-frame count.
            last = lastLoop_ = now();
            continue;
        }
        double t = now();
        // Without focus the time is not added, yet the clock below still moves on, so the
        // background time is dropped and not replayed on return. Drawing continues.
        if (focused_) accumulator += t - last;
        last = t;
        // Whole steps are taken from the saved time and the remainder is carried over. With 2.5
        // steps saved, two run and 0.5 stays; with 6.5, four run and the 2.5 left are dropped
        // below. The gate is tested again at each step, so one that opens during a step takes over
        // from the next.
        for (int steps = 0; accumulator >= kStep && steps < kMaxCatchUpSteps; ++steps) {
            if (gate_.isOpen())
                gate_.step(static_cast<float>(kStep));
            else
                rt.frame();
            accumulator -= kStep;
        }
        if (accumulator >= kStep) accumulator = 0;  // too far behind: drop the rest rather than spiral
        audio_->poll();
        links_->poll();
        for (const std::string& line : capture_->takeLogLines()) rt.log(line);
        capture_->deliver();

        bool waited = false;
        if (rt.currentScene() != drawnScene_) {
            // A new scene is drawn only once its art is ready, so nothing pops in.
            draw_->prepare(rt, vp_);
            draw_->prepareCollection("common", vp_);
            if (config_.settings.adverts) draw_->prepareCollection("adverts", vp_);  // a card can come up any time
            // Waits at most two seconds. The result is not checked, so the scene is drawn after
            // that even if some art is still missing.
            draw_->waitReady(2.0);
            drawnScene_ = rt.currentScene();
            waited = true;
        } else {
            // The art is requested again on ordinary passes because a resized window changes the
            // viewport. There is no wait here, so the loop keeps its pace.
            draw_->prepare(rt, vp_);
            draw_->prepareCollection("common", vp_);
            if (config_.settings.adverts) draw_->prepareCollection("adverts", vp_);
        }
        present(loopStart, waited);
        if (waited) last = now();  // the wait is not game time
    }
}

void Window::present(double loopStart, bool waited) {
    Runtime& rt = game_->runtime();
    double drawStart = now();
    draw_->draw(rt, vp_);
    if (gate_.isOpen()) drawGate();
    // Runs before the present, because SDL does not promise what the back buffer holds afterwards.
    // The callback draws the game alone, without the gate, at whatever viewport the capture passes
    // in.
    capture_->afterDraw(renderer_, [&](SDL_Renderer*, const Viewport& vp) {
        // The picture is drawn at its own size, so its art is rasterised for it first.
        draw_->prepare(rt, vp);
        draw_->waitReady(1.0);
        draw_->draw(rt, vp);
    });
    SDL_RenderPresent(renderer_);
    double end = now();
    if (framesDrawn_++ == 0) {
        double ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - config_.started).count();
        rt.log("window: first frame after " + millis(ms));
    }
    // Covers drawing, capture and the present, so any time the present spends waiting for vsync is
    // part of the average logged at the end.
    drawSeconds_ += end - drawStart;
    // Zero or less means no limit. The loop condition sees the change after this pass.
    if (config_.quitAfter > 0 && framesDrawn_ >= config_.quitAfter) running_ = false;

    if (!waited) {
        // Measured from the start of one pass to the start of the next, so it includes the sleep
        // at the end of the earlier pass.
        double interval = loopStart - lastLoop_;
        if (interval > kSlowFrame) {
            ++slowFrames_;
            slowest_ = std::max(slowest_, interval);
        }
    }
    lastLoop_ = loopStart;
    // Reports come at most once a second. After a quiet spell the start of the period trails one
    // second behind, so a first slow frame ending at 10.00 is logged at once; further ones are
    // gathered until 11.00.
    if (slowFrames_ > 0 && end - slowSince_ >= 1.0) {
        rt.log("window: " + std::to_string(slowFrames_) + " slow frames in the last second, the slowest " +
               millis(slowest_));
        slowFrames_ = 0;
        slowest_ = 0;
        slowSince_ = end;
    } else if (slowFrames_ == 0) {
        // With nothing to report, the period start follows at one second's distance and never
        // moves backwards.
        slowSince_ = std::max(slowSince_, end - 1.0);
    }

    // About 60 frames a second: a vsync present at 60 Hz already waits, and without one (or with a
    // faster display, or a renderer whose vsync does not wait) the loop sleeps to the next frame.
    nextFrame_ = std::max(nextFrame_ + kStep, end - kStep);
    // The due time advances by whole steps, so small sleep errors do not add up. After a long
    // stall it is pulled up to one step before the end of this frame, which leaves no long run of
    // overdue frames to rush through.
    double left = nextFrame_ - now();
    // The fraction is cut off, so 12.7 ms sleeps for 12 and the loop tends to wake early. Under a
    // millisecond it does not sleep.
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
}

void Window::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        default: break;
        }
        // Called after every window event, including those ignored above; it does nothing when the
        // state is unchanged.
        updateSuspended();
        break;
    case SDL_KEYDOWN:
        // A held key sends repeats, which would flip fullscreen or mute back and forth.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
            setFullscreen(!fullscreen());
        } else if (e.key.keysym.sym == SDLK_m) {
            audio_->setMuted(!audio_->muted());
            game_->runtime().log(audio_->muted() ? "sound: muted" : "sound: on");
        } else if (e.key.keysym.sym == SDLK_ESCAPE) {
            // One press can do both: cancel the open gate and leave fullscreen.
            if (gate_.isOpen()) gate_.cancel();
            if (fullscreen()) setFullscreen(false);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        PointerKind kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::press : PointerKind::release;
        Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
        // The last value marks mouse events that SDL made from a touch, so the tracker can tell
        // them from the finger events for the same contact.
        pointer({kind, PointerSource::mouse, 0, at, e.button.which == SDL_TOUCH_MOUSEID});
        break;
    }
    case SDL_MOUSEMOTION: {
        Vec2 at{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        pointer({PointerKind::move, PointerSource::mouse, 0, at, e.motion.which == SDL_TOUCH_MOUSEID});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        PointerKind kind = e.type == SDL_FINGERDOWN ? PointerKind::press
                           : e.type == SDL_FINGERUP ? PointerKind::release
                                                    : PointerKind::move;
        // Finger positions are fractions of the window.
        Vec2 at{e.tfinger.x * geometry_.windowWidth, e.tfinger.y * geometry_.windowHeight};
        pointer({kind, PointerSource::touch, static_cast<std::int64_t>(e.tfinger.fingerId), at, false});
        break;
    }
    default: break;
    }
}

void Window::pointer(const RawPointer& raw) {
    // The tracker may return nothing, and then the raw event goes no further.
    if (std::optional<PointerEvent> e = tracker_.feed(raw, geometry_)) route(*e);
}

void Window::route(const PointerEvent& e) {
    // The receiver is chosen at the press. If the gate opens during a drag in the game, the game
    // still gets the release; if a press closes the gate, its release does not fall through to the
    // game.
    if (e.kind == PointerKind::press) gateHasPointer_ = gate_.isOpen();
    if (!gateHasPointer_) {
        game_->runtime().pushPointer(e);
        return;
    }
    // The gate's buttons are placed in world units, so the position goes through the camera before
    // they are tested.
    Vec3 w = game_->runtime().camera().screenToWorld({e.screen.x, e.screen.y, 0});
    Vec2 at{w.x, w.y};
    switch (e.kind) {
    case PointerKind::press: gate_.press(at); break;
    case PointerKind::move: gate_.move(at); break;
    case PointerKind::release:
        gate_.release(at);
        gateHasPointer_ = false;
        break;
    }
}

// Asks SDL each time and keeps no flag of its own, so a change made outside this class is seen
// too.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// Asking for the current mode does nothing, so callers need not check first. A refused change is
// only logged and the window stays as it was.
void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_(std::string("window: cannot change fullscreen (") + SDL_GetError() + ")");
    else
        log_(on ? "window: fullscreen" : "window: windowed");
}

// Being minimised or losing focus is enough to suspend, and both must be over to resume. This
// pauses the sound; the game's clock is held back in the loop.
void Window::updateSuspended() {
    bool suspended = minimised_ || !focused_;
    if (suspended == suspended_) return;
    suspended_ = suspended;
    audio_->setSuspended(suspended);
    log_(suspended ? "window: in the background, game and sound paused" : "window: back, game and sound go on");
}

void Window::drawGate() {
    const GrownUpGate& g = gate_;
    // The translucent layer comes first, dimming the game while the panel and buttons drawn after
    // it keep their full colour.
    draw_->fillView({kOutline.r, kOutline.g, kOutline.b, 0.6f}, vp_);
    draw_->drawSprite("common", "panel", {0, 0}, 1, kWhite, vp_);
    draw_->drawSprite("common", "close", GrownUpGate::closeButton().centre, 1, kWhite, vp_);
    draw_->drawText(g.prompt(), GrownUpGate::kPromptAt, 0.26f, kOutline, kPaper, 0, vp_);
    if (g.state() == GrownUpGate::State::hold) {
        GrownUpGate::Circle lock = GrownUpGate::holdButton();
        draw_->drawSprite("common", "hold", lock.centre, g.holding() ? 0.94f : 1.0f, kWhite, vp_);
        // The small addition guards against float rounding: a progress of 0.15 should light three
        // of the 20 dots, but a product of 2.9999998 would be floored to two.
        int lit = static_cast<int>(std::floor(g.holdProgress() * kRingDots + 1e-4f));
        float ring = lock.radius + 0.12f;
        // The dots stand 18 degrees apart, and the half-step offset puts the top of the ring
        // between two of them: the first is at 81 degrees, the sixth at -9, just past the
        // right-hand side.
        for (int i = 0; i < kRingDots; ++i) {
            // Clockwise from the top, like a clock hand.
            float angle = 3.14159265f / 2 - 2 * 3.14159265f * (i + 0.5f) / kRingDots;
            Vec2 at{lock.centre.x + ring * std::cos(angle), lock.centre.y + ring * std::sin(angle)};
            Rgba tint = i < lit ? kGreen : Rgba{0.75f, 0.77f, 0.82f, 0.55f};
            draw_->drawSprite("common", "answer", at, 0.17f, tint, vp_);
        }
    } else if (g.state() == GrownUpGate::State::question) {
        draw_->drawText(g.question(), GrownUpGate::kQuestionAt, 0.75f, kOutline, kPaper, 0, vp_);
        for (int i = 0; i < 3; ++i) {
            GrownUpGate::Circle c = GrownUpGate::answerButton(i);
            // The pressed answer is drawn slightly smaller as feedback; its number keeps its size.
            draw_->drawSprite("common", "answer", c.centre, g.pressedAnswer() == i ? 0.94f : 1.0f, kWhite, vp_);
            draw_->drawText(std::to_string(g.answers()[i]), {c.centre.x, c.centre.y + 0.05f}, 0.42f, kWhite, kOutline,
                            0.06f, vp_);
        }
    }
}

}  // namespace

// SDL allocates the string, so it is copied into the path and freed with SDL_free. If SDL has no
// folder to offer, the result is an empty path, which the caller must handle.
std::filesystem::path preferredDataFolder() {
    std::filesystem::path folder;
    if (char* pref = SDL_GetPrefPath("PhoneFixer", "phonefixer")) {
        folder = pref;
        SDL_free(pref);
    }
    return folder;
}

// The window lives only for this call, so its destructor has released the game and shut SDL down
// by the time the exit code reaches the caller.
int runWindow(const AppConfig& config, std::ostream& err) {
    Window window(config, err);
    return window.run();
}

}  // namespace pf
