// In this file, in order:
//   The renderer's GL     whether GL runs on the processor, and the note of it kept for the next start
//   X                     the window manager, and a window destroyed by another client
//   Opening and closing   the window, its renderer and its icon
//   Events                SDL's events as the game's
//   Size and fullscreen   the window's geometry, fullscreen, the cursor and the clock
#include "platform/sdl/window.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define PF_WITH_X11 1
#endif

#include "platform/art.hpp"
#include "platform/file_io.hpp"
#include "platform/viewport.hpp"

namespace pf {

namespace {

// The renderer's GL

bool softwareRequested(const std::string& renderer) {
    if (renderer == "software") return true;
    if (renderer == "accelerated") return false;
    const char* env = std::getenv("SDL_RENDER_DRIVER");
    return env && std::strcmp(env, "software") == 0;
}

// The name of the GL implementation when the renderer's GL runs on the processor, else "".
std::string softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return "";
    std::string gl = reinterpret_cast<const char*>(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (gl.find(cpu) != std::string::npos) return gl;
    return "";
}

// What decides which GL a start gets: the video driver, on X what the server offers for direct GL, and the
// machine's GPU device nodes. A start with the same finds the same GL.
std::string glPlace(SDL_Window* window) {
    std::string place = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
#ifdef PF_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        place += std::string(" server=") + ServerVendor(display) + " " + std::to_string(VendorRelease(display));
        int op = 0, event = 0, error = 0;
        for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
            if (XQueryExtension(display, direct, &op, &event, &error)) place += std::string(" ext=") + direct;
    }
#else
    (void)window;
#endif
    if (const char* wayland = std::getenv("WAYLAND_DISPLAY")) place += std::string(" wayland=") + wayland;
    std::vector<std::string> nodes;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) nodes.push_back(e.path().filename());
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec))
        if (e.path().filename().string().starts_with("nvidia")) nodes.push_back(e.path().filename());
    std::sort(nodes.begin(), nodes.end());
    for (const std::string& n : nodes) place += " dev=" + n;
    return place;
}

// Whether a GPU's GL could draw here: not without a GPU device, nor on an X server that offers no direct GL
// (Xvfb, Xvnc).
bool gpuGlPossible(const std::string& place) {
#ifdef __linux__
    if (place.find(" dev=") == std::string::npos) return false;
#endif
    return place.find(" server=") == std::string::npos || place.find(" ext=") != std::string::npos;
}

// The processor's GL noted at an earlier start in the same place, else "".
std::string notedSoftwareGl(const std::filesystem::path& note, const std::string& place) {
    std::string text, error;
    if (note.empty() || !readSmallFile(note, 4096, text, error)) return "";
    std::size_t line = text.find('\n');
    if (line == std::string::npos || text.compare(0, line, place) != 0) return "";
    std::string gl = text.substr(line + 1);
    if (!gl.empty() && gl.back() == '\n') gl.pop_back();
    return gl;
}

void noteSoftwareGl(const std::filesystem::path& note, const std::string& place, const std::string& gl) {
    if (note.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(note.parent_path(), ec);
    std::string error;
    replaceFile(note, place + "\n" + gl + "\n", error);  // without the note the next start asks the GL again
}

// X

// Whether a window manager runs on the window's X display: one that follows the EWMH names itself on the root
// window. Other drivers (Wayland, a console, the dummy) place fullscreen windows themselves.
bool windowManagerRuns(SDL_Window* window) {
#ifdef PF_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &items, &after, &data) == Success &&
                 type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

#ifdef PF_WITH_X11
// A window destroyed by another X client makes every later request on it fail with BadWindow (or BadDrawable,
// or a GLX error for its drawable), and Xlib's own handler ends the process on the first. The game's handler
// notes the loss and lets those errors pass; any other error goes to the handler that was there before.
Display* gDisplay = nullptr;  // SDL's connection
unsigned long gOurWindow = 0;
bool gLost = false;
bool gLostSaid = false;  // the app was told once
XErrorHandler gPreviousHandler = nullptr;

int onXError(Display* display, XErrorEvent* e) {
    bool ours = gOurWindow != 0 && e->resourceid == gOurWindow;
    if (ours || gLost || e->error_code == BadWindow || e->error_code == BadDrawable) {
        if (ours) gLost = true;
        return 0;
    }
    return gPreviousHandler ? gPreviousHandler(display, e) : 0;
}

// SDL sets handlers of its own at times: the game's goes back on top, with whatever it found as the one before.
void watchX11() {
    XErrorHandler previous = XSetErrorHandler(onXError);
    if (previous != onXError) gPreviousHandler = previous;
}

// Notes SDL's connection and the window's id, to know its errors and its DestroyNotify.
void noteX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gDisplay = info.info.x11.display;
    gOurWindow = info.info.x11.window;
    gLost = false;
    gLostSaid = false;
}
#endif

}  // namespace

// Opening and closing

SdlWindow::SdlWindow(Log log) : log_(std::move(log)) {}

