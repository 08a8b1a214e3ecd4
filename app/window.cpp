#include "app/window.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>

#include "app/core/identity.hpp"
#include "app/core/shell.hpp"
#include "platform/draw_list.hpp"
#include "platform/picture_folder.hpp"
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

std::string millis(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f ms", seconds * 1000);
    return buf;
}

// The window's platform half for the shell: the sound's mute, full screen and the settings file.
class Window : public ShellPlatform {
public:
    Window(const AppConfig& config, std::ostream& err) : config_(config), err_(err) {}
    ~Window() override;
    int run();

    bool muted() const override { return audio_->muted(); }
    void setMuted(bool muted) override { audio_->setMuted(muted); }
    bool fullscreen() const override { return window_.fullscreen(); }
    void setFullscreen(bool on) override { window_.setFullscreen(on); }
    void keep(const std::string& key, bool on) override;

private:
    bool open();
    void loop();
    void handle(const WindowEvent& e);
    void makeDraw();
    void windowLost();
    void updateGeometry();
    void updateSuspended();
    void present(double loopStart, bool waited);
    void pace(double end);

    AppConfig config_;
    std::ostream& err_;
    LogRelay log_;
    SdlWindow window_{std::ref(log_)};

    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlLinks> deviceLinks_;
    std::unique_ptr<SdlCapture> capture_;
    std::unique_ptr<PictureFolder> album_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<SdlDraw> draw_;
    DrawList picture_;  // a capture's
    ArtWants wants_;

    WindowGeometry geometry_;
    Viewport vp_;
    bool running_ = true;
    bool focused_ = true;
    bool minimised_ = false;
    bool suspended_ = false;

    long framesDrawn_ = 0;
    double drawSeconds_ = 0;
    double lastLoop_ = 0;
    double nextFrame_ = 0;  // when the next frame is due
    double slowSince_ = 0;
    int slowFrames_ = 0;
    double slowest_ = 0;
};

Window::~Window() {
    draw_.reset();
    shell_.reset();
    capture_.reset();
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
        .iconFile = (config_.assets / "icon" / (std::string(identity::kApplicationId) + ".svg")).string(),
        .glNote = config_.cacheDir.empty() ? std::filesystem::path() : config_.cacheDir.parent_path() / "gl.txt"};
    if (!window_.open(options, error)) {
        err_ << "phonefixer: " << error << "\n";
        return false;
    }
    audio_ = std::make_unique<SdlAudio>(s.musicVolume, s.effectsVolume, s.mute, std::ref(log_));
    deviceLinks_ = std::make_unique<SdlLinks>([this] { window_.setFullscreen(false); }, std::ref(log_));
    capture_ = std::make_unique<SdlCapture>(config_.dataDir);
    // The demo's own pictures stay out of the family's pictures folder.
    capture_->setPicturesFolder(config_.demo ? std::filesystem::path() : config_.picturesDir, identity::kTitle);
    // No advert network is built in: with adverts on, the game's own cards answer the requests; with them off
    // none is made.
    // The album shows the copies where they are kept: the pictures folder, or the data folder without one.
    album_ = std::make_unique<PictureFolder>(config_.picturesDir.empty() ? config_.dataDir : config_.picturesDir,
                                             std::ref(log_));
    Services services{audio_.get(), deviceLinks_.get(), nullptr, capture_.get(), &window_, album_.get()};
    // A new sum every run, so no child learns where to tap.
    shell_ = std::make_unique<Shell>(
        Shell::Options{.assets = config_.assets,
                       .settings = s,
                       .checks = {.seed = std::random_device{}()},
                       .demo = config_.demo},
        services, *this, std::ref(log_));
    Runtime& rt = shell_->runtime();
    for (const Runtime::LogSink& sink : config_.logSinks) rt.addLogSink(sink);
    log_.attach(rt);
    for (const std::string& note : config_.notes) rt.log(note);
    updateGeometry();
    rt.log("window: " + window_.rendererName() + " renderer" + (window_.vsync() ? " with vsync" : "") + ", " +
           std::to_string(geometry_.windowWidth) + "x" + std::to_string(geometry_.windowHeight) + " window, " +
           std::to_string(geometry_.outputWidth) + "x" + std::to_string(geometry_.outputHeight) + " pixels");

    audio_->open(shell_->game().sounds());
    if (!shell_->launch(error)) {
        err_ << "phonefixer: " << error << "\n";
        return false;
    }
    makeDraw();
    return true;
}

void Window::makeDraw() {
    Runtime& rt = shell_->runtime();
    draw_ = std::make_unique<SdlDraw>(window_.renderer(), shell_->game().art(), config_.cacheDir, 0,
                                      [&rt](const std::string& line) { rt.log(line); });
}

// A window destroyed from outside ends a plain run; a kiosk comes back in a new window, where it was.
void Window::windowLost() {
    Runtime& rt = shell_->runtime();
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
    shell_->forgetShownScene();
    updateGeometry();
}

