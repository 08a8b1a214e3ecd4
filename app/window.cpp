#include "app/window.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <random>

#include "app/core/demo.hpp"
#include "app/core/muted_sign.hpp"
#include "app/core/fixed_step.hpp"
#include "app/core/game.hpp"
#include "app/core/gate_overlay.hpp"
#include "app/core/grown_up_checks.hpp"
#include "app/core/identity.hpp"
#include "game/guide.hpp"
#include "game/scene_flow.hpp"
#include "platform/draw_list.hpp"
#include "platform/null/null_services.hpp"
#include "platform/pointer_tracker.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/capture.hpp"
#include "platform/sdl/draw.hpp"
#include "platform/sdl/links.hpp"
#include "platform/sdl/window.hpp"

namespace pf {

namespace {

constexpr double kStep = FixedStep::kStep;
constexpr double kSlowFrame = 1.5 * kStep;

// Lines logged before the game exists (the renderer, the sound device) wait here.
class LogRelay {
public:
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

double now() { return SdlWindow::now(); }

constexpr int kNoticeSteps = 6 * 60;

std::string millis(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f ms", seconds * 1000);
    return buf;
}

class Window {
public:
    Window(const AppConfig& config, std::ostream& err) : config_(config), err_(err) {}
    ~Window();
    int run();

private:
    bool open();
    void loop();
    void handle(const WindowEvent& e);
    void route(const PointerEvent& e);
    void remember(const std::string& key, bool on);
    void toggleMute();
    void writeSetting(const std::string& key, bool on);
    void addNotice();
    void pollChecks();
    void makeDraw();
    void windowLost();
    void updateGeometry();
    void updateSuspended();
    void stepGame();
    void endDemo();
    void present(double loopStart, bool waited);

    AppConfig config_;
    std::ostream& err_;
    LogRelay log_;
    SdlWindow window_{std::ref(log_)};

    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlLinks> deviceLinks_;
    std::unique_ptr<GrownUpChecks> checks_;
    std::unique_ptr<SdlCapture> capture_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<SdlDraw> draw_;
    std::unique_ptr<DemoPlayer> demo_;
    std::unique_ptr<MutedSign> mutedSign_;
    DrawList frame_;

    FixedStep clock_;
    PointerTracker tracker_;
    int noticeSteps_ = 0;          // steps the grown-up's notice stays up (a store page that did not open)
    bool noticeHasPointer_ = false;
    WindowGeometry geometry_;
    Viewport vp_;
    bool running_ = true;
    bool focused_ = true;
    bool minimised_ = false;
    bool suspended_ = false;