SdlWindow::~SdlWindow() {
    destroy();
    gamepads_.stop();
    if (started_) SDL_Quit();
#ifdef PF_WITH_X11
    gDisplay = nullptr;  // SDL closed it
    gOurWindow = 0;
#endif
}

void SdlWindow::destroy() {
#ifdef PF_WITH_X11
    if (gDisplay && gLost && window_) {
        // SDL hides a window before destroying it and waits for its UnmapNotify, which a window that is gone
        // never sends: this one stands in for it.
        XEvent unmap{};
        unmap.type = UnmapNotify;
        unmap.xunmap.display = gDisplay;
        unmap.xunmap.event = unmap.xunmap.window = gOurWindow;
        XPutBackEvent(gDisplay, &unmap);
    }
#endif
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
#ifdef PF_WITH_X11
    // The errors of a lost window's last requests arrive now, to the game's handler, not at SDL's goodbye.
    if (gDisplay && gLost) {
        watchX11();
        XSync(gDisplay, False);
    }
#endif
}

bool SdlWindow::open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video (") + SDL_GetError() + ")";
        return false;
    }
    started_ = true;
    gamepads_.start();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !std::getenv("SDL_VIDEODRIVER")) {
        // SDL falls back to drivers that show nothing; a window nobody sees would run forever.
        error = "no display to open the window on (for a run without one: --headless --script FILE)";
        return false;
    }
    options_ = options;
#ifdef PF_WITH_X11
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        watchX11();
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the window's DestroyNotify
    }
#endif
    return make(error);
}

bool SdlWindow::reopen(std::string& error) {
    destroy();
    return make(error);
}

bool SdlWindow::make(std::string& error) {
    const WindowOptions& options = options_;
    if (!createWindow(options, error)) return false;
    // A GL that runs on the processor costs several times the CPU and memory of SDL's own software renderer for
    // the same picture, and making one to find out maps its 50 MB for good: where there is no GPU device, or an
    // earlier start here found such a GL, the window draws in software at once.
    bool probe = !softwareRequested(options.renderer);
    std::string place = probe ? glPlace(window_) : "";
    if (probe && options.renderer != "accelerated") {
        if (!gpuGlPossible(place)) {
            log_("window: no GPU to draw with, drawing in software");
            probe = false;
        } else if (std::string gl = notedSoftwareGl(options.glNote, place); !gl.empty()) {
            log_("window: the accelerated renderer was " + gl + " at the last start, drawing in software");
            probe = false;
        }
    }
    if (probe) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            log_(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        } else if (std::string gl = softwareGl(renderer_); gl.empty()) {
            std::error_code ec;
            if (!options.glNote.empty()) std::filesystem::remove(options.glNote, ec);  // a GPU's GL now
        } else if (options.renderer != "accelerated") {
            log_("window: the accelerated renderer is " + gl + ", drawing in software instead");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            noteSoftwareGl(options.glNote, place, gl);
            if (!createWindow(options, error)) return false;
        }
    }
    if (!renderer_) {
        // The software renderer blits through a texture otherwise, which is slow under X without a GPU.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#ifdef PF_WITH_X11
    noteX11Window(window_);
#endif
    return true;
}

bool SdlWindow::createWindow(const WindowOptions& options, std::string& error) {
    // Fullscreen comes after the window exists, when it can be asked whether a window manager will make it so.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The first window fits the screen's usable area (without its panels), title bar included: until the
    // window manager says how tall that is, a usual one is allowed for.
    constexpr int kTitleBarGuess = 40;
    SDL_Rect usable{};
    bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    WindowSize size{options.width, options.height};
    if (known) size = fitWindow(size, usable.w, usable.h, 0, kTitleBarGuess);
    // Made hidden, so that with no window manager (and no title bar) it shows at its full size from the start.
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, flags | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = std::string("cannot open the window (") + SDL_GetError() + ")";
        return false;
    }
    if (known && !windowManagerRuns(window_)) {
        WindowSize bare = fitWindow({options.width, options.height}, usable.w, usable.h, 0, 0);
        if (bare.w != size.w || bare.h != size.h) {
            SDL_SetWindowSize(window_, bare.w, bare.h);
            SDL_SetWindowPosition(window_, usable.x + (usable.w - bare.w) / 2, usable.y + (usable.h - bare.h) / 2);
        }
    }
    SDL_ShowWindow(window_);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (known && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + bottom > 0) {
        WindowSize framed = fitWindow({options.width, options.height}, usable.w, usable.h, left + right, top + bottom);
        if (framed.w != size.w || framed.h != size.h) {
            SDL_SetWindowSize(window_, framed.w, framed.h);
            SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - framed.w) / 2,
                                  usable.y + top + (usable.h - top - bottom - framed.h) / 2);
        }
    }
    SDL_GetWindowSize(window_, &size.w, &size.h);
    if ((size.w != options.width || size.h != options.height) && !std::exchange(fitSaid_, true))
        log_("window: " + std::to_string(options.width) + "x" + std::to_string(options.height) +
             " does not fit the screen's usable " + std::to_string(usable.w) + "x" + std::to_string(usable.h) +
             ", opened at " + std::to_string(size.w) + "x" + std::to_string(size.h));
    SDL_SetWindowMinimumSize(window_, 320, 180);
    if (!options.iconFile.empty()) setIcon(options.iconFile);
    ownFullscreen_ = false;
    if (options.fullscreen) setFullscreen(true);
    return true;
}