int Window::run() {
    if (!open()) return 1;
    loop();
    Runtime& rt = shell_->runtime();
    capture_->finish();
    for (const std::string& line : capture_->takeLogLines()) rt.log(line);
    if (framesDrawn_ > 0)
        rt.log("window: " + std::to_string(framesDrawn_) + " frames drawn, " + millis(drawSeconds_ / framesDrawn_) +
               " a frame to draw and present");
    if (config_.flushLog) config_.flushLog();
    if (config_.endProcess) {
        draw_.reset();  // its rasterisers may be writing the art cache
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}

void Window::updateGeometry() {
    geometry_ = window_.geometry();
    vp_ = letterbox(geometry_.outputWidth, geometry_.outputHeight);
    if (shell_ && vp_.w > 0 && vp_.h > 0) shell_->runtime().camera().setViewSize(vp_.w, vp_.h);
}

void Window::loop() {
    Runtime& rt = shell_->runtime();
    double last = now();
    lastLoop_ = slowSince_ = nextFrame_ = last;
    while (running_) {
        double loopStart = now();
        updateGeometry();
        for (const WindowEvent& e : window_.poll()) handle(e);
        if (shell_->quitAsked()) running_ = false;
        if (!running_) break;
        if (minimised_) {
            window_.waitEvent(100);
            last = lastLoop_ = now();
            continue;
        }
        double t = now();
        // While a new scene is held for its art the game waits; the wait is not game time.
        shell_->advance(focused_ && !shell_->holding() ? t - last : 0);
        last = t;
        audio_->poll();
        shell_->poll();
        if (shell_->quitAsked()) running_ = false;
        deviceLinks_->poll();
        if (deviceLinks_->takeFailure()) shell_->showNotice();
        for (const std::string& line : capture_->takeLogLines()) rt.log(line);
        capture_->deliver();

        // A new scene's frame (held or not) is no measure of the loop's speed.
        bool waited = shell_->sceneChanged();
        present(loopStart, waited);
    }
}

void Window::present(double loopStart, bool waited) {
    Runtime& rt = shell_->runtime();
    double drawStart = now();
    if (!shell_->draw(*draw_, vp_, {.now = drawStart})) {
        lastLoop_ = loopStart;  // held: the last frame stays up
        pace(drawStart);
        return;
    }
    capture_->afterDraw(window_.renderer(), [&](SDL_Renderer*, const Viewport& vp) {
        // The picture is drawn at its own size, so its art is rasterised for it first; it shows the scene alone.
        wantedArt(rt, wants_);
        draw_->prepare(wants_, vp);
        draw_->waitReady(1.0);
        buildDrawList(rt, picture_);
        draw_->draw(picture_, vp);
    });
    draw_->present();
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

    pace(end);
}

// About 60 frames a second: a vsync present at 60 Hz already waits, and without one (or with a
// faster display, or a renderer whose vsync does not wait) the loop sleeps to the next frame.
void Window::pace(double end) {
    nextFrame_ = std::max(nextFrame_ + kStep, end - kStep);
    if (running_) SdlWindow::sleep(nextFrame_ - now());
}

void Window::handle(const WindowEvent& e) {
    switch (e.kind) {
    case WindowEvent::Kind::quit: shell_->quitKey(); break;
    case WindowEvent::Kind::lost: windowLost(); break;
    case WindowEvent::Kind::focusLost: focused_ = false; break;
    case WindowEvent::Kind::focusGained: focused_ = true; break;
    case WindowEvent::Kind::hidden: minimised_ = true; break;
    case WindowEvent::Kind::shown: minimised_ = false; break;
    case WindowEvent::Kind::fullscreenKey: shell_->fullscreenKey(); break;
    case WindowEvent::Kind::muteKey: shell_->muteKey(); break;
    case WindowEvent::Kind::backKey: shell_->backKey(); break;
    case WindowEvent::Kind::key:
    case WindowEvent::Kind::padButton:
        shell_->key(e.name, e.down, e.kind == WindowEvent::Kind::padButton);
        break;
    case WindowEvent::Kind::pointer:
        // A child on a touch screen has no use for the arrow.
        if (config_.settings.kiosk && e.pointer.source == PointerSource::touch) window_.show(false);
        shell_->pointer(e.pointer, geometry_);
        break;
    }
    updateSuspended();
}

// One line of the settings file; the file is replaced whole, so it is never half written.
void Window::keep(const std::string& key, bool on) {
    if (config_.settingsFile.empty()) return;
    std::string error;
    const char* value = on ? "on" : "off";
    Runtime& rt = shell_->runtime();
    if (saveSetting(config_.settingsFile, key, value, error))
        rt.log("settings: " + key + " = " + value + " written to " + config_.settingsFile.string());
    else
        rt.log("settings: " + key + " not written to " + config_.settingsFile.string() + ": " + error);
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