    int drawnScene_ = INT_MIN;
    long framesDrawn_ = 0;
    double drawSeconds_ = 0;
    double lastLoop_ = 0;
    double nextFrame_ = 0;  // when the next frame is due
    double slowSince_ = 0;
    int slowFrames_ = 0;
    double slowest_ = 0;
};

Window::~Window() {
    demo_.reset();
    draw_.reset();
    game_.reset();
    capture_.reset();
    checks_.reset();
    deviceLinks_.reset();
    audio_.reset();
}

bool Window::open() {
    const Settings& s = config_.settings;
    std::string error;
    WindowOptions options{
        .title = identity::kTitle,
        .width = s.windowWidth,
        .height = s.windowHeight,
        .fullscreen = s.fullscreen || s.kiosk,
        .renderer = config_.renderer,
        .iconFile = (config_.assets / "icon" / (std::string(identity::kApplicationId) + ".svg")).string()};
    if (!window_.open(options, error)) {
        err_ << "phonefixer: " << error << "\n";
        return false;
    }
    audio_ = std::make_unique<SdlAudio>(s.musicVolume, s.effectsVolume, s.mute, std::ref(log_));
    deviceLinks_ = std::make_unique<SdlLinks>([this] { window_.setFullscreen(false); }, std::ref(log_));
    // A new sum every run, so no child learns where to tap.
    checks_ = std::make_unique<GrownUpChecks>(
        *deviceLinks_,
        GrownUpChecks::Options{.gate = s.grownUpGate,
                               .kiosk = s.kiosk,
                               .tapMode = s.tapMode,
                               .switchScan = s.switchScan,
                               .scanSeconds = s.scanSeconds,
                               .seed = std::random_device{}()},
        std::ref(log_));
    capture_ = std::make_unique<SdlCapture>(config_.dataDir);
    // The demo's own pictures stay out of the family's pictures folder.
    capture_->setPicturesFolder(config_.demo ? std::filesystem::path() : config_.picturesDir, identity::kTitle);
    // No advert network is built in: with adverts on, the game's own cards answer the requests; with them off
    // none is made.
    Services services{audio_.get(), &checks_->links(), nullptr, capture_.get(), &window_};
    game_ = std::make_unique<Game>(config_.assets, services, storeIdentityOf(s));
    Runtime& rt = game_->runtime();
    for (const Runtime::LogSink& sink : config_.logSinks) rt.addLogSink(sink);
    log_.attach(rt);
    for (const std::string& note : config_.notes) rt.log(note);
    if (s.adverts) game_->useHouseAdverts();
    updateGeometry();
    rt.log("window: " + window_.rendererName() + " renderer" + (window_.vsync() ? " with vsync" : "") + ", " +
           std::to_string(geometry_.windowWidth) + "x" + std::to_string(geometry_.windowHeight) + " window, " +
           std::to_string(geometry_.outputWidth) + "x" + std::to_string(geometry_.outputHeight) + " pixels");

    audio_->open();
    if (!game_->launch(error)) {
        err_ << "phonefixer: " << error << "\n";
        return false;
    }
    if (s.tapMode) {
        game_->useTapMode(true);
        tracker_.hoverMoves = true;
    }
    checks_->attach(*game_);
    if (s.switchScan) game_->useSwitch(true, s.scanSeconds);
    if (config_.demo) demo_ = std::make_unique<DemoPlayer>(rt);
    checks_->showTapSwitch(!demo_);
    mutedSign_ = std::make_unique<MutedSign>(rt, [this] { toggleMute(); });
    mutedSign_->show(audio_->muted());
    makeDraw();
    return true;
}

void Window::makeDraw() {
    Runtime& rt = game_->runtime();
    draw_ = std::make_unique<SdlDraw>(window_.renderer(), game_->art(), config_.cacheDir, 0,
                                      [&rt](const std::string& line) { rt.log(line); });
}

// A window destroyed from outside ends a plain run; a kiosk comes back in a new window, where it was.
void Window::windowLost() {
    Runtime& rt = game_->runtime();
    if (!config_.settings.kiosk) {
        rt.log("window: the window was closed from outside");
        running_ = false;
        return;
    }
    rt.log("window: the window was closed from outside; the kiosk opens a new one");
    draw_.reset();  // its textures belong to the old renderer
    std::string error;
    if (!window_.reopen(error)) {
        err_ << "phonefixer: " << error << "\n";
        running_ = false;
        return;
    }
    makeDraw();
    drawnScene_ = INT_MIN;
    updateGeometry();
}

int Window::run() {
    if (!open()) return 1;
    loop();
    Runtime& rt = game_->runtime();
    capture_->finish();
    for (const std::string& line : capture_->takeLogLines()) rt.log(line);
    if (framesDrawn_ > 0)
        rt.log("window: " + std::to_string(framesDrawn_) + " frames drawn, " + millis(drawSeconds_ / framesDrawn_) +
               " a frame to draw and present");
    return 0;
}

void Window::updateGeometry() {
    geometry_ = window_.geometry();
    vp_ = letterbox(geometry_.outputWidth, geometry_.outputHeight);
    if (game_ && vp_.w > 0 && vp_.h > 0) game_->runtime().camera().setViewSize(vp_.w, vp_.h);
}

// One step of the app: the gate's when it is open (the game waits behind it), else the game's.
void Window::stepGame() {
    if (noticeSteps_ > 0) --noticeSteps_;
    if (checks_->step()) return;
    if (demo_) demo_->beforeFrame();
    game_->runtime().frame();
}

// A real tap or key hands the game back: the demo's finger goes and the menu starts afresh.
void Window::endDemo() {
    demo_.reset();
    checks_->showTapSwitch(true);
    Runtime& rt = game_->runtime();
    rt.log("demo: ended by the player");
    if (rt.pointerDown()) rt.pushPointer({PointerKind::release, rt.pointerScreen(), PointerSource::script});
    rt.loadScene(0);
}

void Window::loop() {
    Runtime& rt = game_->runtime();
    double last = now();
    lastLoop_ = slowSince_ = nextFrame_ = last;
    while (running_) {
        double loopStart = now();
        updateGeometry();
        for (const WindowEvent& e : window_.poll()) handle(e);
        if (!running_) break;
        if (minimised_) {
            window_.waitEvent(100);
            last = lastLoop_ = now();
            continue;
        }
        double t = now();
        for (int n = clock_.due(focused_ ? t - last : 0); n > 0; --n) stepGame();
        last = t;
        audio_->poll();
        pollChecks();
        deviceLinks_->poll();
        if (deviceLinks_->takeFailure()) noticeSteps_ = kNoticeSteps;
        for (const std::string& line : capture_->takeLogLines()) rt.log(line);
        capture_->deliver();

        bool waited = false;
        draw_->prepare(rt, vp_);
        draw_->prepareCollection("common", vp_);
        if (config_.settings.adverts) draw_->prepareCollection("adverts", vp_);  // a card can come up any time
        if (rt.currentScene() != drawnScene_) {
            // A new scene is drawn only once its art is ready, so nothing pops in.
            draw_->waitReady(2.0);
            drawnScene_ = rt.currentScene();
            waited = true;
        }
        present(loopStart, waited);
        if (waited) last = now();  // the wait is not game time
    }
}

void Window::present(double loopStart, bool waited) {
    Runtime& rt = game_->runtime();
    double drawStart = now();
    buildDrawList(rt, frame_);
    checks_->addOverlay(frame_);
    addNotice();
    draw_->draw(frame_, vp_);
    capture_->afterDraw(window_.renderer(), [&](SDL_Renderer*, const Viewport& vp) {
        // The picture is drawn at its own size, so its art is rasterised for it first.
        draw_->prepare(rt, vp);
        draw_->waitReady(1.0);
        draw_->draw(rt, vp);
    });
    window_.present();
    double end = now();
    if (framesDrawn_++ == 0) {
        double ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - config_.started).count();
        rt.log("window: first frame after " + millis(ms));
    }
    drawSeconds_ += end - drawStart;
    if (config_.afterFrame) config_.afterFrame(framesDrawn_);
    if (config_.quitAfter > 0 && framesDrawn_ >= config_.quitAfter) running_ = false;