void SdlWindow::setIcon(const std::string& svg) {
    // The icon goes through the checks all art does: a folder, a FIFO or a device there opens the window without one.
    std::string text, error;
    SvgFacts facts;
    if (readSmallFile(svg, ArtLibrary::kMaxFileBytes, text, error)) facts = checkedSvg(text, svg);
    if (error.empty()) error = facts.problem;
    SDL_Surface* icon = nullptr;
    if (error.empty()) {
        SDL_RWops* in = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        icon = in ? IMG_LoadSizedSVG_RW(in, 128, 128) : nullptr;
        if (in) SDL_RWclose(in);
        if (!icon) error = svg + ": " + IMG_GetError();
    }
    if (!icon) {
        log_("window: no icon: " + error);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name;
}

// Events

std::vector<WindowEvent> SdlWindow::poll() {
    std::vector<WindowEvent> out;
#ifdef PF_WITH_X11
    if (gDisplay) watchX11();
#endif
    WindowGeometry g = geometry();
    auto add = [&](WindowEvent::Kind kind) { out.push_back({kind, {}}); };
    auto pointer = [&](const RawPointer& raw) { out.push_back({WindowEvent::Kind::pointer, raw}); };
    auto padButton = [&](const std::string& name, bool down) {
        out.push_back({WindowEvent::Kind::padButton, {}, name, down});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (gamepads_.handle(e, padButton)) continue;
        switch (e.type) {
        case SDL_QUIT: add(WindowEvent::Kind::quit); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: add(WindowEvent::Kind::focusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: add(WindowEvent::Kind::focusGained); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: add(WindowEvent::Kind::hidden); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: add(WindowEvent::Kind::shown); break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11)
                add(WindowEvent::Kind::fullscreenKey);
            else if (e.key.keysym.sym == SDLK_m)
                add(WindowEvent::Kind::muteKey);
            else if (e.key.keysym.sym == SDLK_ESCAPE)
                add(WindowEvent::Kind::backKey);
            else
                out.push_back({WindowEvent::Kind::key, {}, SDL_GetKeyName(e.key.keysym.sym), true});
            break;
        case SDL_KEYUP: out.push_back({WindowEvent::Kind::key, {}, SDL_GetKeyName(e.key.keysym.sym), false}); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            PointerKind kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::press : PointerKind::release;
            Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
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
            Vec2 at{e.tfinger.x * g.windowWidth, e.tfinger.y * g.windowHeight};
            pointer({kind, PointerSource::touch, static_cast<std::int64_t>(e.tfinger.fingerId), at, false});
            break;
        }
#ifdef PF_WITH_X11
        case SDL_SYSWMEVENT:
            if (e.syswm.msg && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
                const XEvent& x = e.syswm.msg->msg.x11.event;
                if (x.type == DestroyNotify && x.xdestroywindow.window == gOurWindow) gLost = true;
            }
            break;
#endif
        default: break;
        }
    }
#ifdef PF_WITH_X11
    if (gLost && !gLostSaid) {
        gLostSaid = true;  // the errors that follow from the dead window pass quietly
        add(WindowEvent::Kind::lost);
    }
#endif
    return out;
}

void SdlWindow::waitEvent(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

// Size and fullscreen

WindowGeometry SdlWindow::geometry() const {
    WindowGeometry g;
    SDL_GetWindowSize(window_, &g.windowWidth, &g.windowHeight);
    if (SDL_GetRendererOutputSize(renderer_, &g.outputWidth, &g.outputHeight) != 0) {
        g.outputWidth = g.windowWidth;
        g.outputHeight = g.windowHeight;
    }
    return g;
}

bool SdlWindow::fullscreen() const {
    return ownFullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (ownFullscreen_) {
        // Back to the window as it was: its frame, its size and its place.
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        ownFullscreen_ = false;
        log_("window: windowed");
        return;
    }
    if (on && !windowManagerRuns(window_)) {
        // With no window manager nobody answers SDL's fullscreen request, so the window covers the screen itself.
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
            log_(std::string("window: cannot change fullscreen (") + SDL_GetError() + ")");
            return;
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        SDL_RaiseWindow(window_);
        ownFullscreen_ = true;
        log_("window: fullscreen, covering the screen (no window manager)");
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_(std::string("window: cannot change fullscreen (") + SDL_GetError() + ")");
    else
        log_(on ? "window: fullscreen" : "window: windowed");
}

void SdlWindow::present() { SDL_RenderPresent(renderer_); }

void SdlWindow::show(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

double SdlWindow::now() { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); }

void SdlWindow::sleep(double seconds) {
    if (seconds > 0.001) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

}  // namespace pf
