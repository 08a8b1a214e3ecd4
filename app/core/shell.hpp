// The app around one game, the same for every backend: the game, the grown-ups'
// checks, the muted sign, the store notice, the demo, the kiosk's rules, the
// fixed step, the pointer's route and the keys for the focus. It hands out the
// frame's draw list and the art collections it wants ready; a backend is left
// with its platform half (events, clock, links, storage: a ShellPlatform) and
// its renderer half (prepare the art, draw the list, present: a FrameRenderer).
//
//   Shell shell(options, Services{&audio, nullptr, nullptr, &capture, &cursor}, platform, log);
//   shell.launch(error);
//   shell.advance(elapsed);                 // the steps the time asks for
//   shell.pointer(raw, geometry);  shell.key("Space", true, false);
//   shell.poll();                           // once a frame, then
//   if (shell.draw(renderer, viewport, {.now = now})) renderer.present();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/fixed_step.hpp"
#include "app/core/game.hpp"
#include "app/core/gated_pictures.hpp"
#include "app/core/grown_up_checks.hpp"
#include "platform/draw_list.hpp"
#include "platform/pointer_tracker.hpp"
#include "platform/frame_renderer.hpp"
#include "platform/viewport.hpp"

namespace pf {

class DemoPlayer;
class MutedSign;

// What a backend's device does for the shell. The null twin keeps the sound's mute in a flag and forgets the rest.
class ShellPlatform {
public:
    virtual ~ShellPlatform() = default;
    virtual bool muted() const { return muted_; }
    virtual void setMuted(bool muted) { muted_ = muted; }
    virtual bool fullscreen() const { return false; }
    virtual void setFullscreen(bool) {}
    // One setting kept for the next run ("mute", "fullscreen", "tap_mode", "switch").
    virtual void keep(const std::string& key, bool on) { (void)key, (void)on; }

private:
    bool muted_ = false;
};

class Shell {
public:
    using Log = std::function<void(const std::string&)>;
    struct Options {
        std::filesystem::path assets;
        Settings settings;
        GrownUpChecks::Options checks;  // gate, kiosk, switches and seed are taken from settings
        bool demo = false;               // the game plays itself until a real tap or key
    };
    static constexpr int kNoticeSteps = 6 * 60;
    static constexpr double kArtWait = 2.0;  // seconds a new scene waits for its art at most

    // services.links is the device's; the game gets it behind the grown-ups' gate.
    Shell(Options options, Services services, ShellPlatform& platform, Log log);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    Game& game() { return *game_; }
    Runtime& runtime() { return game_->runtime(); }
    GrownUpChecks& checks() { return checks_; }
    const PointerTracker& tracker() const { return tracker_; }
    bool demoPlays() const { return demo_ != nullptr; }
    // The window's close or a grown-up's quit; takeQuit answers once.
    bool quitAsked() const { return quit_; }
    bool takeQuit();

    // Loads the title menu and puts the app's pieces on it (after the log sinks are in); false with the message
    // in error.
    bool launch(std::string& error);

    // One 1/60 s step: the gate's when it is open (the game waits behind it), else the game's.
    void step();
    // The steps due after elapsed more seconds of play.
    void advance(double elapsed);
    // After each frame's steps: the grown-ups' decisions, kept for the next run.
    void poll();
    // A store page that did not open: a short word for the grown-up.
    void showNotice() { noticeSteps_ = kNoticeSteps; }

    // Input. A real tap or key ends a demo and does nothing more.
    void pointer(const RawPointer& raw, const WindowGeometry& geometry);
    void route(const PointerEvent& e);  // in screen pixels, past the tracker (scripts)
    void key(const std::string& name, bool down, bool pad);  // SDL's key or button name, for the focus
    void quitKey();        // the window's close: a kiosk asks a grown-up first
    void fullscreenKey();  // F11; a kiosk stays full screen
    void muteKey();
    void backKey();        // Escape: the gate closes; a full screen window becomes a window

    // How a frame waits for its art. A new scene is held until the renderer has its art ready, at most kArtWait
    // seconds by now (the backend's clock, in seconds): the last frame stays up and the game waits (holding()).
    struct Frame {
        double now = 0;
        bool mayHold = true;  // false: at once, held or not (a picture asked for shows the frame that asked)
        double artWait = 0;   // seconds the renderer may wait for the art before it draws (a screenshot)
    };
    // The frame on a renderer: the scene, then the checks and the notice on top, with all the art they may show
    // made ready. True when it was drawn, for the backend to present.
    bool draw(FrameRenderer& renderer, const Viewport& vp, const Frame& frame);
    bool holding() const { return holdSince_ >= 0; }
    // A new scene is shown only once its art is ready: true until sceneShown() after a change.
    bool sceneChanged() const { return runtime().currentScene() != shownScene_; }
    void sceneShown() { shownScene_ = runtime().currentScene(); }
    void forgetShownScene() { shownScene_ = kNoScene, holdSince_ = -1; }

private:
    static constexpr int kNoScene = -1000;
    const Runtime& runtime() const { return game_->runtime(); }
    bool endDemo();  // true when a demo was playing
    void wantedArt(ArtWants& out) const;  // valid until the next step
    void toggleMute();
    void remember(const std::string& key, bool on);

    Options options_;
    ShellPlatform& platform_;
    Log log_;
    GrownUpChecks checks_;
    std::unique_ptr<GatedPictures> pictures_;  // the album's, when the device keeps pictures
    std::unique_ptr<Game> game_;
    std::unique_ptr<DemoPlayer> demo_;
    std::unique_ptr<MutedSign> mutedSign_;
    FixedStep clock_;
    PointerTracker tracker_;
    int noticeSteps_ = 0;  // steps the store notice stays up
    bool noticeHasPointer_ = false;
    bool quit_ = false;
    int shownScene_ = kNoScene;
    double holdSince_ = -1;  // when the held scene's wait began; -1 when none is held
    DrawList list_;
    ArtWants wants_;
};

}  // namespace pf