    if (!waited) {
        double interval = loopStart - lastLoop_;
        if (interval > kSlowFrame) {
            ++slowFrames_;
            slowest_ = std::max(slowest_, interval);
        }
    }
    lastLoop_ = loopStart;
    if (slowFrames_ > 0 && end - slowSince_ >= 1.0) {
        rt.log("window: " + std::to_string(slowFrames_) + " slow frames in the last second, the slowest " +
               millis(slowest_));
        slowFrames_ = 0;
        slowest_ = 0;
        slowSince_ = end;
    } else if (slowFrames_ == 0) {
        slowSince_ = std::max(slowSince_, end - 1.0);
    }

    // About 60 frames a second: a vsync present at 60 Hz already waits, and without one (or with a
    // faster display, or a renderer whose vsync does not wait) the loop sleeps to the next frame.
    nextFrame_ = std::max(nextFrame_ + kStep, end - kStep);
    SdlWindow::sleep(nextFrame_ - now());
}

void Window::toggleMute() {
    audio_->setMuted(!audio_->muted());
    game_->runtime().log(audio_->muted() ? "sound: muted" : "sound: on");
    remember("mute", audio_->muted());
    mutedSign_->show(audio_->muted());
}

void Window::handle(const WindowEvent& e) {
    bool playerActs = e.kind == WindowEvent::Kind::fullscreenKey || e.kind == WindowEvent::Kind::muteKey ||
                      e.kind == WindowEvent::Kind::backKey ||
                      ((e.kind == WindowEvent::Kind::key || e.kind == WindowEvent::Kind::padButton) && e.down) ||
                      (e.kind == WindowEvent::Kind::pointer && e.pointer.kind == PointerKind::press);
    if (demo_ && playerActs) {
        endDemo();
        return;
    }
    switch (e.kind) {
    case WindowEvent::Kind::quit:
        if (config_.settings.kiosk)
            checks_->askToQuit();
        else
            running_ = false;
        break;
    case WindowEvent::Kind::lost: windowLost(); break;
    case WindowEvent::Kind::focusLost: focused_ = false; break;
    case WindowEvent::Kind::focusGained: focused_ = true; break;
    case WindowEvent::Kind::hidden: minimised_ = true; break;
    case WindowEvent::Kind::shown: minimised_ = false; break;
    case WindowEvent::Kind::fullscreenKey:
        if (!config_.settings.kiosk) {
            window_.setFullscreen(!window_.fullscreen());
            remember("fullscreen", window_.fullscreen());
        }
        break;
    case WindowEvent::Kind::muteKey: toggleMute(); break;
    case WindowEvent::Kind::backKey:
        checks_->cancel();
        if (window_.fullscreen() && !config_.settings.kiosk) {
            window_.setFullscreen(false);
            remember("fullscreen", false);
        }
        break;
    case WindowEvent::Kind::key:
    case WindowEvent::Kind::padButton: {
        // The focus is the child's; the grown-ups' check takes no keys of it.
        std::optional<PadKey> k = e.kind == WindowEvent::Kind::key ? padKeyNamed(e.name) : padKeyOfButton(e.name);
        Guide* guide = Guide::of(game_->runtime());
        if (k && guide && !checks_->gate().isOpen()) guide->focus.key(game_->runtime(), *k, e.down);
        break;
    }
    case WindowEvent::Kind::pointer:
        // A child on a touch screen has no use for the arrow.
        if (config_.settings.kiosk && e.pointer.source == PointerSource::touch) window_.show(false);
        if (std::optional<PointerEvent> p = tracker_.feed(e.pointer, geometry_)) route(*p);
        break;
    }
    updateSuspended();
}

// The overlay takes a pointer that goes down while it shows, to its release; the game gets the rest.
void Window::route(const PointerEvent& e) {
    if (e.kind == PointerKind::press) noticeHasPointer_ = noticeSteps_ > 0 && !checks_->gate().isOpen();
    if (noticeHasPointer_) {
        // A tap anywhere puts the notice away, and does nothing else.
        if (e.kind == PointerKind::release) {
            noticeHasPointer_ = false;
            noticeSteps_ = 0;
        }
        return;
    }
    if (!checks_->pointer(e)) game_->runtime().pushPointer(e);
}

// A short word for the grown-up who asked for a store page that did not open; a tap or six seconds put it away.
void Window::addNotice() {
    if (noticeSteps_ <= 0) return;
    addStoreNotice(frame_);
}

// The player's F11 and M are kept for the next run; a kiosk keeps the settings its grown-up wrote.
void Window::remember(const std::string& key, bool on) {
    if (!config_.settings.kiosk) writeSetting(key, on);
}

// One line of the settings file; the file is replaced whole, so it is never half written.
void Window::writeSetting(const std::string& key, bool on) {
    if (config_.settingsFile.empty()) return;
    std::string error;
    const char* value = on ? "on" : "off";
    if (saveSetting(config_.settingsFile, key, value, error))
        game_->runtime().log("settings: " + key + " = " + value + " written to " + config_.settingsFile.string());
    else
        game_->runtime().log("settings: " + key + " not written to " + config_.settingsFile.string() + ": " + error);
}

// After the grown-up check the tap mode switch acts at once (the game has it already): the mouse's moves with no
// button held, and the settings file for the next run. A grown-up who closed the kiosk ends the loop.
void Window::pollChecks() {
    GrownUpChecks::Polled polled = checks_->poll();
    if (polled.quit) running_ = false;
    if (polled.tapModeChanged) {
        tracker_.hoverMoves = checks_->tapSwitch().on();
        writeSetting("tap_mode", checks_->tapSwitch().on());
    }
    if (polled.switchScanChanged) writeSetting("switch", checks_->scanSwitch().on());
}

void Window::updateSuspended() {
    bool suspended = minimised_ || !focused_;
    if (suspended == suspended_) return;
    suspended_ = suspended;
    audio_->setSuspended(suspended);
    log_(suspended ? "window: in the background, game and sound paused" : "window: back, game and sound go on");
}

}  // namespace

int runWindow(const AppConfig& config, std::ostream& err) {
    Window window(config, err);
    return window.run();
}

}  // namespace pf
