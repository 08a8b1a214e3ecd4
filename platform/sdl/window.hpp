// The SDL window as a device: it opens the window and its renderer, turns SDL's
// events into the few the app acts on, and presents what was drawn. The loop,
// the game and any overlay belong to the app; nothing here knows them.
//
//   SdlWindow window(log);
//   if (!window.open({.title = "Game", .width = 1280, .height = 720}, error)) ...
//   for (const WindowEvent& e : window.poll()) ...
//   window.present();
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/pointer_tracker.hpp"
#include "platform/sdl/gamepads.hpp"
#include "platform/services.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace pf {

struct WindowOptions {
    std::string title;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string renderer;  // "", "software" or "accelerated"
    std::string iconFile;  // an SVG for the title bar and the task bar; empty for none
    // Where a GL found to run on the processor is noted for the next start on the same display, which then draws
    // in software without making a GL renderer first; empty for nowhere.
    std::filesystem::path glNote;
};

struct WindowEvent {
    // lost: the window was destroyed from outside (another X client); reopen() makes a new one.
    enum class Kind {
        quit,
        focusLost,
        focusGained,
        hidden,
        shown,
        fullscreenKey,
        muteKey,
        backKey,
        pointer,
        key,
        padButton,
        lost
    };
    Kind kind = Kind::quit;
    RawPointer pointer;  // for Kind::pointer
    std::string name;    // key: SDL's key name ("Space", "Tab"); padButton: SDL's button name ("a", "dpleft")
    bool down = false;   // key, padButton: went down (else up)
};

class SdlWindow : public Cursor {
public:
    using Log = std::function<void(const std::string&)>;

    explicit SdlWindow(Log log);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video, opens the window and picks the renderer; false with error when it cannot.
    bool open(const WindowOptions& options, std::string& error);
    // A new window and renderer with the same options, after the old one was lost; the old renderer's
    // textures go with it.
    bool reopen(std::string& error);

    std::vector<WindowEvent> poll();
    // Sleeps until an event comes or ms pass (a minimised window).
    void waitEvent(int ms);
    WindowGeometry geometry() const;
    bool fullscreen() const;
    void setFullscreen(bool on);
    void present();
    void show(bool visible) override;  // the mouse cursor

    SDL_Renderer* renderer() const { return renderer_; }
    std::string rendererName() const;
    bool vsync() const { return vsync_; }

    // Seconds on a steady clock, and a sleep of at least that long.
    static double now();
    static void sleep(double seconds);

private:
    bool make(std::string& error);
    bool createWindow(const WindowOptions& options, std::string& error);
    bool fitSaid_ = false;  // the log says once that the first window was made smaller to fit
    void destroy();
    void setIcon(const std::string& svg);

    Log log_;
    WindowOptions options_;
    SdlGamepads gamepads_{log_};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool started_ = false;
    bool ownFullscreen_ = false;  // covering the screen by hand, with no window manager to ask
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window was before it covered the screen
};

}  // namespace pf
